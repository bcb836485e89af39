/*
 * Checks the search across several Google accounts, and the turning off and reconnecting of Drive,
 * on a served model with a fake HTTP server. DriveWorld picks each listing reply by access token,
 * so one account can succeed while another fails or hangs. A test connects accounts, sets their
 * replies, searches, then looks at the files, the recorded requests and Drive's health.
 * ReconnectWorld adds a fake browser with token and profile replies, so a sign-in runs from the
 * consent page to the stored tokens.
 */
#include "google/DriveClient.h"
#include "google/DriveConnection.h"
#include "google/DriveSearch.h"

#include "foundation/Codec.h"
#include "foundation/Iso8601.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "service/GoogleAuth.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::q;
using Reply = FakeHttpServer::Reply;

const QString kFilesPath = QStringLiteral("/drive/v3/files");
// Drive's failures and recoveries are filed under this source, so the tests look it up in the
// model's health map.
const ErrorSource kDrive = ErrorSource::connector(QStringLiteral("drive"));
// The client the model uses unless the preferences name one of the user's own; which of the two is
// in use decides the message for a switched-off API.
const GoogleOAuthClient kBuiltInClient{QStringLiteral("service.apps"), QStringLiteral("service-secret")};
const QString kOwnClientMessage = QStringLiteral(
    "The Google Drive API is turned off in your Google Cloud project. Turn it on, then connect Google Drive again.");
const QString kBuiltInClientMessage =
    QStringLiteral("Google Drive isn't available right now. Brenvix will try again after you connect it again.");

// The id doubles as the name and the end of the link, so a file can be recognised by id alone. A
// null time leaves modifiedTime out altogether, which makes the file undated.
QByteArray fileJson(const char* id, const char* modified) {
    QByteArray json = QByteArray(R"({"id":")") + id + R"(","name":")" + id +
                      R"(","mimeType":"application/pdf","webViewLink":"https://drive.google.com/)" + id + '"';
    if (modified) json += QByteArray(R"(,"modifiedTime":")") + modified + '"';
    return json + '}';
}

QByteArray filesJson(std::initializer_list<QByteArray> files) {
    QByteArrayList list(files);
    return "{\"files\":[" + list.join(',') + "]}";
}

QStringList idsOf(const std::vector<DriveFile>& files) {
    QStringList ids;
    for (const DriveFile& f : files)
        ids.append(f.id);
    return ids;
}

// A model with Google accounts on a fake Drive: each account's listing is
// answered by the reply set for its access token ("<local part>-access").
struct DriveWorld : test::ServedModelWithSecrets {
    // Keyed by the whole Authorization header, for example "Bearer ann-access".
    std::map<QByteArray, Reply> replies;

