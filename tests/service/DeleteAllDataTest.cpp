// Deleting everything takes Google's access back, account by account, before
// anything on this computer goes: the first account Google doesn't confirm
// stops the run, names that account, and leaves every local thing in place.

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/BrenvixSession.h"
#include "model/records/GoogleAccount.h"
#include "service/GoogleAuth.h"
#include "service/ServiceSession.h"
#include "service/YourData.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::delete_all_data_test {
namespace {

using test::FakeHttpServer;

// One Google account of a table row. An email of nullopt is an account with no address on record,
// and signedIn chooses whether the test gives it tokens that could be revoked.
struct Account {
    std::optional<QString> email;
    bool signedIn;
};

TEST(DeleteAllData, TakesGoogleAccessBackBeforeAnythingLocal) {
    // The common tail of both failure sentences. It starts with a comma because it follows either
    // the account's address or, when there is none, the word "access".
    const QString stopped = QStringLiteral(", so nothing on this computer was deleted yet. Try again when you're online.");
    const struct {
        const char* what;
        std::vector<Account> accounts;
        std::vector<int> answers; // Google's status for each revocation asked, in order
        int asked;
        // Empty stands for success, and the expectations on erasing, quitting and saving are
        // derived from that.
        QString problem;
    } cases[] = {
        {"no Google account", {}, {}, 0, {}},
        {"200 and 400 both count as revoked",
         {{QStringLiteral("ann@example.com"), true}, {QStringLiteral("bo@example.com"), true}},
         {200, 400},
         2,
         {}},
        {"an account without tokens needs no request", {{QStringLiteral("ann@example.com"), false}}, {}, 0, {}},
        {"the second of two fails",
         {{QStringLiteral("ann@example.com"), true}, {QStringLiteral("bo@example.com"), true},
          {QStringLiteral("cy@example.com"), true}},
         {200, 500},
         2,
         QStringLiteral("Brenvix couldn't reach Google to remove its access to bo@example.com") + stopped},
        {"a failing account without an address", {{std::nullopt, true}}, {503}, 1,
         QStringLiteral("Brenvix couldn't reach Google to remove its access") + stopped},
    };
    // Each row gets its own server and model, so request counts and the savingStopped flag start
    // afresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ServedModelWithSecrets w;
        AppModel& m = *w.model;
        std::vector<GoogleAccount> accounts;
        for (const Account& a : c.accounts) {
            const QString address = a.email.value_or(QStringLiteral("nobody@example.com"));
            GoogleAccount account =
                a.signedIn ? test::signedInGoogleAccount(m, address) : test::googleAccount(m, address, false);
            account.email = a.email;
            accounts.push_back(account);
        }
        sourcesState(m).setGoogleAccounts(accounts);
        std::size_t next = 0;
        // Replies follow the order of the requests. One beyond the row's list gets 200, so a
        // surplus request shows up in the count compared with asked and not as a failure of its
        // own.
        w.server.on("POST", test::kGoogleRevokePath, [&](const FakeHttpServer::Request&) {
            const int status = next < c.answers.size() ? c.answers[next] : 200;
            ++next;
            return FakeHttpServer::Reply::json(status, "{}");
        });
        int quits = 0;
        int erased = 0;
        listState(m).quitApp = [&] { ++quits; };
        // The erase is passed in as a counter here. Returning an empty list says that nothing was
        // left behind, which lets the run go on to quit.
        const std::optional<QString> problem = test::finish(data::deleteAllData(m, [&]() -> QCoro::Task<TextList> {
            ++erased;
            co_return TextList{};
        }));
        EXPECT_EQ(problem.value_or(QString()), c.problem);
        EXPECT_EQ(w.server.count(test::kGoogleRevokePath), c.asked);
        // Erasing, quitting and stopping the saves go together: all three happen when every
        // revocation is confirmed or none is needed, and none of them happens after a refusal.
        const bool done = c.problem.isEmpty();
        EXPECT_EQ(erased, done ? 1 : 0);
        EXPECT_EQ(quits, done ? 1 : 0);
        EXPECT_EQ(coreState(m).savingStopped, done);
        EXPECT_EQ(sourcesState(m).googleAccounts().size(), c.accounts.size()) << "every account stays listed";
    }
}

