// GitHub's REST client against a fake GitHub: what every request carries,
// which statuses succeed, the page loop and its next links, the addresses
// built from outside names, and the review-request search's reader.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubClient.h"
#include "trackers/GitHubSearch.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Also planted in reply bodies below and searched for in the resulting error, so it must be text
// that no other part of a reply contains.
const QString kToken = QStringLiteral("ghu_secret123");

// Member order matters: `client` is built from `http` and `server`, so both must be declared
// before it. They are also destroyed after it.
struct GitHub {
    FakeHttpServer server;
    HttpClient http;
    GitHubClient client{http, server.url(QStringLiteral("/github")), kToken};

    // Takes a path without the `/github` base that the client was given: `/thing` becomes
    // `/github/thing`, the path under which the fake server's routes are registered.
    QUrl at(const QString& path) const { return client.address(path); }
};

// Status rule: only 200 to 299 succeed; a refusal carries its status and its
// body, repaired where it is not UTF-8 and with the token cut out.
TEST(GitHubClient, OnlyTwoHundredsSucceedAndRefusalsCarryTheirStatusAndBody) {
    GitHub g;
    // 199 and 300 lie just outside the range of success, 200 and 299 on its edges. An off-by-one
    // in either comparison would fail here.
    for (const int status : {199, 200, 204, 299, 300, 401, 403, 404, 422, 500}) {
        SCOPED_TRACE(status);
        // Registered anew on each turn, so the path answers with that turn's status. 204 gets an
        // empty body because HTTP allows it none. The bytes ff and fe can never occur in valid
        // UTF-8, so they force the repair.
        g.server.on("GET", QStringLiteral("/github/thing"),
                    Reply::json(status, status == 204 ? QByteArray() : QByteArray("bad \xff\xfe body ") + kToken.toUtf8()));
        auto answer = test::finish(g.client.send(g.at(QStringLiteral("/thing"))));
        const bool success = status >= 200 && status <= 299;
        // Must stop the test on a mismatch: `answer.error()` below may be read only when there is
        // no value.
        ASSERT_EQ(answer.has_value(), success);
        if (success)
            continue;
        // The error is a variant. Any alternative other than `APIError` gives a null pointer here,
        // which the assertion catches before it is dereferenced.
        const APIError* error = std::get_if<APIError>(&answer.error());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, APIError::Kind::http);
        EXPECT_EQ(error->service, QStringLiteral("GitHub"));
        EXPECT_EQ(error->status, status);
        // An informational status has no body in HTTP.
        if (status >= 300) {
            // Each broken byte becomes one U+FFFD of its own. The comparison ends just before the
            // place of the token, so it leaves open what, if anything, is put there instead.
            EXPECT_TRUE(error->body.startsWith(QStringLiteral("bad \uFFFD\uFFFD body "))) << error->body.toStdString();
        }
        EXPECT_FALSE(error->body.contains(kToken));
    }
    // Only the last request is looked at, the one answered with 500, so the headers are shown to
    // be sent whatever the outcome.
    const FakeHttpServer::Request& last = g.server.requests().back();
    EXPECT_EQ(last.header("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(last.header("accept"), "application/vnd.github+json");
    EXPECT_EQ(last.header("x-github-api-version"), "2022-11-28");
}

TEST(GitHubClient, SendJSONSendsItsFieldsAsOneObject) {
    GitHub g;
    g.server.on("PATCH", QStringLiteral("/github/repos/acme/app/issues/7"), Reply::json(200, "{}"));
    g.server.on("POST", QStringLiteral("/github/repos/acme/app/actions/runs/9/cancel"), Reply::json(202, ""));
    const std::optional<QUrl> issue = g.client.repoAddress(QStringLiteral("acme/app"), {QStringLiteral("issues"), "7"});
    ASSERT_TRUE(issue);
    EXPECT_TRUE(test::finish(g.client.sendJSON("PATCH", *issue,
                                               {{"state", "closed"}, {"state_reason", "not_planned"}})));
    const std::optional<QUrl> cancel = g.client.repoAddress(
        QStringLiteral("acme/app"), {QStringLiteral("actions"), QStringLiteral("runs"), "9", QStringLiteral("cancel")});
    ASSERT_TRUE(cancel);
    // No fields must still give the body `{}` and not an empty one, which is why the raw body is
    // compared at the end. The reply, 202 with nothing in it, must count as a success too.
    EXPECT_TRUE(test::finish(g.client.sendJSON("POST", *cancel, {})));
    // An assertion, since the lines below index both requests: 0 is the PATCH and 1 the POST, in
    // the order they were sent.
    ASSERT_EQ(g.server.requests().size(), 2u);
    EXPECT_EQ(g.server.requests()[0].json().value("state").toString(), QStringLiteral("closed"));
    EXPECT_EQ(g.server.requests()[0].json().value("state_reason").toString(), QStringLiteral("not_planned"));
    EXPECT_EQ(g.server.requests()[0].header("content-type"), "application/json");
    EXPECT_EQ(g.server.requests()[1].body, "{}");
}

TEST(GitHubClient, TheNextLinkIsTheFirstPartMarkedNext) {
    struct Row {
        const char* link;
        const char* next; // "" for none
    };
    // The first two rows swap the order of `next` and `last`, so position must not decide. An
    // unquoted `rel=next` is not recognised, and brackets the wrong way round or bare commas give
    // no link instead of a broken one.
    const Row rows[] = {
        {R"(<https://api.github.com/x?page=2>; rel="next", <https://api.github.com/x?page=5>; rel="last")",
         "https://api.github.com/x?page=2"},
        {R"(<https://api.github.com/x?page=5>; rel="last", <https://api.github.com/x?page=2>; rel="next")",
         "https://api.github.com/x?page=2"},
        {R"(<https://api.github.com/x?page=5>; rel="last")", ""},
        {R"(<https://api.github.com/x?page=2>; rel=next)", ""},
        // An empty address ends the search, whatever comes after it.
        {R"(<>; rel="next", <https://api.github.com/x?page=3>; rel="next")", ""},
        {R"(>https://api.github.com/x?page=2<; rel="next")", ""},
        {",,", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const std::optional<QUrl> next = GitHubClient::nextPageURL(QByteArray(row.link));
        // A missing link becomes a null QString, which Qt compares as equal to the empty string
        // made from "". A single comparison therefore serves rows with and without a link.
        EXPECT_EQ(next ? next->toString() : QString(), QString::fromLatin1(row.next));
    }
    EXPECT_FALSE(GitHubClient::nextPageURL(std::nullopt));
}

// The page loop: bounded by its pages, objects add nothing but are followed,
// a failure on a later page fails it all, a next link to another host is not
// followed (it would carry the token there).
TEST(GitHubClient, ThePageLoopReadsItsPagesInOrderAndStaysOnTheAPIsHost) {
    GitHub g;
    const auto page = [&](int n, const QByteArray& body, const QString& next) {
        // The handler runs long after this call has returned. `[=]` copies the strings behind the
        // reference parameters `body` and `next`; capturing by reference would leave it with
        // dangling temporaries.
        g.server.on("GET", QStringLiteral("/github/list%1").arg(n), [=](const FakeHttpServer::Request&) {
            Reply r = Reply::json(200, body);
            if (!next.isEmpty())
                r.headers.append({"Link", "<" + next.toUtf8() + ">; rel=\"next\""});
            return r;
        });
    };
    // Builds a chain of five pages: [10], an object, [30], [40], [50]. Each links to the one after
    // it, and the fifth carries no link.
    for (int n = 1; n <= 5; ++n)
        page(n, n == 2 ? QByteArray(R"({"not":"a list"})") : QByteArray("[") + QByteArray::number(n * 10) + "]",
             n < 5 ? g.at(QStringLiteral("/list%1").arg(n + 1)).toString() : QString());

    // The limit counts pages fetched, not lists found. Pages 1, 2 and 3 are read, page 2 adds
    // nothing, and the result is [10,30] after exactly three requests.
    auto three = test::finish(g.client.allPages(g.at(QStringLiteral("/list1")), 3));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->toJson(), "[10,30]");
    EXPECT_EQ(g.server.requests().size(), 3u);

    // Forgets the three requests above, so that the emptiness check below speaks only of the call
    // with a limit of 0. That call succeeds with an empty list without asking the server.
    g.server.clearRequests();
    auto none = test::finish(g.client.allPages(g.at(QStringLiteral("/list1")), 0));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->toJson(), "[]");
    EXPECT_TRUE(g.server.requests().empty());

    // Page 3 now links to another host but with the same port and an existing path, so the host
    // name alone can stop the loop. With a limit of 10 the original chain would have given
    // [10,30,40,50]; stopping at [10,30] is a success, not an error.
    page(3, "[30]", QStringLiteral("http://elsewhere.example:%1/github/list4").arg(g.server.baseUrl().port()));
    auto stays = test::finish(g.client.allPages(g.at(QStringLiteral("/list1")), 10));
    ASSERT_TRUE(stays);
    EXPECT_EQ(stays->toJson(), "[10,30]");

    // Page 1 still answers [10], but its entries must not come back as a partial list: the whole
    // call fails with the status of page 2.
    g.server.on("GET", QStringLiteral("/github/list2"), Reply::json(500, "oops"));
    auto failed = test::finish(g.client.allPages(g.at(QStringLiteral("/list1")), 10));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(isHttpError(failed.error(), QStringLiteral("GitHub"), 500));
}