    DriveWorld() {
        sourcesState(*model).brenvixClient = kBuiltInClient;
        // The reply is looked up when the request arrives, so a test may set it after the world is
        // built. A token without a reply gets 401, which shows up as a failure instead of an empty
        // list.
        server.on("GET", kFilesPath, [this](const FakeHttpServer::Request& r) {
            const auto it = replies.find(r.header("Authorization"));
            return it == replies.end() ? Reply::json(401, "{}") : it->second;
        });
    }
    static QByteArray tokenOf(const QString& email) { return email.section(u'@', 0, 0).toLower().toUtf8() + "-access"; }
    // Connects `email` with tokens that hold the Drive scope or not.
    std::shared_ptr<GoogleAuth> connect(const QString& email, bool driveScope = true) {
        GoogleAccount account;
        account.email = email;
        account.auth = google::makeGoogleAuth(*model);
        GoogleAuth::Tokens tokens{QString::fromUtf8(tokenOf(email)), q("refresh")};
        tokens.scopes = driveScope ? q("openid ") + kDriveMetadataScope : q("openid");
        account.auth->setTokens(tokens);
        sourcesState(*model).mutateGoogleAccounts(
            [&](std::vector<GoogleAccount>& all) { all.push_back(account); });
        // Adding an account is followed by this refresh so that driveAccounts() takes it in. The
        // auth object is then handed back, shared with the stored account, so a test can watch its
        // tokens change.
        google::refreshDriveAccounts(*model);
        return account.auth;
    }
    // Setting a reply again replaces the earlier one, and the address may be written in either
    // case because tokenOf lowers it.
    void answer(const QString& email, Reply reply) { replies["Bearer " + tokenOf(email)] = std::move(reply); }
    int asked(const QString& email) const {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            n += r.header("Authorization") == "Bearer " + tokenOf(email);
        return n;
    }
    // Searches; once `requests` listings have arrived the clock moves past
    // the time limit.
    std::vector<DriveFile> find(const QString& query, qint64 limit, std::optional<size_t> requestsBeforeLimit = {}) {
        // A QCoro task starts running when it is created, so the requests are already on their way
        // before the wait at the end. That leaves room to move the clock in between.
        QCoro::Task<std::vector<DriveFile>> searching = google::findDriveFiles(*model, query, limit);
        if (requestsBeforeLimit) {
            // Moving the clock before the requests arrive would test a search that never asked, so
            // their arrival is awaited first.
            EXPECT_TRUE(test::spinUntil([&] { return server.requests().size() >= *requestsBeforeLimit; }));
            // The answers that came are read before the limit passes.
            test::spinUntil([] { return false; }, 200);
            world.clock.advance(google::kDriveSearchSeconds);
        }
        return test::finish(std::move(searching));
    }
    // A source without an entry counts as not failing. To tell "healthy again" from "nothing was
    // reported", use driveReported as well.
    bool driveFailing() const {
        const auto& health = listState(*model).health();
        const auto it = health.find(kDrive);
        return it != health.end() && it->second.isFailing();
    }
    bool driveReported() const { return listState(*model).health().contains(kDrive); }
};

// Results from all accounts are merged, sorted by time and then cut to the limit; undated files
// come last.
TEST(DriveSearch, FilesOfEveryAccountComeNewestFirstAndDriveIsHealthyAgain) {
    DriveWorld w;
    w.connect(q("ann@x.com"));
    w.connect(q("Bob@Y.com"));
    w.answer(q("ann@x.com"), Reply::json(200, filesJson({fileJson("a1", "2025-01-02T10:00:00Z"),
                                                         fileJson("a2", "2025-01-02T10:00:00Z")})));
    w.answer(q("Bob@Y.com"), Reply::json(200, filesJson({fileJson("b1", nullptr), fileJson("b2", "2025-01-05T10:00:00.5Z")})));
    // An old failure is planted first, so that the final check shows a successful search clearing
    // it.
    recordProblem(*w.model, q("Google Drive: an old failure."), kDrive);
    ASSERT_TRUE(w.driveFailing());

    EXPECT_EQ(sourcesState(*w.model).driveAccounts(), (TextSet{q("ann@x.com"), q("bob@y.com")}));
    // b2 is from 5 January, a1 and a2 share 2 January and keep their listed order, and undated b1
    // falls off at a limit of three. Each account is still asked for three, as one alone might
    // hold the newest.
    EXPECT_EQ(idsOf(w.find(q("trashed = false"), 3)), (QStringList{q("b2"), q("a1"), q("a2")}));
    ASSERT_EQ(w.server.requests().size(), 2u);
    for (const FakeHttpServer::Request& r : w.server.requests())
        EXPECT_EQ(r.query.queryItemValue(q("pageSize")), q("3"));
    EXPECT_EQ(idsOf(w.find(q("trashed = false"), 10)), (QStringList{q("b2"), q("a1"), q("a2"), q("b1")}));
    EXPECT_FALSE(w.driveFailing());
}

