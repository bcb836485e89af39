// A sign-in handed over by a link: recognising the link, redeeming its code,
// the confirmation, and that every session not kept goes back to the
// service; the code never reaches a log line.

#include "foundation/Codec.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"
#include "service/PendingHandoff.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "service/GoogleAuth.h"
#include "shell/AppLinks.h"
#include "service/AgentPrompts.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QmlWindow.h"

#include <QLoggingCategory>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Runs sign-in links against a fake HTTP server and checks what is left in the model, the secret
// store and the server's list of requests. A code is exchanged by POST for a session, which then
// waits for the user's answer, is stored at once, or is sent back with a DELETE bearing its own
// access token. Which of these happens depends largely on the account already signed in here, so
// the tests differ mainly in what they store before redeeming. The fixture supplies the redeeming
// and the collecting of the tokens given back.
const QString kLinkCode = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ-_01234"); // 43
const QString kLinkCodePath = QStringLiteral("/brenvix/api/session/code");
const QString kLinkSession = QStringLiteral("/brenvix/api/session");

// Builds the body of a successful redemption. A null `email` leaves the field out, while an empty
// string still writes it, and the tests use both. The arguments are pasted in unescaped, so they
// must not hold quotes or backslashes.
QByteArray linkSessionAnswer(const char* token, const char* account, const char* email) {
    QByteArray body = R"({"accessToken":")" + QByteArray(token) +
                      R"(","refreshToken":"R","expiresAt":1900000000,"account":{"id":")" + QByteArray(account) + "\"";
    if (email)
        body += R"(,"email":")" + QByteArray(email) + "\"";
    return body + "}}";
}

TEST(SignInLink, OnlyAWellFormedCodeOfTheRightHostIsALink) {
    const QString base = QStringLiteral("brenvix://signin?code=");
    struct Row {
        QString url;
        std::optional<QString> code;
    };
    // The refused codes made of `left(42)` and one more character are still 43 long once decoded:
    // `%2B` is a plus and `%C3%A9` a single accented letter. They therefore fail on the character,
    // whereas the rows with 42 and 44 characters fail on length alone.
    const Row rows[] = {
        {base + kLinkCode, kLinkCode},
        {QStringLiteral("brenvix://signin/any/path?x=1&code=") + kLinkCode, kLinkCode},
        {base + kLinkCode.left(42), std::nullopt},
        {base + kLinkCode + QLatin1Char('a'), std::nullopt},
        {base + kLinkCode.left(42) + QStringLiteral("%2B"), std::nullopt},
        {base + kLinkCode.left(42) + QLatin1Char('/'), std::nullopt},
        {base + kLinkCode.left(42) + QLatin1Char('='), std::nullopt},
        {base + kLinkCode.left(42) + QLatin1Char('.'), std::nullopt},
        {base + kLinkCode.left(42) + QStringLiteral("%C3%A9"), std::nullopt},
        {QStringLiteral("brenvix://card?code=") + kLinkCode, std::nullopt},
        {QStringLiteral("https://signin?code=") + kLinkCode, std::nullopt},
        {QStringLiteral("brenvix://signin"), std::nullopt},
        // The first "code" decides.
        {base + QStringLiteral("short&code=") + kLinkCode, std::nullopt},
        {base + kLinkCode + QStringLiteral("&code=short"), kLinkCode},
    };
    for (const Row& row : rows)
        EXPECT_EQ(service::signInLinkCode(QUrl(row.url, QUrl::StrictMode)), row.code) << row.url.toStdString();
}

TEST(SignInLink, TheConfirmationNamesTheAccountAndWhatIsKeptThere) {
    // Six identifiers give three names: the second `google` adds nothing, `dropbox` and `GitHub`
    // give no name, and the rest keep the order in which they first appear.
    EXPECT_EQ(service::connectionDisplayNames({"google", "slack", "google", "dropbox", "GitHub", "cursor"}),
              (TextList{"Google", "Slack", "Cursor"}));
    PendingHandoff h;
    EXPECT_EQ(h.promptTitle(), "Sign in to Brenvix with this link?");
    h.session.email = QStringLiteral("ann@x.com");
    EXPECT_EQ(h.promptTitle(), "Sign in to Brenvix as ann@x.com?");
    const QString first = h.promptMessage();
    EXPECT_TRUE(first.startsWith("Sign in only if you got this link from your own download at "));
    EXPECT_TRUE(first.endsWith("."));
    h.connections = {"Google", "Slack"};
    EXPECT_EQ(h.promptMessage(), first + " This computer's Google and Slack sign-ins will be kept in that account too.");
}