// Names from outside become addresses only when they name one repository
// and each id stays one path segment; a bad one sends nothing.
TEST(GitHubClient, RepositoryNamesAndIdsCannotNameAnotherResource) {
    GitHub g;
    struct Row {
        const char* repo;
        bool ok;
    };
    // Dots, dashes and underscores are fine within a part, but a part that is only `.` or `..`
    // would climb to another path. There must be exactly one slash with text on both sides, and a
    // `?` or a space is refused.
    const Row rows[] = {{"acme/app", true},    {"acme-co/app.js", true}, {"a_b/c-d.e", true}, {"../..", false},
                        {"acme/..", false},     {"./app", false},         {"acme", false},    {"acme/app/x", false},
                        {"acme/app?x=1", false}, {"acme /app", false},    {"", false},        {"/app", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.repo);
        EXPECT_EQ(GitHubClient::isRepositoryName(QString::fromUtf8(row.repo)), row.ok);
        // The address builder must refuse exactly the names that the check refuses, so a caller
        // that skips the check still gets no address.
        EXPECT_EQ(g.client.repoAddress(QString::fromUtf8(row.repo), {QStringLiteral("pulls"), "1"}).has_value(), row.ok);
    }
    // A good repository name does not excuse a bad segment: `..` after `pulls` would lead back out
    // of it.
    EXPECT_FALSE(g.client.repoAddress(QStringLiteral("acme/app"), {QStringLiteral("pulls"), QStringLiteral("..")}));
    // Here the odd characters are kept but escaped. A bare `#` would begin the URL's fragment and
    // cut the path off after `a b`.
    const std::optional<QUrl> id =
        g.client.repoAddress(QStringLiteral("acme/app"), {QStringLiteral("contents"), QStringLiteral("a b#c")});
    ASSERT_TRUE(id);
    // Fully encoded on purpose: by default `toString` shows `%20` as a plain space, which would
    // hide whether it was escaped.
    EXPECT_TRUE(id->toString(QUrl::FullyEncoded).endsWith(QStringLiteral("/repos/acme/app/contents/a%20b%23c")));
}

