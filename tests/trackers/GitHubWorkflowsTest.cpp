// A fix's agent in GitHub Actions against a fake GitHub: the workflow check,
// what the agent left on an issue, and stopping the issue's run.

#include "foundation/HttpClient.h"
#include "foundation/Iso8601.h"
#include "trackers/GitHubWorkflows.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// One fake GitHub with a client pointed at it. client is initialised from http and server, so both
// must stay declared above it. The tests build a new one per row, so routes and recorded requests
// don't carry over from one row to the next.
struct WorkflowsFake {
    FakeHttpServer server;
    HttpClient http;
    GitHubClient client{http, server.url(QStringLiteral("/gh")), QStringLiteral("ghp_token")};
};

const QString kRepo = QStringLiteral("acme/app");
const QString kFolder = QStringLiteral("/gh/repos/acme/app/contents/.github/workflows");

// A contents answer whose Base64 is broken over lines as GitHub sends it.
QByteArray contents(const QByteArray& text) {
    QByteArray encoded = text.toBase64();
    // The step is 9 because the inserted newline pushes the rest along by one: breaks go in at 8,
    // 17, 26 and so on, which leaves eight Base64 characters to a line.
    for (qsizetype at = 8; at < encoded.size(); at += 9)
        encoded.insert(at, '\n');
    // A raw newline is not allowed inside a JSON string, so the breaks are written as a backslash
    // and an n, and become newlines again when the answer is parsed.
    return R"({"content":")" + encoded.replace("\n", "\\n") + R"("})";
}

TEST(GitHubWorkflows, TheCheckReadsOnlyYamlFilesUntilOneUsesTheAction) {
    struct Row {
        const char* name;
        Reply folder;
        std::optional<GitHubWorkflowCheck> check; // none: the check fails
        int fileRequests;
    };
    // The action is in the second file. late.yml has no answer set up below, and the expected
    // count of 2 shows that reading stops at agent.yaml.
    const QByteArray both = R"([{"path":".github/workflows/build.yml"},{"path":".github/workflows/agent.yaml"},
                                {"path":".github/workflows/late.yml"}])";
    // An absent folder and one that may not be read are both answers of the check, while a 500 is
    // an error with no answer. The last three rows are settled from the listing alone: an ending
    // that is not lower-case, a listing that is an object, and a path that climbs out with .. lead
    // to no file read.
    const Row rows[] = {
        {"no folder", Reply::json(404, R"({"message":"Not Found"})"), GitHubWorkflowCheck::missing, 0},
        {"not shown", Reply::json(403, R"({"message":"Forbidden"})"), GitHubWorkflowCheck::cantRead, 0},
        {"server error", Reply::json(500, "{}"), std::nullopt, 0},
        {"yml then yaml", Reply::json(200, both), GitHubWorkflowCheck::found, 2},
        {"upper-case YML", Reply::json(200, R"([{"path":".github/workflows/agent.YML"}])"), GitHubWorkflowCheck::missing, 0},
        {"not a list", Reply::json(200, R"({"path":"x.yml"})"), GitHubWorkflowCheck::missing, 0},
        {"path out of the repository", Reply::json(200, R"([{"path":"../../../user.yml"}])"), GitHubWorkflowCheck::missing, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkflowsFake g;
        g.server.on("GET", kFolder, row.folder);
        g.server.on("GET", kFolder + QStringLiteral("/build.yml"), Reply::json(200, contents("uses: actions/checkout@v4")));
        g.server.on("GET", kFolder + QStringLiteral("/agent.yaml"),
                    Reply::json(200, contents("steps:\n  - uses: anthropics/claude-code-action@v1\n")));
        // This file does use the action, so a check that took .YML for a workflow would give found
        // after one read instead of missing after none.
        g.server.on("GET", kFolder + QStringLiteral("/agent.YML"),
                    Reply::json(200, contents("uses: anthropics/claude-code-action@v1")));
        auto check = test::finish(trackers::workflowCheck(g.client, kRepo));
        ASSERT_EQ(check.has_value(), row.check.has_value());
        if (row.check) {
            EXPECT_EQ(*check, *row.check);
        }
        // One request is the folder listing: for "yml then yaml", 3 requests less 1 leaves the 2
        // files.
        EXPECT_EQ(int(g.server.requests().size()) - 1, row.fileRequests);
    }
}

QByteArray crossReference(const char* login, const char* url) {
    return QStringLiteral(R"({"event":"cross-referenced","source":{"issue":{"pull_request":{},"user":{"login":"%1"},"html_url":"%2"}}})")
        .arg(QLatin1String(login), QLatin1String(url))
        .toUtf8();
}

// Equal names describe a branch in the repository itself, different names one from a fork;
// cloudWork's choice in the test below turns on this.
QByteArray pull(const char* head, const char* base) {
    return QStringLiteral(R"({"head":{"repo":{"full_name":"%1"}},"base":{"repo":{"full_name":"%2"}}})")
        .arg(QLatin1String(head), QLatin1String(base))
        .toUtf8();
}

