// The mailboxes the service reads, taken over from the account.

#include "service/ServerMailboxes.h"
#include "foundation/Codec.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"

#include "foundation/Keychain.h"
#include "model/records/GoogleAccount.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "service/ServiceSession.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;

// Checks how the Gmail addresses held on an account become this computer's serverGmail preference.
// The list to keep and the greeting are tested by value first. The fixture then runs
// takeServerGmail against a fake HTTP server, with a renewal record, a session token and a current
// account put in place beforehand. Results are read from the preferences and from the number of
// POSTs that reached kAsk. Steps inside one test build on each other, since preferences and
// request counts carry over.
const QString kAsk = QStringLiteral("/brenvix/api/server-gmail");

TEST(ServerMailboxes, TheListToKeep) {
    // Two of the three entries differ only in letter case, so the result has two addresses, in
    // lower case and sorted.
    const TextList mixed{QStringLiteral("B@x.com"), QStringLiteral("a@x.com"), QStringLiteral("b@X.com")};
    const TextList sorted{QStringLiteral("a@x.com"), QStringLiteral("b@x.com")};
    const TextList mine{QStringLiteral("me@x.com")};
    EXPECT_EQ(service::serverGmailToKeep(mixed, {}, {}), sorted);
    // A computer with its own Google account and none read by the service takes
    // nothing over.
    EXPECT_TRUE(service::serverGmailToKeep(mixed, mine, {}).empty());
    // One mailbox already read by the service lifts the refusal above: the whole list comes back,
    // not just the address already held.
    EXPECT_EQ(service::serverGmailToKeep(mixed, mine, {QStringLiteral("a@x.com")}), sorted);
    // The account's list decides: when it is empty, the two addresses held before are dropped too.
    EXPECT_TRUE(service::serverGmailToKeep({}, {}, sorted).empty());
}

TEST(ServerMailboxes, WelcomeBackLine) {
    EXPECT_EQ(service::welcomeBackLine(std::nullopt), u"Welcome back. Your list is here.");
    EXPECT_EQ(service::welcomeBackLine(QStringLiteral("  \n ")), u"Welcome back. Your list is here.");
    EXPECT_EQ(service::welcomeBackLine(QStringLiteral(" Ann ")), u"Welcome back, Ann. Your list is here.");
}

struct TakeServerGmail : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    TakeServerGmail() {
        // The time is 3600 seconds past the test clock's now, and "acc" is the id that account()
        // gives its records.
        BrenvixSession::Renewal r{QStringLiteral("R"), w.world.clock.now() + 3600, QStringLiteral("acc"), {}};
        service::saveBrenvixRenewal(model, r);
        saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        w.server.on("POST", kAsk, FakeHttpServer::Reply::json(200, R"({"serverGmail":["a@x.com"]})"));
    }
    BrenvixAccount account(std::optional<TextList> list, std::optional<bool> reads = std::nullopt) {
        BrenvixAccount a;
        a.id = QStringLiteral("acc");
        a.email = QStringLiteral("ann@x.com");
        // The stray blanks are deliberate: the first name taken from this must be "Ann", with no
        // blank around it.
        a.name = QStringLiteral("  Ann  Lee");
        a.serverGmail = std::move(list);
        a.serverReads = reads;
        return a;
    }
    void take(const BrenvixAccount& a) {
        // The account is made the current one before the call. The last test shows that no request
        // goes out when the current account is another one.
        sourcesState(model).setBrenvixAccount(a);
        test::finish(service::takeServerGmail(model, a));
    }
};

TEST_F(TakeServerGmail, ANewMacInDemoModeTakesTheListTheNameAndLeavesTheSamples) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = true;
        // A blank first name counts as missing, so the account's name may fill it.
        p.firstName = QStringLiteral(" ");
    });
    take(account(TextList{QStringLiteral("B@x.com"), QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}));
    EXPECT_EQ(coreState(model).prefs().serverGmail,
              (TextList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}));
    EXPECT_EQ(coreState(model).prefs().firstName, u"Ann");
    EXPECT_FALSE(coreState(model).prefs().demoMode);
    EXPECT_EQ(w.server.count(kAsk), 1);
    EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer TOKEN");

    // Loaded again with the same list: no first-time step, but the service is
    // asked again while it is not reading.
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Kim"); });
    take(account(TextList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}));
    // A name that is already set stays; taking it again would give "Ann".
    EXPECT_EQ(coreState(model).prefs().firstName, u"Kim");
    EXPECT_EQ(w.server.count(kAsk), 2);
    // Reading already: nothing is sent.
    take(account(TextList{QStringLiteral("a@x.com")}, true));
    EXPECT_EQ(coreState(model).prefs().serverGmail, TextList{QStringLiteral("a@x.com")});
    EXPECT_EQ(w.server.count(kAsk), 2);
    // No list any more: the setting is cleared, nothing first-time happens.
    take(account(std::nullopt));
    EXPECT_TRUE(coreState(model).prefs().serverGmail.empty());
    EXPECT_EQ(coreState(model).prefs().firstName, u"Kim");
    EXPECT_EQ(w.server.count(kAsk), 2);
}

TEST_F(TakeServerGmail, AMacWithItsOwnGoogleAccountOrAnotherAccountAsksNothing) {
    coreState(model).mutatePrefs([](Preferences& p) { p.googleAccounts = {QStringLiteral("me@x.com")}; });
    take(account(TextList{QStringLiteral("a@x.com")}));
    EXPECT_TRUE(coreState(model).prefs().serverGmail.empty());
    EXPECT_EQ(w.server.count(kAsk), 0);

    // Signed out (or another account) by the time the session is renewed.
    coreState(model).mutatePrefs([](Preferences& p) { p.googleAccounts.clear(); });
    BrenvixAccount other = account(TextList{QStringLiteral("a@x.com")});
    // Both records keep the id "acc", so a different email alone is enough to hold the request
    // back.
    other.email = QStringLiteral("bob@x.com");
    sourcesState(model).setBrenvixAccount(other);
    test::finish(service::takeServerGmail(model, account(TextList{QStringLiteral("a@x.com")})));
    // The list is stored all the same; only the request is left out.
    EXPECT_EQ(coreState(model).prefs().serverGmail, TextList{QStringLiteral("a@x.com")});
    EXPECT_EQ(w.server.count(kAsk), 0);
}

} // namespace
} // namespace brx