// `w` must stay declared before `model`, which refers into it. A test starts signed out unless it
// stores a session itself.
struct Link : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;

    Link() { w.server.on("DELETE", kLinkSession, Reply::json(200, "{}")); }
    // Sets the answer first, because the request goes out inside the call below, and returns when
    // the redemption has ended. A later call replaces the earlier answer. Sessions given back may
    // still be on their way by then, hence `revoked`.
    void redeem(const QByteArray& answer, int status = 200) {
        w.server.on("POST", kLinkCodePath, Reply::json(status, answer));
        test::finish(service::receiveSignInLink(model, kLinkCode));
    }
    // The tokens the service was asked to revoke, in order, once `awaited`
    // of them came (each revoke has a connection of its own, which takes a
    // while on a busy machine) and a moment more passed for any other.
    std::vector<QByteArray> revoked(std::size_t awaited) {
        // Looks through the server's list afresh each time and takes the DELETEs alone, so the
        // POST that redeemed the code does not appear. The result reaches back to the last
        // `clearRequests`, not to the last redemption.
        auto tokens = [&] {
            std::vector<QByteArray> found;
            for (const auto& r : w.server.requests())
                if (r.method == "DELETE" && r.path == kLinkSession)
                    found.push_back(r.header("Authorization"));
            return found;
        };
        EXPECT_TRUE(test::spinUntil([&] { return tokens().size() >= awaited; }))
            << "too few signed requests came";
        // A request beyond those awaited would come within this pause.
        test::spinUntil([] { return false; }, 50);
        // Read again after the pause, so a surplus request ends up in the result and breaks the
        // caller's comparison with the exact list.
        return tokens();
    }
    std::optional<QString> problem() const { return currentProblem(model); }
};

TEST_F(Link, SignedOutItAsksFirstAndCancelStoresNothing) {
    redeem(linkSessionAnswer("NEW", "acc", "ann@x.com"));
    // The redemption is the first request made here. The code travels in the JSON body and is the
    // only proof sent, as there is no session yet to sign the request with.
    const auto& sent = w.server.requests().front();
    EXPECT_EQ(sent.json().value("code").toString(), kLinkCode);
    EXPECT_TRUE(sent.header("Authorization").isEmpty());
    ASSERT_TRUE(sourcesState(model).pendingHandoff());
    EXPECT_EQ(sourcesState(model).pendingHandoff()->session.accessToken, "NEW");
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixRenewal));

    service::answerHandoff(model, *sourcesState(model).pendingHandoff(), false);
    EXPECT_FALSE(sourcesState(model).pendingHandoff());
    // Dropping the handoff is not enough: the service has already opened the session, so Cancel
    // has to end it there with the session's own token.
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW"}));
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_FALSE(problem());
}

TEST_F(Link, SignInTakesTheSessionOver) {
    redeem(linkSessionAnswer("NEW", "acc", "ann@x.com"));
    // Read before the answer, since taking the session raises the counter by one.
    // `finishBrenvixSignIn` is handed a number from this same counter.
    const qint64 before = sourcesState(model).brenvixSignInAttempt;
    service::answerHandoff(model, *sourcesState(model).pendingHandoff(), true);
    ASSERT_TRUE(test::spinUntil([&] { return hasSecret(model, Keychain::brenvixSession); }));
    EXPECT_EQ(sourcesState(model).brenvixSignInAttempt, before + 1);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "NEW");
    EXPECT_EQ(BrenvixSession::Renewal::loadStored(model)->accountID, "acc");
    // Waits for no request, so just the pause counts: a session that was kept must not be ended at
    // the service.
    EXPECT_TRUE(revoked(0).empty());
}

TEST_F(Link, ALinkOfTheSameAccountIsTakenAtOnceAndTheOldSessionGoes) {
    test::storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("OLD"));
    // The address is empty, yet the link is taken: the account id `acc` matches the stored one, so
    // there is no question that would have to name the account.
    redeem(linkSessionAnswer("NEW", "acc", ""));
    EXPECT_FALSE(sourcesState(model).pendingHandoff());
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "NEW");
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer OLD"}));
}