TEST(DriveSearch, AnAccountWhoseDriveAPIIsOffIsPausedWithTheMessageOfTheClientInUse) {
    // Google words the switched-off API in more than one way: the reason may sit in the message or
    // in the details, and both must lead to a pause.
    struct Case {
        bool ownClient;
        const char* body;
        QString message;
    } cases[] = {
        {false, R"({"error":{"message":"accessNotConfigured"}})", kBuiltInClientMessage},
        {true, R"({"error":{"status":"PERMISSION_DENIED","details":[{"reason":"SERVICE_DISABLED"}]}})",
         kOwnClientMessage},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps paused accounts and health entries from leaking into the
        // next.
        DriveWorld w;
        if (c.ownClient)
            coreState(*w.model).mutatePrefs([](Preferences& p) { p.googleClientID = q("own.apps"); });
        w.connect(q("ann@x.com"));
        w.connect(q("bob@y.com"));
        w.answer(q("ann@x.com"), Reply::json(403, c.body));
        w.answer(q("bob@y.com"), Reply::json(200, filesJson({fileJson("b1", "2025-01-05T10:00:00Z")})));

        // One account's refusal must not cost the others their files, though it is still reported
        // as a problem.
        EXPECT_EQ(idsOf(w.find(q("trashed = false"), 5)), QStringList{q("b1")});
        EXPECT_EQ(currentProblem(*w.model), c.message);
        EXPECT_TRUE(w.driveFailing());
        EXPECT_EQ(sourcesState(*w.model).driveDisabled, TextSet{q("ann@x.com")});

        // The next search leaves the paused account out.
        EXPECT_EQ(idsOf(w.find(q("trashed = false"), 5)), QStringList{q("b1")});
        // Two searches ran: ann was asked in the first and left out of the second, while bob was
        // asked in both.
        EXPECT_EQ(w.asked(q("ann@x.com")), 1);
        EXPECT_EQ(w.asked(q("bob@y.com")), 2);
    }
}

TEST(DriveSearch, OtherFailuresAreWordedAndNotPaused) {
    DriveWorld w;
    w.connect(q("ann@x.com"));
    w.connect(q("bob@y.com"));
    // The status is 403 here too, but the reason is not a switched-off API. The body decides, so
    // the account stays in use.
    w.answer(q("ann@x.com"), Reply::json(403, R"({"error":{"message":"insufficientPermissions"}})"));
    w.answer(q("bob@y.com"), Reply::json(200, filesJson({fileJson("b1", nullptr)})));
    EXPECT_EQ(idsOf(w.find(q("trashed = false"), 5)), QStringList{q("b1")});
    ASSERT_TRUE(currentProblem(*w.model));
    EXPECT_TRUE(currentProblem(*w.model)->startsWith(q("Google Drive: ")))
        << test::str(*currentProblem(*w.model));
    EXPECT_TRUE(sourcesState(*w.model).driveDisabled.empty());
}

TEST(DriveSearch, AccountsThatDoNotAnswerInTimeAddNothingAndTheirRequestsStop) {
    {
        // Neither account answers. Running out of time is no verdict on Drive, so health gets no
        // entry and no problem is shown.
        DriveWorld w;
        w.connect(q("ann@x.com"));
        w.connect(q("bob@y.com"));
        w.answer(q("ann@x.com"), Reply::hang());
        w.answer(q("bob@y.com"), Reply::hang());
        EXPECT_TRUE(w.find(q("trashed = false"), 5, 2).empty());
        EXPECT_FALSE(w.driveReported());
        EXPECT_EQ(currentProblem(*w.model), std::nullopt);
        // The server notices a closed connection a little later, so this waits for the count to
        // reach zero. A request left running would keep it above zero.
        EXPECT_TRUE(test::spinUntil([&] { return w.server.openConnections() == 0; }));
    }
    {
        // One account answers with no files: Drive works.
        DriveWorld w;
        w.connect(q("ann@x.com"));
        w.connect(q("bob@y.com"));
        w.answer(q("ann@x.com"), Reply::json(200, "{}"));
        w.answer(q("bob@y.com"), Reply::hang());
        // The empty but valid answer is enough to clear this failure, even though the other
        // account never replies.
        recordProblem(*w.model, q("Google Drive: an old failure."), kDrive);
        EXPECT_TRUE(w.find(q("trashed = false"), 5, 2).empty());
        EXPECT_FALSE(w.driveFailing());
    }
}