TEST(GitHubWorkflows, CloudWorkIsTheAgentsOwnPullRequestElseItsCommentedBranch) {
    // Oldest first, as the timeline gives them. The newest, 13, is by neither the agent nor the
    // issue's author, and the paths expected below show it is passed over without a read.
    const QByteArray timeline = "[" + crossReference("claude[bot]", "https://github.com/acme/app/pull/11") + "," +
                                crossReference("Dana", "https://github.com/acme/app/pull/12") + "," +
                                crossReference("erin", "https://github.com/acme/app/pull/13") + "]";
    // The delimiter j is needed because the text holds )" after quick_pull=1, which would end a
    // plain raw string.
    const QByteArray comments =
        R"j([{"user":{"login":"claude[bot]"},"created_at":"2026-03-05T10:00:00Z",
             "body":"Pushed. [Create PR](https://github.com/acme/app/compare/main...fix/login%2Dpage?quick_pull=1)"}])j";
    struct Row {
        const char* name;
        QByteArray pull12, pull11;
        std::optional<trackers::CloudWork> work;
        QStringList paths;
    };
    const PullRequestRef twelve{kRepo, 12, Url(QStringLiteral("https://github.com/acme/app/pull/12"))};
    // The branch name is decoded, %2D to a hyphen, while the page keeps the link as it was
    // written, query included. The time is that of the comment.
    const trackers::CloudBranch branch{
        PushedBranch{kRepo, QStringLiteral("fix/login-page"), parseISO8601Date(QStringLiteral("2026-03-05T10:00:00Z"))},
        Url(QStringLiteral("https://github.com/acme/app/compare/main...fix/login%2Dpage?quick_pull=1"))};
    const QString pulls = QStringLiteral("/gh/repos/acme/app/pulls/");
    const QString timelinePath = QStringLiteral("/gh/repos/acme/app/issues/5/timeline");
    const QString commentsPath = QStringLiteral("/gh/repos/acme/app/issues/5/comments");
    const Row rows[] = {
        // The newest cross-reference, by the issue's author in other letter
        // case, is confirmed after one pull request read.
        {"author's pull request", pull("acme/app", "acme/app"), {}, trackers::CloudWork(twelve), {timelinePath, pulls + "12"}},
        {"from forks", pull("dana/app", "acme/app"), pull("claude/app", "acme/app"), trackers::CloudWork(branch),
         {timelinePath, pulls + "12", pulls + "11", commentsPath}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkflowsFake g;
        g.server.on("GET", timelinePath, Reply::json(200, timeline));
        g.server.on("GET", pulls + "12", Reply::json(200, row.pull12));
        g.server.on("GET", pulls + "11", Reply::json(200, row.pull11));
        g.server.on("GET", commentsPath, Reply::json(200, comments));
        // The author is given as dana and the timeline says Dana, so the first row passes only if
        // logins are compared without regard to case.
        auto work = test::finish(trackers::cloudWork(g.client, kRepo, 5, QStringLiteral("dana")));
        ASSERT_TRUE(work);
        EXPECT_EQ(*work, row.work);
        QStringList paths;
        for (const auto& request : g.server.requests())
            paths << request.path;
        EXPECT_EQ(paths, row.paths);
        EXPECT_EQ(g.server.requests().front().rawQuery, "per_page=100");
    }
}

