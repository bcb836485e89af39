// The repositories a fix can be filed in, against a fake GitHub: through an
// App's installations for its user tokens, through the user's own
// repositories for any other token.

#include "trackers/GitHubRepositories.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"
#include "trackers/GitHubSteps.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The token's prefix picks the route: "ghu_" goes through the installations, "ghp_" straight to
// the user's repositories. Each row also fixes the number of requests, so a read that stops early
// or asks too much is noticed.
TEST(GitHubRepositories, AppTokensListTheirInstallationsAndOthersTheirPushableRepositories) {
    struct Row {
        const char* name;
        const char* token;
        QByteArray installations;
        Reply first, second; // installations 1 and 2
        QByteArray userRepos;
        std::optional<QStringList> names; // none: the read fails
        int requests;
    };
    // Entries without a numeric id are passed over, which leaves installations 1 and 2. A full
    // read therefore takes three requests: the list and one for each of the two.
    const QByteArray two = R"({"installations":[{"id":1},{},{"id":"x"},{"id":2}]})";
    // Results from both installations are merged, "acme/api" appears once though both name it, and
    // sorting ignores case; by character code "Acme/web" and "Zeta/app" would come before
    // "acme/api". One refused installation fails the whole read instead of giving a partial list.
    // A JSON object without the list means no repositories, while a body that is not JSON is a
    // failure. For the personal token only an explicit false for push drops a repository; a
    // missing or non-boolean value keeps it.
    const Row rows[] = {
        {"installations", "ghu_a", two,
         Reply::json(200, R"({"repositories":[{"full_name":"Zeta/app"},{"full_name":"acme/api"}]})"),
         Reply::json(200, R"({"repositories":[{"full_name":"acme/api"},{"full_name":"Acme/web"},{}]})"), "",
         QStringList{"acme/api", "Acme/web", "Zeta/app"}, 3},
        {"an installation refused", "ghu_a", two, Reply::json(200, R"({"repositories":[{"full_name":"acme/api"}]})"),
         Reply::json(403, R"({"message":"Forbidden"})"), "", std::nullopt, 3},
        {"no installations member", "ghu_a", "{}", Reply::json(200, "{}"), Reply::json(200, "{}"), "", QStringList{}, 1},
        {"installations not JSON", "ghu_a", "<html>", Reply::json(200, "{}"), Reply::json(200, "{}"), "", std::nullopt, 1},
        {"personal token", "ghp_a", "", Reply::json(200, "{}"), Reply::json(200, "{}"),
         R"([{"full_name":"acme/docs","permissions":{"push":false}},{"full_name":"acme/api"},
             {"full_name":"acme/web","permissions":{"push":true}},{"full_name":"acme/odd","permissions":{"push":"no"}},
             {"full_name":"acme/empty","permissions":{}}])",
         QStringList{"acme/api", "acme/empty", "acme/odd", "acme/web"}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new server for each row starts the request count at zero.
        FakeHttpServer server;
        HttpClient http;
        const GitHubClient client{http, server.url(QStringLiteral("/gh")), QString::fromLatin1(row.token)};
        server.on("GET", QStringLiteral("/gh/user/installations"), Reply::json(200, row.installations));
        server.on("GET", QStringLiteral("/gh/user/installations/1/repositories"), row.first);
        server.on("GET", QStringLiteral("/gh/user/installations/2/repositories"), row.second);
        server.on("GET", QStringLiteral("/gh/user/repos"), Reply::json(200, row.userRepos));
        auto names = test::finish(trackers::repositories(client));
        ASSERT_EQ(names.has_value(), row.names.has_value());
        if (row.names) {
            EXPECT_EQ(*names, *row.names);
        }
        EXPECT_EQ(int(server.requests().size()), row.requests);
        // The third character tells the two tokens apart: 'u' in "ghu_a", 'p' in "ghp_a". Only the
        // user's own repositories are asked for with a sort order.
        EXPECT_EQ(server.requests().front().rawQuery, row.token[2] == 'u' ? "per_page=100" : "per_page=100&sort=pushed");
    }
}