TEST(DriveSearch, OnlyConnectedAccountsWithTheScopeAndDriveOnAreAsked) {
    DriveWorld w;
    // With no accounts at all the search ends empty, without a request.
    EXPECT_TRUE(w.find(q("trashed = false"), 5).empty());
    w.connect(q("ann@x.com"), false);
    w.connect(q("bob@y.com"));
    // Ann lacks the scope and Bob has it but is switched off in the preferences, so each is left
    // out for a different reason. The refresh after this applies the changed preference.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.driveOff = {q("bob@y.com")}; });
    google::refreshDriveAccounts(*w.model);
    EXPECT_TRUE(sourcesState(*w.model).driveAccounts().empty());
    EXPECT_TRUE(w.find(q("trashed = false"), 5).empty());
    EXPECT_TRUE(w.server.requests().empty());
    // Nobody was asked, so Drive is marked neither healthy nor failing.
    EXPECT_FALSE(w.driveReported());
}

// Title words are used when there are some. Otherwise a kind word together with the counterpart's
// address searches files shared with that person, and without both there is no search. Demo cards
// never search.
TEST(DriveSearch, FilesForACardSearchByTitleWordsOrByKindSharedWithThePerson) {
    const QString notFolder = q("mimeType != 'application/vnd.google-apps.folder'");
    struct Case {
        const char* title;
        const char* counterpart;
        std::optional<QString> email;
        bool demo;
        std::optional<QString> query;
    } cases[] = {
        {"Share the Q3 budget doc", "Dana", std::nullopt, false,
         q("name contains 'budget' and trashed = false and ") + notFolder},
        {"Send the deck to finance", "Finance Team", q("Fin@X.com"), false,
         DriveClient::sharedWithQuery(q("fin@x.com")) +
             q(" and (mimeType = 'application/pdf' or mimeType = 'application/vnd.google-apps.presentation')")},
        {"Send the deck to finance", "Finance Team", std::nullopt, false, std::nullopt},
        {"Lunch on Friday", "Dana", q("dana@x.com"), false, std::nullopt},
        {"Share the Q3 budget doc", "Dana", std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        DriveWorld w;
        w.connect(q("ann@x.com"));
        w.answer(q("ann@x.com"), Reply::json(200, filesJson({fileJson("a1", nullptr)})));
        Loop card;
        card.title = q(c.title);
        card.counterpart = q(c.counterpart);
        card.counterpartEmail = c.email;
        card.isDemo = c.demo;
        const std::vector<DriveFile> files = test::finish(google::driveFilesForLoop(*w.model, card));
        if (!c.query) {
            EXPECT_TRUE(files.empty()) << c.title;
            EXPECT_TRUE(w.server.requests().empty()) << c.title;
            continue;
        }
        EXPECT_EQ(idsOf(files), QStringList{q("a1")}) << c.title;
        ASSERT_EQ(w.server.requests().size(), 1u) << c.title;
        EXPECT_EQ(w.server.requests()[0].query.queryItemValue(q("q"), QUrl::FullyDecoded), *c.query);
        // A card asks for three files at most from an account.
        EXPECT_EQ(w.server.requests()[0].query.queryItemValue(q("pageSize")), q("3"));
    }
}

TEST(DriveConnection, TurningDriveOffTakesTheAccountOutAtOnceAndForGood) {
    DriveWorld w;
    w.connect(q("Ann@X.com"));
    // These are the traces Drive leaves in the model: cached context, files shared for a meeting
    // and a reported failure. Turning Drive off must remove them too, or old results would stay on
    // show.
    sourcesState(*w.model).connectorContextCache[q("drive")] = ConnectorContext{};
    dayState(*w.model).setSharedForMeeting({{q("m1"), {DriveFile{}}}});
    recordProblem(*w.model, q("Google Drive: an old failure."), kDrive);

    google::turnOffDrive(*w.model, q("Ann@X.com"));
    google::turnOffDrive(*w.model, q("ann@x.com"));
    // The address is stored in lower case and added on each call, so the list can hold it twice.
    // Whatever turns Drive on again has to remove all copies.
    EXPECT_EQ(coreState(*w.model).prefs().driveOff, (TextList{q("ann@x.com"), q("ann@x.com")}));
    EXPECT_TRUE(sourcesState(*w.model).driveAccounts().empty());
    EXPECT_TRUE(sourcesState(*w.model).connectorContextCache.empty());
    EXPECT_TRUE(dayState(*w.model).sharedForMeeting().empty());
    EXPECT_FALSE(w.driveFailing());
    // The account still holds tokens with the Drive scope, so this refresh would bring it back if
    // the preference were not honoured.
    google::refreshDriveAccounts(*w.model);
    EXPECT_TRUE(sourcesState(*w.model).driveAccounts().empty());
    EXPECT_TRUE(w.find(q("trashed = false"), 5).empty());
    EXPECT_TRUE(w.server.requests().empty());
}

// Connecting Drive again through the browser: Google's consent page is the
// fake browser, which comes straight back with a code.
struct ReconnectWorld : DriveWorld {
    test::FakeBrowser browser{world.clock};
    // The handlers read this and profileAddress at the moment of the request, so a test can change
    // what was granted, or who signed in, after the world is built.
    QString grantedScope = q("openid ") + kDriveMetadataScope;
    QString profileAddress = q("ANN@x.com");

    ReconnectWorld() {
        // Opening the consent page is answered at once with a redirect that carries a code, which
        // the token endpoint then exchanges.
        browser.onOpen = [this](const QUrl& page) {
            browser.browse({test::FakeBrowser::redirectWithCode(page, q("code-1"))});
        };
        server.on("POST", test::kGoogleTokenPath, [this](const FakeHttpServer::Request&) {
            return Reply::json(200, R"({"access_token":"fresh-access","refresh_token":"fresh-refresh",)"
                                    R"("expires_in":3599,"scope":")" +
                                        grantedScope.toUtf8() + R"("})");
        });
        // The profile reply says which account really signed in; it need not be the one that was
        // asked for.
        server.on("GET", test::kGmailProfilePath, [this](const FakeHttpServer::Request&) {
            return Reply::json(200, R"({"emailAddress":")" + profileAddress.toUtf8() + R"("})");
        });
        // The agreement is cleared so that the tests can tell whether reconnecting recorded it.
        coreState(*model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = std::nullopt; });
    }
    void reconnect(const QString& address) {
        test::finish(google::reconnectDrive(*model, address));
        EXPECT_TRUE(browser.settle());
    }
    // Reads from the first page opened, and gives an empty string when no browser was opened.
    QString pageParam(const char* key) const {
        return browser.opened.empty() ? QString() : test::FakeBrowser::param(browser.opened.front(), key);
    }
};