TEST(GitHubClient, AStalledAnswerIsATimeOut) {
    FakeHttpServer server;
    server.on("GET", QStringLiteral("/github/slow"), Reply::hang());
    HttpClient http;
    GitHubClient client(http, server.url(QStringLiteral("/github")), kToken);
    // Takes the finished request without sending it, so that the default time-out can be checked
    // and then changed.
    HttpRequest request = client.authorizedRequest(client.address(QStringLiteral("/slow")));
    EXPECT_EQ(request.timeoutSeconds, 30);
    // The same request with a short time-out, so the test need not wait 30 s.
    request.timeoutSeconds = 0.2;
    // Sent through `http` and not through the client, so the error is a plain `HttpError` whose
    // kind can be read directly.
    const HttpResult answer = test::finish(http.send(request));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, HttpError::Kind::timedOut);
}

TEST(GitHubReading, WholeNumbersAreTruncatedAndKeptInRange) {
    struct Row {
        const char* json;
        std::optional<qint64> value;
    };
    // Truncation goes toward zero, so -12.7 gives -12 and not -13. 2147483649 is 2^31 + 1, too big
    // for 32 bits. The range is lopsided: 2^63 is one past the largest value and gives nothing,
    // while -2^63 is exactly the smallest and is kept. A number in quotes is not converted.
    const Row rows[] = {
        {"12.7", 12},
        {"-12.7", -12},
        {"2147483649", 2147483649LL},
        {"1e30", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"\"12\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        auto value = JSONValue::parse(QByteArray(row.json));
        // Every row is valid JSON and must parse, so an empty result below comes from the range
        // and type rules and not from the parser.
        ASSERT_TRUE(value);
        EXPECT_EQ(github::wholeNumber(*value), row.value);
    }
}

// `members` goes in just before the closing brace, so it must be empty or start with a comma.
// Tests below alter this text by exact search and replace; a change in wording or spacing here
// would make those replacements silently do nothing.
QByteArray item(const QString& members) {
    return QStringLiteral(R"({"id":%1,"number":7,"title":"Fix the parser","html_url":"https://github.com/acme/app/pull/7",)"
                          R"("user":{"login":"mei","avatar_url":"https://avatars.githubusercontent.com/u/7"},)"
                          R"("repository_url":"https://api.github.com/repos/acme/app","updated_at":"2026-03-05T14:07:00Z"%2})")
        .arg(QStringLiteral("1001"), members)
        .toUtf8();
}

std::optional<trackers::ReviewRequest> read(const QByteArray& json, bool includeDrafts = false) {
    auto value = JSONValue::parse(json);
    // Has to be an expectation: gtest's ASSERT macros return without a value and so cannot be used
    // in a function that returns one. The next line therefore handles a failed parse itself.
    EXPECT_TRUE(value);
    return value ? trackers::reviewRequestFromSearchItem(*value, includeDrafts) : std::nullopt;
}

TEST(ReviewRequests, AnItemIsReadMemberByMember) {
    const std::optional<trackers::ReviewRequest> plain = read(item(QString()));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->id, 1001);
    EXPECT_EQ(plain->number, 7);
    EXPECT_EQ(plain->author, QStringLiteral("mei"));
    EXPECT_EQ(plain->repo, QStringLiteral("acme/app"));
    EXPECT_EQ(plain->url, QStringLiteral("https://github.com/acme/app/pull/7"));
    EXPECT_EQ(plain->updatedAt, *parseISO8601Date(u"2026-03-05T14:07:00Z"));
    EXPECT_FALSE(plain->isDraft);
    ASSERT_TRUE(plain->avatar);

    // A draft only where drafts are asked for.
    EXPECT_FALSE(read(item(QStringLiteral(R"(,"draft":true)"))));
    const auto draft = read(item(QStringLiteral(R"(,"draft":true)")), true);
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->isDraft);

    // Fractional seconds or no date: the distant past, still kept.
    QByteArray fractional = item(QString());
    fractional.replace("14:07:00Z", "14:07:00.5Z");
    ASSERT_TRUE(read(fractional));
    EXPECT_EQ(read(fractional)->updatedAt, kDistantPast);

    // No user, no login: dropped; no avatar: kept without one.
    QByteArray noUser = item(QString());
    noUser.replace(R"("user":{"login":"mei","avatar_url":"https://avatars.githubusercontent.com/u/7"},)", "");
    EXPECT_FALSE(read(noUser));
    QByteArray noLogin = item(QString());
    noLogin.replace(R"("login":"mei",)", "");
    EXPECT_FALSE(read(noLogin));
    QByteArray noAvatar = item(QString());
    // The comma before the member is removed with it. Left behind, it would make the JSON invalid
    // and the test would fail in the parser.
    noAvatar.replace(R"(,"avatar_url":"https://avatars.githubusercontent.com/u/7")", "");
    ASSERT_TRUE(read(noAvatar));
    EXPECT_FALSE(read(noAvatar)->avatar);

    // A repository address without "/repos/" is taken whole.
    QByteArray odd = item(QString());
    odd.replace("https://api.github.com/repos/acme/app", "acme/app");
    EXPECT_EQ(read(odd)->repo, QStringLiteral("acme/app"));

    // An id beyond 64 bits drops the item.
    QByteArray huge = item(QString());
    // 1e30 is still valid JSON, so the item parses and it is the reader that turns it down.
    huge.replace("\"id\":1001", "\"id\":1e30");
    EXPECT_FALSE(read(huge));
}

// The first `drafts` of the `items` entries are drafts. `total` is written as given, whatever the
// number of entries, so a test can make the two disagree. `more` follows the total and must start
// with a comma.
QByteArray search(int total, int items, int drafts, const char* more = "") {
    QByteArray body = "{\"total_count\":" + QByteArray::number(total) + more + ",\"items\":[";
    for (int i = 0; i < items; ++i) {
        QByteArray one = item(i < drafts ? QStringLiteral(R"(,"draft":true)") : QString());
        // Gives each entry an id of its own, counting from 2000, so that no two items of a search
        // are the same request.
        one.replace("\"id\":1001", "\"id\":" + QByteArray::number(2000 + i));
        body += (i ? "," : "") + one;
    }
    return body + "]}";
}

TEST(ReviewRequests, ASearchIsCompleteOnlyWhenItHeldEveryMatch) {
    struct Row {
        QByteArray body;
        size_t requests;
        bool complete;
    };
    // Completeness compares the total with the items received, before drafts are dropped: 100
    // received with 2 drafts leaves 98 requests and is complete, 100 of 150 is not. Missing items
    // count as none and a missing total as 0, so `{}` is complete but a total of 4 without items
    // is not.
    const Row rows[] = {
        {search(150, 100, 0), 100, false},
        {search(3, 3, 0), 3, true},
        {search(3, 3, 0, R"(,"incomplete_results":true)"), 3, false},
        // Dropped drafts still count toward the total.
        {search(100, 100, 2), 98, true},
        {R"({"total_count":0})", 0, true},
        {R"({"total_count":4})", 0, false},
        {R"({})", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body.left(80).toStdString());
        auto result = trackers::searchResults(row.body, false);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->requests.size(), row.requests);
        EXPECT_EQ(result->complete, row.complete);
    }
    // Text that is no JSON must be an error; an empty result would look like having nothing to
    // review.
    EXPECT_FALSE(trackers::searchResults("not json", false));
}

TEST(ReviewRequests, TheSearchAsksForOpenPullRequestsAwaitingTheUser) {
    GitHub g;
    g.server.on("GET", QStringLiteral("/github/search/issues"), Reply::json(200, search(1, 1, 0)));
    auto result = test::finish(trackers::reviewRequests(g.client));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->requests.size(), 1u);
    EXPECT_TRUE(result->complete);
    ASSERT_EQ(g.server.requests().size(), 1u);
    const FakeHttpServer::Request& r = g.server.requests()[0];
    EXPECT_EQ(r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("is:open is:pr review-requested:@me archived:false"));
    // The decoded value above would be the same if the colons were sent bare, so the raw text is
    // compared as well to pin the escaping. Cutting at the first `&` leaves just the `q` item.
    EXPECT_EQ(r.rawQuery.left(r.rawQuery.indexOf('&')), "q=is%3Aopen%20is%3Apr%20review-requested%3A%40me%20archived%3Afalse");
    EXPECT_TRUE(r.rawQuery.endsWith("&sort=updated&per_page=100"));

    g.server.on("GET", QStringLiteral("/github/search/issues"), Reply::json(401, R"({"message":"Bad credentials"})"));
    auto refused = test::finish(trackers::reviewRequests(g.client));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(isHttpError(refused.error(), QStringLiteral("GitHub"), 401));
}

} // namespace
} // namespace brx
