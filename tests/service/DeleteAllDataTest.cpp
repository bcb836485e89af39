// Deleting everything takes Google's access back, account by account, before
// anything on this computer goes: the first account Google doesn't confirm
// stops the run, names that account, and leaves every local thing in place.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "service/GoogleAuth.h"
#include "service/YourData.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>

namespace brx::delete_all_data_test {
namespace {

using test::FakeHttpServer;

struct Account {
    std::optional<QString> email;
    bool signedIn;
};

TEST(DeleteAllData, TakesGoogleAccessBackBeforeAnythingLocal) {
    const QString stopped = QStringLiteral(", so nothing on this computer was deleted yet. Try again when you're online.");
    const struct {
        const char* what;
        std::vector<Account> accounts;
        std::vector<int> answers; // Google's status for each revocation asked, in order
        int asked;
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
        m.sources().setGoogleAccounts(accounts);
        std::size_t next = 0;
        w.server.on("POST", test::kGoogleRevokePath, [&](const FakeHttpServer::Request&) {
            const int status = next < c.answers.size() ? c.answers[next] : 200;
            ++next;
            return FakeHttpServer::Reply::json(status, "{}");
        });
        int quits = 0;
        int erased = 0;
        m.list().quitApp = [&] { ++quits; };
        const std::optional<QString> problem = test::finish(data::deleteAllData(m, [&] {
            ++erased;
            return TextList{};
        }));
        EXPECT_EQ(problem.value_or(QString()), c.problem);
        EXPECT_EQ(w.server.count(test::kGoogleRevokePath), c.asked);
        const bool done = c.problem.isEmpty();
        EXPECT_EQ(erased, done ? 1 : 0);
        EXPECT_EQ(quits, done ? 1 : 0);
        EXPECT_EQ(m.core().savingStopped, done);
        EXPECT_EQ(m.sources().googleAccounts().size(), c.accounts.size()) << "every account stays listed";
    }
}

} // namespace
} // namespace brx::delete_all_data_test