TEST(DriveConnection, ConnectingAgainAsksForDriveAndGivesTheTokensToTheAccount) {
    ReconnectWorld w;
    const std::shared_ptr<GoogleAuth> ann = w.connect(q("Ann@X.com"), false);
    // Drive is turned off twice to leave two entries in the preferences; reconnecting must clear
    // both, or the account would stay off.
    google::turnOffDrive(*w.model, q("ann@x.com"));
    google::turnOffDrive(*w.model, q("ann@x.com"));
    sourcesState(*w.model).driveDisabled.insert(q("ann@x.com"));
    sourcesState(*w.model).connectorContextCache[q("drive")] = ConnectorContext{};
    recordProblem(*w.model, q("Google Drive: an old failure."), kDrive);

    w.reconnect(q("aNN@x.com"));
    EXPECT_TRUE(w.pageParam("scope").split(u' ').contains(kDriveMetadataScope));
    EXPECT_EQ(w.pageParam("login_hint"), q("aNN@x.com"));
    ASSERT_TRUE(ann->tokens());
    // The tokens land in the GoogleAuth the account already had, so code that shares that object
    // goes on with the new ones.
    EXPECT_EQ(ann->tokens()->accessToken, q("fresh-access"));
    EXPECT_TRUE(coreState(*w.model).prefs().driveOff.empty());
    EXPECT_TRUE(coreState(*w.model).prefs().dataSharingAgreedAt);
    EXPECT_TRUE(sourcesState(*w.model).driveDisabled.empty());
    EXPECT_TRUE(sourcesState(*w.model).connectorContextCache.empty());
    EXPECT_EQ(sourcesState(*w.model).driveAccounts(), TextSet{q("ann@x.com")});
    EXPECT_FALSE(w.driveFailing());
}

