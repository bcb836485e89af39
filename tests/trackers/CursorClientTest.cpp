// Cursor's cloud-agents client against a fake Cursor: what a start sends and
// reads back, how a run is read, the cancel, the ids it refuses to put into
// an address, and the stable agent id of a fix.

#include "foundation/HttpClient.h"
#include "trackers/CursorClient.h"

#include "tests/support/Async.h"
#include "tests/support/FakeCursor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>
#include <gtest/gtest.h>

namespace brx {
namespace {
namespace cursor_client {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Members are built in the order they stand: the client takes a reference to `http` and the
// address of `fake`, so both must come before it. The tests that loop over rows build a new Cursor
// for each one, so the recorded requests belong to that row alone.
struct Cursor {
    test::FakeCursor fake;
    HttpClient http;
    CursorClient client{http, fake.base(), QStringLiteral("key_secret")};
};

// Gives null when the error holds another alternative. The pointer leads into the error passed in,
// so that error has to outlive its use; the callers pass the error of a named local result.
const APIError* apiError(const RequestError& error) { return std::get_if<APIError>(&error); }

TEST(CursorClient, AStartSendsItsFieldsAndReadsTheIdsCursorGives) {
    struct Row {
        const char* name;
        Reply answer;
        std::optional<CursorClient::Started> started; // none: fails
        QString text;                                  // the failure's text or body
        // Zero marks a failure without an HTTP status. The row's text is then compared with the
        // error's own text; with a status such as 401 it is compared with the body Cursor sent.
        int status = 0;
    };
    // The first three rows settle which run id counts: `run.id` if it is a string, otherwise the
    // agent's `latestRunId`. With `"id":7` the answer is therefore "late". In the refused row the
    // client's own key stands in Cursor's body and must come back as "…", so that the key doesn't
    // travel on inside an error.
    const Row rows[] = {
        {"both run ids: the run's wins",
         Reply::json(200, R"({"agent":{"id":"bc-1","latestRunId":"late"},"run":{"id":"r-1"}})"),
         CursorClient::Started{QStringLiteral("bc-1"), QStringLiteral("r-1")}, {}},
        {"no run: the agent's latest",
         Reply::json(200, R"({"agent":{"id":"bc-1","latestRunId":"late"}})"),
         CursorClient::Started{QStringLiteral("bc-1"), QStringLiteral("late")}, {}},
        {"a run id that is no string", Reply::json(200, R"({"agent":{"id":"bc-1","latestRunId":"late"},"run":{"id":7}})"),
         CursorClient::Started{QStringLiteral("bc-1"), QStringLiteral("late")}, {}},
        {"no agent id", Reply::json(200, R"({"run":{"id":"r-1"}})"), std::nullopt, CursorClient::kNoAgentText},
        {"empty 2xx", Reply::json(200, ""), std::nullopt, CursorClient::kNoAgentText},
        {"refused", Reply::json(401, R"({"error":"bad key key_secret"})"), std::nullopt,
         QStringLiteral(R"({"error":"bad key …"})"), 401},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cursor c;
        // The reply given here is the fake's answer to the start whatever its status, so the rows
        // with a 200 go through it as well.
        c.fake.refuseStarts(row.answer);
        // The id sent is "bc-sent" while the answers name "bc-1". Only because the two differ does
        // the comparison below show that the id comes from Cursor's answer and not from the
        // argument.
        const auto started = test::finish(c.client.startAgent(QStringLiteral("Fix it"), Url(QStringLiteral("https://github.com/acme/app")),
                                                              QStringLiteral("Fix #4"), QStringLiteral("bc-sent")));
        // This must stop the test if it fails, since the next line takes the front of the list. It
        // also shows that the 401 is not sent a second time.
        ASSERT_EQ(c.fake.server.requests().size(), 1u);
        const FakeHttpServer::Request& sent = c.fake.server.requests().front();
        EXPECT_EQ(sent.header("authorization"), "Bearer key_secret");
        EXPECT_EQ(sent.header("content-type"), "application/json");
        const QJsonObject body = sent.json();
        EXPECT_EQ(body.value("agentId").toString(), "bc-sent");
        EXPECT_EQ(body.value("prompt").toObject(), (QJsonObject{{"text", "Fix it"}}));
        EXPECT_EQ(body.value("repos").toArray(), (QJsonArray{QJsonObject{{"url", "https://github.com/acme/app"}}}));
        EXPECT_EQ(body.value("autoCreatePR"), QJsonValue(true));
        EXPECT_EQ(body.value("name").toString(), "Fix #4");
        // The five fields checked above are the whole body, so a sixth one added to the request
        // fails here.
        EXPECT_EQ(body.size(), 5);
        // An assertion and not an expectation, because the code below reads either the value or
        // the error, and each is there in only one of the two outcomes.
        ASSERT_EQ(started.has_value(), row.started.has_value());
        if (row.started) {
            EXPECT_EQ(*started, *row.started);
            continue;
        }
        const APIError* error = apiError(started.error());
        ASSERT_TRUE(error);
        EXPECT_EQ(row.status ? error->body : error->text, row.text);
        EXPECT_EQ(error->status, row.status);
        if (row.status) {
            EXPECT_EQ(error->service, "Cursor");
        }
    }
}

TEST(CursorClient, ARunIsReadFromItsOwnObjectOrTheAnswer) {
    struct Row {
        const char* name;
        QByteArray answer;
        std::optional<CursorClient::Run> run; // none: fails with the run-state text
    };
    // Builds the expected run. Without a second argument the run has no pull request at all, which
    // is not the same as one with an empty address.
    const auto run = [](const char* status, std::optional<QString> pr = std::nullopt) {
        return CursorClient::Run{QString::fromLatin1(status), pr ? std::optional<Url>(Url(*pr)) : std::nullopt};
    };
    // The status and branches are read from `run` when it is an object and from the answer itself
    // when there is no `run`. A `run` that is a string fails even with a good status beside it.
    // Among the branches the first usable `prUrl` wins: the number 9 and the bare "x" are passed
    // over, and pull/3 is taken. Branches of the wrong type cost only the pull request, not the
    // run.
    const Row rows[] = {
        {"only a status", R"({"status":"RUNNING"})", run("RUNNING")},
        {"under run", R"({"run":{"status":"FINISHED","git":{"branches":[{"prUrl":"https://github.com/acme/app/pull/9"}]}}})",
         run("FINISHED", QStringLiteral("https://github.com/acme/app/pull/9"))},
        {"first page a number", R"({"status":"RUNNING","git":{"branches":[{"prUrl":9},"x",{"prUrl":"https://github.com/acme/app/pull/3"}]}})",
         run("RUNNING", QStringLiteral("https://github.com/acme/app/pull/3"))},
        {"branches not a list", R"({"status":"RUNNING","git":{"branches":{"prUrl":"https://github.com/a/b/pull/1"}}})", run("RUNNING")},
        {"run is a string", R"({"run":"FINISHED","status":"FINISHED"})", std::nullopt},
        {"no status", R"({"run":{"state":"FINISHED"}})", std::nullopt},
        {"not an object", R"(["FINISHED"])", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cursor c;
        // The run id has an underscore and the agent id a hyphen, so the path check below also
        // shows that both characters are accepted and sent unchanged.
        c.fake.answerRun(QStringLiteral("bc-1"), QStringLiteral("r_1"), Reply::json(200, row.answer));
        const auto read = test::finish(c.client.run(QStringLiteral("bc-1"), QStringLiteral("r_1")));
        EXPECT_EQ(c.fake.server.requests().back().path, "/cursor/v1/agents/bc-1/runs/r_1");
        // Reading a run sends no body, so no content type may be claimed for one.
        EXPECT_TRUE(c.fake.server.requests().back().header("content-type").isEmpty());
        ASSERT_EQ(read.has_value(), row.run.has_value());
        if (row.run) {
            EXPECT_EQ(*read, *row.run);
        } else {
            EXPECT_EQ(apiError(read.error())->text, CursorClient::kNoRunStateText);
        }
    }
}

TEST(CursorClient, OnlyTheFourWordsEndARunWithoutAPullRequest) {
    const Url pull(QStringLiteral("https://github.com/acme/app/pull/9"));
    // The words are matched with their case: "FINISHED" ends a run and "finished" doesn't. A
    // finished run that has its pull request is a success, hence false in that row.
    const struct {
        const char* status;
        bool withPull;
        bool ended;
    } rows[] = {{"ERROR", false, true},    {"CANCELLED", false, true}, {"EXPIRED", false, true},
                {"FINISHED", false, true}, {"FINISHED", true, false},  {"finished", false, false},
                {"RUNNING", false, false}, {"CREATING", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        const CursorClient::Run run{QString::fromLatin1(row.status), row.withPull ? std::optional(pull) : std::nullopt};
        EXPECT_EQ(run.endedWithoutPullRequest(), row.ended);
    }
}

TEST(CursorClient, ACancelTakesAnEmptyAnswerAndARefusalIsNotTriedAgain) {
    Cursor c;
    c.fake.setRun(QStringLiteral("bc-1"), QStringLiteral("r-1"), {});
    EXPECT_TRUE(test::finish(c.client.cancel(QStringLiteral("bc-1"), QStringLiteral("r-1"))).has_value());
    // The fake notes each cancel as agent id, slash, run id, so a swap of the two arguments would
    // show here.
    ASSERT_EQ(c.fake.cancels(), std::vector<QString>{QStringLiteral("bc-1/r-1")});
    EXPECT_TRUE(c.fake.server.requests().back().header("content-type").isEmpty());
    EXPECT_TRUE(c.fake.server.requests().back().body.isEmpty());

    // Drops the cancel's request, so that the count at the end covers the refused read alone.
    c.fake.server.clearRequests();
    c.fake.answerRun(QStringLiteral("bc-1"), QStringLiteral("r-1"), Reply::json(401, R"({"error":"unauthorized"})"));
    const auto read = test::finish(c.client.run(QStringLiteral("bc-1"), QStringLiteral("r-1")));
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(isHttpError(read.error(), QStringLiteral("Cursor"), 401));
    EXPECT_EQ(apiError(read.error())->body, R"({"error":"unauthorized"})");
    // One request means that a 401 is handed back at once and not retried.
    EXPECT_EQ(c.fake.server.requests().size(), 1u);
}

// Ids come from Cursor's answers and from run records synced from elsewhere:
// one that could name another address is never sent.
TEST(CursorClient, AnIdThatIsNotPlainMakesNoRequest) {
    // Slashes, dots, a question mark or a percent escape would change which address the path
    // names: "../x" climbs a level and "a%2F" hides a slash. The empty id would leave a segment
    // blank, and the space and the "é" are not plain characters either.
    const QString bad[] = {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("a/b"), QString(),
                           QStringLiteral("a b"), QStringLiteral("a?b"), QStringLiteral("é"), QStringLiteral("a%2F")};
    for (const QString& id : bad) {
        SCOPED_TRACE(id.toStdString());
        Cursor c;
        // Each bad id stands once as the agent and once as the run, beside a plain partner, so a
        // check on only one of the two would be caught.
        for (const auto& [agent, run] : {std::pair(id, QStringLiteral("r-1")), std::pair(QStringLiteral("bc-1"), id)}) {
            const auto read = test::finish(c.client.run(agent, run));
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(apiError(read.error())->text, CursorClient::kUnusableIDText);
            EXPECT_FALSE(test::finish(c.client.cancel(agent, run)).has_value());
        }
        EXPECT_FALSE(test::finish(c.client.latestRun(id)).has_value());
        // By now five calls were made with this id, two reads, two cancels and one latest run, and
        // none of them reached the server.
        EXPECT_TRUE(c.fake.server.requests().empty());
    }
}

// A start whose connection drops after Cursor took it is "may have gone":
// the client says so and never sends it again.
TEST(CursorClient, AStartLostAfterItArrivedIsSentOnce) {
    Cursor c;
    c.fake.dropAfterStart(true);
    const auto started = test::finish(c.client.startAgent(QStringLiteral("Fix it"), Url(QStringLiteral("https://github.com/acme/app")),
                                                          QStringLiteral("Fix #4"), QStringLiteral("bc-1")));
    ASSERT_FALSE(started.has_value());
    EXPECT_TRUE(answerNeverCame(started.error()));
    // The fake holds the agent although the client got an error, which is why a second start could
    // have made a duplicate.
    EXPECT_EQ(c.fake.agents().size(), 1u);
    EXPECT_EQ(c.fake.server.count(QStringLiteral("/cursor/v1/agents")), 1);
    // The caller chose the id "bc-1" itself, so it can ask for the agent's run although the
    // start's answer was lost.
    const auto latest = test::finish(c.client.latestRun(QStringLiteral("bc-1")));
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(*latest, QStringLiteral("run-1"));
}

TEST(CursorClient, TheAgentIdOfAFixIsStableAndShapedAsAVersion5Uuid) {
    // Pins the derivation to one known result. The loop below checks only shape and repeatability,
    // and would still pass if every fix got a different id than before.
    EXPECT_EQ(CursorClient::agentID(QStringLiteral("fix-42")), "bc-82cfb75d-a40f-55df-b6f6-de62d95c43a4");
    for (const QString& fix : {QStringLiteral("fix-1"), QStringLiteral("fix-2"), QStringLiteral("ä"), QString()}) {
        SCOPED_TRACE(fix.toStdString());
        const QString id = CursorClient::agentID(fix);
        EXPECT_EQ(id, CursorClient::agentID(fix));
        // Three characters for "bc-" and 36 for a UUID without braces make 39.
        ASSERT_EQ(id.size(), 39);
        ASSERT_TRUE(id.startsWith(QLatin1String("bc-")));
        EXPECT_EQ(id, id.toLower());
        EXPECT_TRUE(CursorClient::isUsableID(id));
        // Parses what follows "bc-". In the id pinned above the third group, 55df, starts with the
        // version digit 5, and the fourth, b6f6, starts with a digit of the DCE variant.
        const QUuid uuid(id.mid(3));
        EXPECT_EQ(uuid.version(), QUuid::Sha1);
        EXPECT_EQ(uuid.variant(), QUuid::DCE);
    }
    EXPECT_NE(CursorClient::agentID(QStringLiteral("fix-1")), CursorClient::agentID(QStringLiteral("fix-2")));
}

} // namespace cursor_client
} // namespace
} // namespace brx