// The GitHub step keeps the fix settings' list: read while unknown, kept
// through a failed read with the reason beside it, read again once the user
// has just chosen repositories for the App, and not read in a pass where
// nothing changed.
TEST(GitHubRepositories, TheGitHubStepKeepsTheFixRepositoriesAndSaysWhyAReadFailed) {
    test::ServedModel served;
    FakeHttpServer& server = served.server;
    AppModel& model = *served.model;
    // A reference to the model's own state, so every check below sees what the latest pass left
    // there.
    AgentsState& agents = agentsState(model);
    const QString repos = QStringLiteral("/github/user/repos");
    // Runs one GitHub step to its end. Its result is dropped because the test judges the step by
    // the state it leaves.
    const auto pass = [&](const char* token) {
        test::finish(trackers::checkGitHubConnection(model, QString::fromLatin1(token)));
    };

    // With no list read so far, a failure leaves the list unset, not empty, and sets the reason.
    server.on("GET", repos, Reply::json(500, "down"));
    pass("ghp_a");
    EXPECT_FALSE(agents.fixRepositories());
    ASSERT_TRUE(agents.fixRepositoriesProblem());
    EXPECT_TRUE(agents.fixRepositoriesProblem()->startsWith(QStringLiteral("Couldn't read your GitHub repositories: ")))
        << agents.fixRepositoriesProblem()->toStdString();

    server.on("GET", repos, Reply::json(200, R"([{"full_name":"acme/web"},{"full_name":"acme/api"}])"));
    pass("ghp_a");
    EXPECT_EQ(agents.fixRepositories(), (TextList{"acme/api", "acme/web"}));
    EXPECT_FALSE(agents.fixRepositoriesProblem());

    // Known, the list is not read again; a read that fails later keeps it.
    pass("ghp_a");
    // The two reads are the failed one and the successful one; the third pass added none.
    EXPECT_EQ(server.count(repos), 2);
    // Called directly, the load reads even when the list is known. The 401 below shows this: it
    // brings the problem back while the old list stays.
    test::finish(trackers::loadFixRepositories(model, QStringLiteral("ghp_a")));
    EXPECT_EQ(agents.fixRepositories(), (TextList{"acme/api", "acme/web"}));
    server.on("GET", repos, Reply::json(401, "bad"));
    test::finish(trackers::loadFixRepositories(model, QStringLiteral("ghp_a")));
    EXPECT_EQ(agents.fixRepositories(), (TextList{"acme/api", "acme/web"}));
    EXPECT_TRUE(agents.fixRepositoriesProblem());
    // An empty token must send nothing, so the count is compared with the one just before the
    // call.
    const int before = server.count(repos);
    test::finish(trackers::loadFixRepositories(model, QString()));
    EXPECT_EQ(server.count(repos), before);

    // The App got its first installation: its repositories are read.
    agents.setGithubNeedsRepositories(true);
    server.on("GET", QStringLiteral("/github/user/installations/5/repositories"),
              Reply::json(200, R"({"repositories":[{"full_name":"acme/app"}]})"));
    // One path serves two questions. A request with per_page gets the list of installations, one
    // without it gets the total. The total of 1 lets the step clear the needs-repositories flag,
    // and the list leads on to installation 5.
    server.on("GET", QStringLiteral("/github/user/installations"), [](const FakeHttpServer::Request& r) {
        return r.query.hasQueryItem(QStringLiteral("per_page")) ? Reply::json(200, R"({"installations":[{"id":5}]})")
                                                                : Reply::json(200, R"({"total_count":1})");
    });
    pass("ghu_a");
    EXPECT_EQ(agents.githubNeedsRepositories(), false);
    // The new list replaces the old one, so "acme/api" and "acme/web" are gone, and the problem
    // left by the 401 is cleared.
    EXPECT_EQ(agents.fixRepositories(), (TextList{"acme/app"}));
    EXPECT_FALSE(agents.fixRepositoriesProblem());
}

// Without a stored token nothing is read; with one, the list comes under it.
TEST(GitHubRepositories, TheStoredTokenReadsTheList) {
    test::ServedModel served;
    AppModel& model = *served.model;
    served.server.on("GET", QStringLiteral("/github/user/repos"), Reply::json(200, R"([{"full_name":"acme/api"}])"));
    // The route is already registered, so zero requests here come from the missing token. The list
    // stays unset, which differs from an empty list.
    test::finish(trackers::loadFixRepositories(model));
    EXPECT_EQ(served.server.requests().size(), 0u);
    EXPECT_FALSE(agentsState(model).fixRepositories());
    // This overload takes no token and finds it among the stored secrets, so the same call now
    // reads the list.
    sourcesState(model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_a")}});
    test::finish(trackers::loadFixRepositories(model));
    EXPECT_EQ(agentsState(model).fixRepositories(), (TextList{"acme/api"}));
}

TEST(GitHubRepositories, AFiledIssueLeadsToTheFirstFixCardFiledAsIt) {
    test::ServedModel served;
    AppModel& model = *served.model;
    const Url url{QStringLiteral("https://github.com/acme/app/issues/7")};
    // Adds a card whose issue has the shared address, so the cards differ only in id, author and
    // whether they hold a fix.
    const auto filed = [&](const char* id, std::optional<QString> author, bool fix = true) {
        Loop card = test::fixCard(QString::fromLatin1(id), QStringLiteral("Fix “x”"));
        // Without fixes the card still carries the issue but must not be found as a fix card.
        if (!fix)
            card.promise->fixes.reset();
        card.promise->issue = FiledIssue{FiledIssue::Tracker::github, QStringLiteral("#7"), url, std::nullopt,
                                         std::move(author)};
        addLoop(model, card);
    };
    filed("plain", QStringLiteral("dana"), false);
    filed("first", QStringLiteral("Dana"));
    filed("second", std::nullopt);
    // A finished card must still be found, as the rows below expect "first".
    changeLoop(model, QStringLiteral("first"), [](Loop& l) { l.status = Loop::Status::done; });
    // "plain" was added first and its author matches "DANA" too, yet it is passed over because it
    // has no fix. For "erin", "first" is ruled out by its author Dana, while "second" names no
    // author and so matches. With no author asked for, the first fix card at the address is taken.
    const struct {
        const char* what;
        Url url;
        std::optional<QString> author;
        const char* found; // "" for none
    } rows[] = {
        {"no author given", url, std::nullopt, "first"},
        {"the author in another case", url, QStringLiteral("DANA"), "first"},
        {"another author: the issue without one", url, QStringLiteral("erin"), "second"},
        {"another address", Url{QStringLiteral("https://github.com/acme/app/issues/8")}, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        const Loop* card = trackers::fixLoop(model, row.url, row.author);
        // No card becomes a null string, which compares equal to the empty text in the last row.
        EXPECT_EQ(card ? card->id : QString(), QString::fromLatin1(row.found)) << row.what;
    }
}

} // namespace
} // namespace brx