TEST_F(Link, ASessionTheKeychainDoesNotTakeIsGivenBackAndTheEarlierOneStays) {
    const QString problemText =
        QStringLiteral("Couldn't sign in to Brenvix: the session couldn't be kept on this computer.");
    // Signed in to the same account: the link's session would replace OLD.
    test::storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("OLD"));
    // Taken once OLD is stored and before writes begin to fail, so the comparison at the end
    // covers the whole store and would show a half-replaced pair of token and renewal record.
    const std::map<QString, QByteArray> stored = w.store.items();
    w.store.setWritesFail(true);
    redeem(linkSessionAnswer("NEW", "acc", "ann@x.com"));
    EXPECT_EQ(problem(), problemText);
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW"}));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "OLD");
    ASSERT_TRUE(BrenvixSession::Renewal::loadStored(model));
    // The link's answer carries the refresh token `R`, so `REFRESH` shows that the renewal record
    // still belongs to OLD.
    EXPECT_EQ(BrenvixSession::Renewal::loadStored(model)->refreshToken, "REFRESH");
    EXPECT_EQ(w.store.items(), stored);

    // Signed out, after the user's yes: still signed out.
    test::ServedModelWithSecrets out;
    out.server.on("DELETE", kLinkSession, Reply::json(200, "{}"));
    out.server.on("POST", kLinkCodePath, Reply::json(200, linkSessionAnswer("NEW", "acc", "ann@x.com")));
    test::finish(service::receiveSignInLink(*out.model, kLinkCode));
    // Writes fail only from here, after the code has been redeemed, so the failure falls on
    // storing the session the user has just accepted.
    out.store.setWritesFail(true);
    service::answerHandoff(*out.model, *sourcesState(*out.model).pendingHandoff(), true);
    ASSERT_TRUE(test::spinUntil([&] { return currentProblem(*out.model).has_value(); }));
    EXPECT_EQ(currentProblem(*out.model), problemText);
    EXPECT_FALSE(hasSecret(*out.model, Keychain::brenvixSession));
    EXPECT_FALSE(hasSecret(*out.model, Keychain::brenvixRenewal));
    // No value at all means signed out. A stored token whose account is unknown gives an empty id
    // instead, as the next test checks.
    EXPECT_FALSE(service::signedInAccountID(*out.model));
}

TEST_F(Link, ALinkOfAnotherAccountIsRefusedAndGivenBack) {
    const QString text = QStringLiteral("This computer is signed in to another Brenvix account. Sign out in Settings "
                                        "\u2192 Accounts first, then open the link again.");
    test::storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("OLD"));
    redeem(linkSessionAnswer("NEW", "other", "bob@x.com"));
    EXPECT_EQ(problem(), text);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "OLD");
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW"}));

    // A token whose account is not known counts as another account's.
    w.server.clearRequests();
    saveSecret(model, QString(), Keychain::brenvixRenewal);
    EXPECT_EQ(service::signedInAccountID(model), QString());
    // The link is for `acc`, the very account OLD was stored for, and is refused all the same,
    // because that can no longer be told. The request list was emptied above, so NEW from the
    // first half is not counted again.
    redeem(linkSessionAnswer("NEW2", "acc", "ann@x.com"));
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "OLD");
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW2"}));
}

TEST_F(Link, ANewerLinkReplacesTheOlderWhoseAnswerThenDoesNothing) {
    redeem(linkSessionAnswer("FIRST", "acc", "ann@x.com"));
    // A copy, because the next redemption puts another handoff in its place. It plays the part of
    // a confirmation still open for the older link.
    const PendingHandoff first = *sourcesState(model).pendingHandoff();
    redeem(linkSessionAnswer("SECOND", "acc", "ann@x.com"));
    EXPECT_EQ(sourcesState(model).pendingHandoff()->session.accessToken, "SECOND");
    // A yes to the older handoff must not accept the newer one: SECOND stays pending and nothing
    // is stored. FIRST is given back once, although it was both replaced and answered.
    service::answerHandoff(model, first, true);
    EXPECT_EQ(sourcesState(model).pendingHandoff()->session.accessToken, "SECOND");
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer FIRST"}));

    // Signed in meanwhile another way: "Sign In" gives the session back.
    test::storeServiceSession(w, QStringLiteral("acc"), true, QStringLiteral("BROWSER"));
    // The account is the same, yet BROWSER stays: a session stored while the question was open
    // wins over the one that was waiting.
    service::answerHandoff(model, *sourcesState(model).pendingHandoff(), true);
    EXPECT_EQ(secret(model, Keychain::brenvixSession), "BROWSER");
    EXPECT_EQ(revoked(2), (std::vector<QByteArray>{"Bearer FIRST", "Bearer SECOND"}));
}

TEST_F(Link, ASessionWithoutAnAddressIsNeverOfferedSignedOut) {
    // Signed out, the user would have to confirm an account that cannot be named, so the session
    // goes straight back and a problem is shown in place of the question.
    redeem(linkSessionAnswer("NEW", "acc", nullptr));
    EXPECT_FALSE(sourcesState(model).pendingHandoff());
    EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW"}));
    EXPECT_TRUE(problem()->startsWith("Couldn't sign in to Brenvix: "));
}

