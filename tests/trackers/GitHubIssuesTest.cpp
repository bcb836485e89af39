// Filing a fix's issue on GitHub against a fake GitHub: what filing sends
// and reads back, the search for an issue filed before, and closing.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubIssues.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The client's initializer uses both http and the server's address, and C++ initializes members in
// the order they are declared, so the client has to stay last. The "/gh" handed to it is the
// prefix of the paths the tests register. A test, or a row of a table, makes its own fake, so its
// request list starts empty.
struct IssuesFake {
    FakeHttpServer server;
    HttpClient http;
    GitHubClient client{http, server.url(QStringLiteral("/gh")), QStringLiteral("ghp_token")};
};

// Null when the request failed with something other than an APIError, so the tests assert the
// pointer before they read through it. It points into the error passed in and is good only while
// that result lives.
const APIError* issuesError(const RequestError& error) { return std::get_if<APIError>(&error); }

TEST(GitHubIssues, FilingSendsTitleAndBodyAndReadsTheIssue) {
    struct Row {
        const char* name;
        int status;
        QByteArray answer;
        const char* identifier; // "" for a failure
        std::optional<QString> author;
        // Rows that succeed leave this at {}; it is not read for them, because the loop continues
        // before the failure checks.
        APIError::Kind kind;
    };
    // The status alone doesn't decide the outcome: "no number" is a 201 like the two rows above it
    // and still has to fail, since the identifier is made from the number. A missing user costs
    // only the author.
    const Row rows[] = {
        {"filed", 201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42","user":{"login":"dana"}})",
         "#42", QStringLiteral("dana"), {}},
        {"no user", 201, R"({"number":42,"html_url":"https://github.com/acme/app/issues/42"})", "#42", std::nullopt, {}},
        {"no number", 201, R"({"html_url":"https://github.com/acme/app/issues/42"})", "", std::nullopt,
         APIError::Kind::badResponse},
        {"refused", 422, R"({"message":"Validation Failed"})", "", std::nullopt, APIError::Kind::http},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IssuesFake g;
        g.server.on("POST", QStringLiteral("/gh/repos/acme/app/issues"), Reply::json(row.status, row.answer));
        auto filed = test::finish(trackers::fileIssue(g.client, QStringLiteral("acme/app"), QStringLiteral("Fix login"),
                                                      QStringLiteral("It breaks.\n\nFiled from Brenvix · k1")));
        // Asserted, not just expected, because the next lines index the first request.
        ASSERT_EQ(g.server.requests().size(), 1u);
        const QJsonObject sent = g.server.requests()[0].json();
        // QJsonObject returns its keys sorted, so this says nothing about the order sent.
        // Comparing the whole list also catches a member that was added.
        EXPECT_EQ(sent.keys(), (QStringList{QStringLiteral("body"), QStringLiteral("title")}));
        EXPECT_EQ(sent.value("title").toString(), QStringLiteral("Fix login"));
        EXPECT_EQ(g.server.requests()[0].header("content-type"), "application/json");
        // An empty identifier starts with its terminating zero, which sends the row on to the
        // failure checks.
        if (*row.identifier) {
            ASSERT_TRUE(filed);
            EXPECT_EQ(filed->identifier, QString::fromLatin1(row.identifier));
            EXPECT_EQ(filed->url.text, QStringLiteral("https://github.com/acme/app/issues/42"));
            // The number comes back only inside the identifier, as "#42"; the separate id stays
            // unset.
            EXPECT_FALSE(filed->id);
            EXPECT_EQ(filed->author, row.author);
            continue;
        }
        ASSERT_FALSE(filed);
        const APIError* error = issuesError(filed.error());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, row.kind);
        if (row.kind == APIError::Kind::badResponse) {
            EXPECT_EQ(error->text, QStringLiteral("GitHub didn't say which issue it filed"));
        } else {
            EXPECT_TRUE(error->body.contains(QStringLiteral("Validation Failed")));
        }
    }
}

// A connection lost after GitHub read the POST: the filing fails once, with
// no second POST, and the search then finds what it filed.
TEST(GitHubIssues, ALostAnswerIsNotPostedAgainAndIsFoundByItsMark) {
    IssuesFake g;
    // The fake drops the connection in place of an answer but still records the request, which is
    // what lets the count below prove that there was a single POST.
    g.server.on("POST", QStringLiteral("/gh/repos/acme/app/issues"), Reply::close());
    auto filed = test::finish(trackers::fileIssue(g.client, QStringLiteral("acme/app"), QStringLiteral("Fix"),
                                                  QStringLiteral("Filed from Brenvix · brenvix-0a1b2c3d")));
    ASSERT_FALSE(filed);
    EXPECT_TRUE(answerNeverCame(filed.error()));
    EXPECT_EQ(g.server.count(QStringLiteral("/gh/repos/acme/app/issues")), 1);

    // The login is "Dana" here and "dana" on the listed issue, so the search has to send the login
    // as GitHub spelled it and compare authors without regard to case.
    g.server.on("GET", QStringLiteral("/gh/user"), Reply::json(200, R"({"login":"Dana"})"));
    g.server.on("GET", QStringLiteral("/gh/repos/acme/app/issues"),
                Reply::json(200, R"([{"number":7,"html_url":"https://github.com/acme/app/issues/7","user":{"login":"dana"},
                                      "body":"x\nFiled from Brenvix · brenvix-0a1b2c3d"}])"));
    // The query below asks from 09:55, five minutes before this 10:00.
    const std::optional<Timestamp> since = parseISO8601Date(QStringLiteral("2026-03-05T10:00:00Z"));
    ASSERT_TRUE(since);
    auto found = test::finish(
        trackers::findFiledIssue(g.client, QStringLiteral("acme/app"), QStringLiteral("brenvix-0a1b2c3d"), *since));
    ASSERT_TRUE(found);
    // Two layers: the search itself succeeded, and it found an issue. An empty inner value would
    // mean that none matched.
    ASSERT_TRUE(*found);
    EXPECT_EQ((*found)->identifier, QStringLiteral("#7"));
    // The login is asked for first, so the issue list is the last request.
    const FakeHttpServer::Request& list = g.server.requests().back();
    EXPECT_EQ(list.rawQuery, "state=all&creator=Dana&since=2026-03-05T09%3A55%3A00Z&sort=created&direction=desc&per_page=100");
    EXPECT_EQ(g.server.count(QStringLiteral("/gh/repos/acme/app/issues")), 2); // one POST, one GET
}