TEST(DriveConnection, ConnectingAgainTellsWhatWentAmiss) {
    {
        // Drive left unticked: the tokens are kept all the same.
        ReconnectWorld w;
        // The sign-in itself succeeds and only the Drive permission is missing, so the new tokens
        // are stored and the user is told what to tick.
        w.grantedScope = q("openid");
        const std::shared_ptr<GoogleAuth> ann = w.connect(q("ann@x.com"), false);
        w.reconnect(q("ann@x.com"));
        EXPECT_EQ(ann->tokens()->accessToken, q("fresh-access"));
        EXPECT_EQ(currentProblem(*w.model),
                  q("Google Drive wasn't ticked when you signed in. Connect it again and tick it."));
    }
    {
        // Another connected account picked in the browser gets the tokens.
        ReconnectWorld w;
        const std::shared_ptr<GoogleAuth> ann = w.connect(q("ann@x.com"), false);
        const std::shared_ptr<GoogleAuth> bob = w.connect(q("bob@y.com"), false);
        // The profile address decides who gets the tokens, not the address that was asked for. Ann
        // keeps her old token, and Bob gains Drive without a problem being shown.
        w.profileAddress = q("Bob@Y.com");
        w.reconnect(q("ann@x.com"));
        EXPECT_EQ(ann->tokens()->accessToken, q("ann-access"));
        EXPECT_EQ(bob->tokens()->accessToken, q("fresh-access"));
        EXPECT_EQ(sourcesState(*w.model).driveAccounts(), TextSet{q("bob@y.com")});
        EXPECT_EQ(currentProblem(*w.model), std::nullopt);
    }
    {
        // An account that is not connected: nothing is stored.
        ReconnectWorld w;
        const std::shared_ptr<GoogleAuth> ann = w.connect(q("ann@x.com"), false);
        w.profileAddress = q("Zed@Z.com");
        w.reconnect(q("Ann@x.com"));
        EXPECT_EQ(ann->tokens()->accessToken, q("ann-access"));
        EXPECT_EQ(
            currentProblem(*w.model),
            q("You signed in as zed@z.com, which isn't connected to Brenvix. Connect Google Drive again and "
              "pick Ann@x.com."));
    }
    {
        // An address that is not connected opens no browser.
        ReconnectWorld w;
        w.connect(q("ann@x.com"), false);
        w.reconnect(q("zed@z.com"));
        EXPECT_TRUE(w.browser.opened.empty());
        // The attempt stops before consent, so no agreement to share data may be recorded either.
        EXPECT_FALSE(coreState(*w.model).prefs().dataSharingAgreedAt);
    }
}

} // namespace
} // namespace brx