// Once Google's access is back, the run goes on strictly in order: the
// meeting-notes sign-out, the index erased, saving stopped and the work that
// would write again stopped, the erase, the quit. What the erase leaves
// decides the sentence: secrets left in a locked keyring say so and ask for
// another try; nothing is reported done that was not.
TEST(DeleteAllData, TheLocalStepsInOrderAndWhatStays) {
    const struct {
        const char* what;
        bool googleFails;
        // What the erase reports as not removed. An empty list leads to the quit; any entry here
        // keeps the program open, and its text decides between the keyring sentence and the one
        // that names the file.
        TextList left;
        // The whole expected trace, compared exactly, so a missing, extra or swapped step fails
        // the row. It is empty when Google refuses, because that check comes before the first
        // local step.
        std::vector<QString> steps;
        QString problem;
    } cases[] = {
        {"everything goes", false, {},
         {QStringLiteral("sign out"), QStringLiteral("index"), QStringLiteral("stop work"), QStringLiteral("erase"),
          QStringLiteral("quit")},
         {}},
        {"Google refuses: nothing local", true, {}, {},
         QStringLiteral("Brenvix couldn't reach Google to remove its access to ann@example.com, so nothing on this "
                        "computer was deleted yet. Try again when you're online.")},
        {"the keyring is locked", false, {QStringLiteral("Secret Service items: the collection is locked")},
         {QStringLiteral("sign out"), QStringLiteral("index"), QStringLiteral("stop work"), QStringLiteral("erase")},
         QStringLiteral("Brenvix couldn't remove its saved sign-ins from your keyring; unlock it and try again.")},
        {"a file stays", false, {QStringLiteral("/home/u/.local/share/Brenvix/state.json")},
         {QStringLiteral("sign out"), QStringLiteral("index"), QStringLiteral("stop work"), QStringLiteral("erase")},
         QStringLiteral("Brenvix couldn't delete everything on this computer: /home/u/.local/share/Brenvix/state.json. "
                        "Remove it by hand, then quit Brenvix.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ServedModelWithSecrets w;
        AppModel& m = *w.model;
        GoogleAccount account = test::signedInGoogleAccount(m, QStringLiteral("ann@example.com"));
        sourcesState(m).setGoogleAccounts({account});
        // One signed-in account means one revocation, so this single status decides whether the
        // local steps are reached at all.
        w.server.on("POST", test::kGoogleRevokePath, [&](const FakeHttpServer::Request&) {
            return FakeHttpServer::Reply::json(c.googleFails ? 503 : 200, "{}");
        });
        std::vector<QString> steps;
        bool savingStoppedAtErase = false;
        listState(m).quitApp = [&] { steps.push_back(QStringLiteral("quit")); };
        // Here each step is supplied separately, and each one only records its name. The vector
        // therefore shows the order in which deleteAllData called them.
        data::DeleteAllSteps d;
        d.signOutMeetingNotes = [&]() -> QCoro::Task<> {
            steps.push_back(QStringLiteral("sign out"));
            co_return;
        };
        d.stopContextIndexing = [&]() -> QCoro::Task<> {
            steps.push_back(QStringLiteral("index"));
            co_return;
        };
        d.stopWork = [&] { steps.push_back(QStringLiteral("stop work")); };
        d.eraseLocal = [&]() -> QCoro::Task<TextList> {
            steps.push_back(QStringLiteral("erase"));
            // Sampled inside the erase, because a look at the flag after the run could not tell
            // whether saving stopped before or after the files went. A save in between could write
            // the state back.
            savingStoppedAtErase = coreState(m).savingStopped;
            co_return c.left;
        };
        const std::optional<QString> problem = test::finish(data::deleteAllData(m, std::move(d)));
        // No problem and an empty sentence compare as equal here, which lets the table leave the
        // field blank for success.
        EXPECT_EQ(problem.value_or(QString()), c.problem);
        EXPECT_EQ(steps, c.steps);
        // When Google refuses, the erase never runs and the flag keeps its initial false, which is
        // what the negation expects for that row.
        EXPECT_EQ(savingStoppedAtErase, !c.googleFails) << "saving stops before the erase";
    }
}

// The service account went, then Google didn't confirm: the account and its
// session are forgotten with it, so that pressing again goes on from
// Google's access (the deleted account is not asked to sign in) and ends
// with everything erased and the program quitting.
TEST(DeleteAllData, AfterTheAccountWentAnotherPressGoesOnFromGoogle) {
    const QString kMe = QStringLiteral("/brenvix/api/me");
    test::ServedModelWithSecrets w;
    AppModel& m = *w.model;
    // The renewal record, the token and the account record together make this model signed in as
    // "acc". The record expires 3600 after the test clock's now, so it is still valid during both
    // presses.
    service::saveBrenvixRenewal(m, BrenvixSession::Renewal{QStringLiteral("R"), w.world.clock.now() + 3600,
                                                           QStringLiteral("acc"), {QStringLiteral("ann@example.com")}});
    saveSecret(m, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    BrenvixAccount account;
    account.id = QStringLiteral("acc");
    account.email = QStringLiteral("ann@example.com");
    sourcesState(m).setBrenvixAccount(account);
    sourcesState(m).setGoogleAccounts({test::signedInGoogleAccount(m, QStringLiteral("ann@example.com"))});
    // A deleted account refuses its token from then on.
    w.server.on("DELETE", kMe, [&](const FakeHttpServer::Request&) {
        // The request being answered is already counted, so a count of 1 means the first one. It
        // gets 200 and a repeat would get 401.
        return FakeHttpServer::Reply::json(w.server.count(kMe) == 1 ? 200 : 401, "{}");
    });
    // The same counting makes Google fail once: 503 on the first press, 200 on the second.
    w.server.on("POST", test::kGoogleRevokePath, [&](const FakeHttpServer::Request&) {
        return FakeHttpServer::Reply::json(w.server.count(test::kGoogleRevokePath) == 1 ? 503 : 200, "{}");
    });
    int quits = 0;
    int erased = 0;
    listState(m).quitApp = [&] { ++quits; };
    // One press of the button. The counters live outside it, so they add up over both presses.
    const auto deleteAll = [&] {
        return test::finish(data::deleteAllData(m, [&]() -> QCoro::Task<TextList> {
            ++erased;
            co_return TextList{};
        }));
    };

    // On the first press the service account is deleted with 200, then the revocation meets 503,
    // so the erase is not reached.
    EXPECT_EQ(deleteAll().value_or(QString()),
              QStringLiteral("Brenvix couldn't reach Google to remove its access to ann@example.com, so nothing on "
                             "this computer was deleted yet. Try again when you're online."));
    EXPECT_EQ(erased, 0);
    // The account, its token and its renewal record have to go together even though the run as a
    // whole failed. Left in place, they would send the second press back to an account that now
    // answers 401.
    EXPECT_FALSE(sourcesState(m).brenvixAccount());
    EXPECT_FALSE(hasSecret(m, Keychain::brenvixSession));
    EXPECT_FALSE(hasSecret(m, Keychain::brenvixRenewal));

    // The second press skips the service account, gets 200 for the revocation, erases and quits.
    // The totals below cover both presses: one account deletion, two revocations, one erase and
    // one quit.
    EXPECT_EQ(deleteAll(), std::nullopt);
    EXPECT_EQ(w.server.count(kMe), 1) << "the deleted account is not asked again";
    EXPECT_EQ(w.server.count(test::kGoogleRevokePath), 2);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(coreState(m).savingStopped);
}

} // namespace
} // namespace brx::delete_all_data_test
