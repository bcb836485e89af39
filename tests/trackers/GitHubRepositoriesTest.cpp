// The repositories a fix can be filed in, against a fake GitHub: through an
// App's installations for its user tokens, through the user's own
// repositories for any other token.

#include "foundation/HttpClient.h"
#include "trackers/GitHubRepositories.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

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
    const QByteArray two = R"({"installations":[{"id":1},{},{"id":"x"},{"id":2}]})";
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
        EXPECT_EQ(server.requests().front().rawQuery, row.token[2] == 'u' ? "per_page=100" : "per_page=100&sort=pushed");
    }
}

} // namespace
} // namespace brx