TEST_F(Link, FailedRedemptionsAndWhatTheUserIsTold) {
    redeem(R"({"error":"expired"})", 401);
    ASSERT_TRUE(problem());
    EXPECT_TRUE(problem()->startsWith("That sign-in link was used or has run out. Get a new one at "));
    EXPECT_TRUE(problem()->endsWith("/download, or sign in with Google."));

    test::ServedModelWithSecrets fresh;
    fresh.server.on("POST", kLinkCodePath, Reply::json(503, R"({"error":"not_set_up"})"));
    test::finish(service::receiveSignInLink(*fresh.model, kLinkCode));
    // The 503 with `not_set_up` is passed over in silence, unlike the 401. The problem found next
    // can therefore come only from the second answer, a 200 that holds no session.
    EXPECT_FALSE(currentProblem(*fresh.model));
    fresh.server.on("POST", kLinkCodePath, Reply::json(200, "{}"));
    test::finish(service::receiveSignInLink(*fresh.model, kLinkCode));
    const QString failed = currentProblem(*fresh.model).value_or(QString());
    EXPECT_TRUE(failed.startsWith("Couldn't sign in to Brenvix: ")) << failed.toStdString();
    EXPECT_TRUE(failed.contains("no session from Brenvix")) << failed.toStdString();
    EXPECT_FALSE(sourcesState(*fresh.model).pendingHandoff());
}

TEST_F(Link, TheConnectionsKeptAreNamedOnlyWithConsentAtVersionThree) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.dataSharingVersion = 3;
    });
    w.agree(true);
    // Two signed-in Google accounts and a whole Slack connection.
    std::vector<GoogleAccount> accounts{test::googleAccount("a@x.com", true), test::googleAccount("b@x.com", true)};
    for (GoogleAccount& account : accounts)
        account.auth->clientID = QStringLiteral("client");
    sourcesState(model).setGoogleAccounts(accounts);
    saveSecret(model, QStringLiteral("xoxp-1"), Keychain::slackUserToken);
    saveSecret(model, QStringLiteral("xapp-1"), Keychain::slackAppToken);
    sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://acme.slack.com/"};
    redeem(linkSessionAnswer("NEW", "acc", "ann@x.com"));
    EXPECT_EQ(sourcesState(model).pendingHandoff()->connections, (TextList{"Google", "Slack"}));

    // Consent itself is left as it was; going from 3 to 2 is enough to empty the list. A new link
    // is redeemed because the names belong to the handoff, and the pending one holds those found
    // under version 3.
    coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingVersion = 2; });
    redeem(linkSessionAnswer("NEW2", "acc", "ann@x.com"));
    EXPECT_TRUE(sourcesState(model).pendingHandoff()->connections.empty());
}

TEST_F(Link, TheLinkAndItsCodeNeverReachALogLine) {
    // Turns on debug output in every category, so that lines normally filtered out are captured as
    // well. The rules hold for the whole process, which is why they are reset before the test
    // ends.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    test::LogCapture log;
    w.server.on("POST", kLinkCodePath, Reply::json(200, linkSessionAnswer("NEW", "acc", "ann@x.com")));
    // Goes in through the whole address instead of the bare code, so the handling of the URL is
    // covered too. The redemption is not finished when the call returns, hence the wait.
    shell::openLink(model, QStringLiteral("brenvix://signin?code=") + kLinkCode);
    ASSERT_TRUE(test::spinUntil([&] { return sourcesState(model).pendingHandoff().has_value(); }));
    service::answerHandoff(model, *sourcesState(model).pendingHandoff(), false);
    // A failing redemption logs nothing of it either.
    w.server.on("POST", kLinkCodePath, Reply::json(500, "{}"));
    shell::openLink(model, QStringLiteral("brenvix://signin?code=") + kLinkCode);
    ASSERT_TRUE(test::spinUntil([&] { return currentProblem(model).has_value(); }));
    // Waits for the DELETE of the cancelled session before the log is read, as a line about it
    // could come late.
    revoked(1);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(log.all().contains(kLinkCode)) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QStringLiteral("NEW")));
}

TEST_F(Link, EscapeAndReturnInTheConfirmationBothCancel) {
    // Each key gets a round of its own with a new handoff. Clearing the requests keeps the first
    // round's DELETE out of the second's list.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        w.server.clearRequests();
        redeem(linkSessionAnswer("NEW", "acc", "ann@x.com"));
        // The dialog receives a bare pointer to this object, so it has to outlive the window;
        // being declared first, it is destroyed last.
        SignInHandoffPrompt prompt(model);
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: window
    width: 480; height: 320; visible: true
    required property SignInHandoffPrompt prompt
    SignInHandoffDialog { prompt: window.prompt }
})",
                              {{QStringLiteral("prompt"), QVariant::fromValue(&prompt)}});
        ASSERT_TRUE(shown.window) << shown.error;
        // Return must not accept: that would put the token in the keychain and send no DELETE, and
        // the three checks below would fail.
        QTest::keyClick(shown.window, key);
        EXPECT_FALSE(sourcesState(model).pendingHandoff()) << key;
        EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
        EXPECT_EQ(revoked(1), (std::vector<QByteArray>{"Bearer NEW"}));
    }
}

} // namespace
} // namespace brx