TEST(GitHubWorkflows, TheBranchComesFromTheNewestAgentCommentWithALink) {
    // The body goes into the JSON unescaped, so it must hold no quote or backslash. Login and body
    // are filled in by one arg call, so the %2 in the broken-escape row stays text and is not
    // taken for a placeholder.
    const auto comment = [](const char* login, const QString& body) {
        return QStringLiteral(R"({"user":{"login":"%1"},"body":"%2"})").arg(QLatin1String(login), body);
    };
    const QString tree = QStringLiteral("See https://github.com/acme/app/tree/agent/fix-1 for it");
    const QString tree2 = QStringLiteral("Now https://github.com/acme/app/tree/agent/fix-2.");
    struct Row {
        const char* name;
        QStringList comments; // oldest first
        const char* branch;   // "" for none
        const char* page;
    };
    // A tree link does not open a pull request, so the page is built as pull/new/ and the branch.
    // The compare row falls back to the tree link in the same comment, because %FF alone is not
    // valid UTF-8. A colon separates source from destination in a git refspec, so evil:main is no
    // branch name. acme/apps begins with acme/app, which catches a match on the prefix alone.
    const Row rows[] = {
        {"tree link", {comment("claude[bot]", tree)}, "agent/fix-1", "https://github.com/acme/app/pull/new/agent/fix-1"},
        {"another user's link", {comment("dana", tree)}, "", ""},
        {"the later comment wins", {comment("claude[bot]", tree), comment("claude[bot]", tree2)}, "agent/fix-2.",
         "https://github.com/acme/app/pull/new/agent/fix-2."},
        // An escape that decodes to no text leaves the compare link unread.
        {"a compare branch that does not decode",
         {comment("claude[bot]", QStringLiteral("https://github.com/acme/app/compare/main...fix%FF or ") + tree)},
         "agent/fix-1", "https://github.com/acme/app/pull/new/agent/fix-1"},
        {"a tree branch with a broken escape", {comment("claude[bot]", QStringLiteral("https://github.com/acme/app/tree/fix%2"))},
         "", ""},
        {"a branch with a colon", {comment("claude[bot]", QStringLiteral("https://github.com/acme/app/tree/evil:main"))}, "", ""},
        {"another repository", {comment("claude[bot]", QStringLiteral("https://github.com/acme/apps/tree/x"))}, "", ""},
        // Only the start of a long comment is read.
        {"past the read length", {comment("claude[bot]", QString(25000, QLatin1Char('x')) + QLatin1Char(' ') + tree)}, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray body = ("[" + row.comments.join(QLatin1Char(',')) + "]").toUtf8();
        const std::optional<trackers::CloudBranch> found = trackers::branchFromComments(body, kRepo);
        EXPECT_EQ(found ? found->pushed.branch : QString(), QString::fromLatin1(row.branch));
        EXPECT_EQ(found ? found->page.text : QString(), QString::fromLatin1(row.page));
    }
}

// A comment of outside text cannot hold the patterns for long.
TEST(GitHubWorkflows, ALongCommentIsReadQuickly) {
    // A compare link needs the three dots between base and branch, and this one goes on for 144000
    // letters without them. A pattern that went back over the letters at each failure could take
    // time growing with the square of the length.
    const QString almost = QStringLiteral("https://github.com/acme/app/compare/") + QString(144000, QLatin1Char('a'));
    const QByteArray body = (R"([{"user":{"login":"claude[bot]"},"body":")" + almost + R"("}])").toUtf8();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(trackers::branchFromComments(body, kRepo));
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(GitHubWorkflows, StoppingCancelsOnlyTheLatestActiveRunOfTheIssue) {
    const auto run = [](int id, const char* created, const char* status, const char* title = "Fix login") {
        return QStringLiteral(R"({"id":%1,"event":"issues","created_at":"%2","status":"%3","display_title":"%4"})")
            .arg(id)
            .arg(QLatin1String(created), QLatin1String(status), QLatin1String(title));
    };
    // The agent started at 10:00:00.
    struct Row {
        const char* name;
        QStringList runs;
        // false when a cancel request went out, true when the run had completed already, none when
        // no run matched.
        std::optional<bool> ended;
        int cancelled; // the run id, 0 for no cancel request
    };
    // Runs count from two minutes before the start, that is from 09:58:00: 09:59:00 is inside and
    // 09:57:50 is not. The fake returns its runs whatever the query asks, so the second row shows
    // that the client compares the times itself.
    const Row rows[] = {
        {"60 s before counts", {run(1, "2026-03-05T09:59:00Z", "in_progress")}, false, 1},
        {"130 s before does not", {run(1, "2026-03-05T09:57:50Z", "in_progress")}, std::nullopt, 0},
        {"the later of two", {run(1, "2026-03-05T10:00:10Z", "queued"), run(2, "2026-03-05T10:00:20Z", "queued")}, false, 2},
        {"completed", {run(3, "2026-03-05T10:00:10Z", "completed")}, true, 0},
        {"other title", {run(4, "2026-03-05T10:00:10Z", "queued", "Fix logout")}, std::nullopt, 0},
    };
    const std::optional<Timestamp> since = parseISO8601Date(QStringLiteral("2026-03-05T10:00:00Z"));
    ASSERT_TRUE(since);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkflowsFake g;
        g.server.on("GET", QStringLiteral("/gh/repos/acme/app/actions/runs"),
                    Reply::json(200, (R"({"workflow_runs":[)" + row.runs.join(QLatin1Char(',')) + "]}").toUtf8()));
        for (int id = 1; id <= 4; ++id)
            g.server.on("POST", QStringLiteral("/gh/repos/acme/app/actions/runs/%1/cancel").arg(id), Reply::json(202, "{}"));
        auto ended = test::finish(trackers::cancelIssueRun(g.client, kRepo, QStringLiteral("Fix login"), *since));
        ASSERT_TRUE(ended);
        EXPECT_EQ(*ended, row.ended);
        // Decoded, the filter is created >= 09:58:00, the start less 120 s, so GitHub already
        // leaves out older runs.
        EXPECT_EQ(g.server.requests().front().rawQuery,
                  "event=issues&created=%3E%3D2026-03-05T09%3A58%3A00Z&per_page=50");
        ASSERT_EQ(g.server.requests().size(), row.cancelled ? 2u : 1u);
        if (row.cancelled) {
            EXPECT_EQ(g.server.requests()[1].path,
                      QStringLiteral("/gh/repos/acme/app/actions/runs/%1/cancel").arg(row.cancelled));
            EXPECT_EQ(g.server.requests()[1].body, "{}");
        }
    }
}

} // namespace
} // namespace brx