TEST(GitHubIssues, FindingNeedsTheTokensLogin) {
    IssuesFake g;
    g.server.on("GET", QStringLiteral("/gh/user"), Reply::json(200, R"({"id":3})"));
    // The empty time and the short key don't matter here, as the search stops at the login and
    // never asks for the list.
    auto found = test::finish(trackers::findFiledIssue(g.client, QStringLiteral("acme/app"), QStringLiteral("k"), Timestamp{}));
    ASSERT_FALSE(found);
    ASSERT_TRUE(issuesError(found.error()));
    EXPECT_EQ(issuesError(found.error())->text, QStringLiteral("GitHub didn't say who this token is"));
    EXPECT_EQ(g.server.requests().size(), 1u);
}

TEST(GitHubIssues, TheMatchSkipsPullRequestsAndOtherAuthors) {
    // The body is pasted into JSON text unescaped, so a line break has to be written as \\n in C++
    // to reach the parser as the escape \n. One arg(number) fills both places of %1.
    const auto issue = [](int number, const char* login, const char* body, bool pull = false) {
        return QStringLiteral(R"({"number":%1,"html_url":"https://github.com/a/b/issues/%1","user":{"login":"%2"},"body":"%3"%4})")
            .arg(number)
            .arg(QLatin1String(login), QString::fromUtf8(body), pull ? QStringLiteral(R"(,"pull_request":{})") : QString());
    };
    struct Row {
        const char* name;
        // Raw JSON array elements, so a row can also hold things that are no issue, such as {} or
        // 3.
        QStringList items;
        const char* key;
        const char* identifier; // "" for none
    };
    // In the "longer key" row "12" is a prefix of "123", so a plain substring search would wrongly
    // match.
    const Row rows[] = {
        {"pull request first", {issue(9, "dana", "Filed from Brenvix · k1", true), issue(8, "dana", "Filed from Brenvix · k1")}, "k1", "#8"},
        {"other author", {issue(8, "erin", "Filed from Brenvix · k1")}, "k1", ""},
        {"author in other case", {issue(8, "DANA", "Filed from Brenvix · k1")}, "k1", "#8"},
        // The mark counts only as the body's last line that is not blank:
        // one quoted higher up (a customer copying another fix's issue) or
        // one of a longer key is not this card's.
        {"a longer key", {issue(8, "dana", "Filed from Brenvix · 123")}, "12", ""},
        {"quoted above the end", {issue(8, "dana", "> Filed from Brenvix · k1\\n\\n---\\nFiled from Brenvix · k2")}, "k1", ""},
        {"last line, blank lines after", {issue(8, "dana", "words\\n---\\n Filed from Brenvix · k1 \\r\\n\\n")}, "k1", "#8"},
        {"no mark", {QStringLiteral("{}"), QStringLiteral("3"), issue(8, "dana", "Filed from Brenvix")}, "k1", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray body = ("[" + row.items.join(QLatin1Char(',')) + "]").toUtf8();
        const std::optional<FiledIssue> found =
            trackers::matchFiledIssue(body, QStringLiteral("dana"), QString::fromLatin1(row.key));
        // No match gives a null QString, which Qt compares equal to the row's empty one.
        EXPECT_EQ(found ? found->identifier : QString(), QString::fromLatin1(row.identifier));
    }
    // An answer that is an object where a list is expected yields no match.
    EXPECT_FALSE(trackers::matchFiledIssue("{}", QStringLiteral("dana"), QStringLiteral("k")));
}

TEST(GitHubIssues, ClosingSendsOnlyItsMembers) {
    IssuesFake g;
    g.server.on("PATCH", QStringLiteral("/gh/repos/acme/app/issues/5"), Reply::json(200, "{}"));
    g.server.on("PATCH", QStringLiteral("/gh/repos/acme/app/pulls/6"), Reply::json(200, "{}"));
    EXPECT_TRUE(test::finish(trackers::closeIssue(g.client, QStringLiteral("acme/app"), 5)));
    EXPECT_TRUE(test::finish(trackers::closePullRequest(
        g.client, PullRequestRef{QStringLiteral("acme/app"), 6, Url(QStringLiteral("https://github.com/acme/app/pull/6"))})));
    ASSERT_EQ(g.server.requests().size(), 2u);
    // Whole objects are compared, so a stray member fails the test. Only the issue carries a
    // reason; a pull request gets its state alone.
    EXPECT_EQ(g.server.requests()[0].json(),
              (QJsonObject{{"state", "closed"}, {"state_reason", "not_planned"}}));
    EXPECT_EQ(g.server.requests()[1].json(), (QJsonObject{{"state", "closed"}}));
    // A repository name that names another resource sends nothing.
    EXPECT_FALSE(test::finish(trackers::closeIssue(g.client, QStringLiteral("../.."), 5)));
    // Still the two requests from above: the bad name was refused before anything was sent.
    EXPECT_EQ(g.server.requests().size(), 2u);
}

} // namespace
} // namespace brx
