// Every client against the fake server: each canned answer and each failing
// status gives its outcome and the user's words, with one request per call,
// and no key reaches a log line, an error text or the request's address.

#include "ai/ClaudeClient.h"
#include "ai/Decisions.h"
#include "ai/DecisionsClient.h"
#include "ai/OpenAIClient.h"
#include "foundation/APIError.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"

#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServedModel.h"

#include <QLoggingCategory>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;

// The five clients share one route, so the cases differ in the reply registered there and not in
// the address.
const QString kPath = QStringLiteral("/ai");
// An unmistakable text, so finding it in a log line, a path or a body can't be chance. It is kept
// as bytes for comparing with headers and bodies, and turned into a QString where text is
// searched.
const QByteArray kKey = "SECRET-KEY-42";

// relay and decisionsRelay use the same client classes as openAI and decisions; what sets them
// apart is the service name "Brenvix" handed to the constructor, and that name changes how
// failures are worded.
enum class Client { openAI, relay, claude, decisions, decisionsRelay };

// Besides labelling test failures, the names of the direct services fill "%1" in the expected
// sentences of the failing-status test. They have to stay equal to the names passed in start(),
// and "Claude" to the name ClaudeClient uses for itself, since its constructor is given none.
const char* nameOf(Client c) {
    switch (c) {
    case Client::openAI:
        return "OpenAI";
    case Client::relay:
        return "relay";
    case Client::claude:
        return "Claude";
    case Client::decisions:
        return "Decisions API";
    case Client::decisionsRelay:
        return "decisions relay";
    }
    return "";
}

// One client talking to the fake server under the secret key.
struct Clients {
    FakeHttpServer server;
    // Declared before http, which is built from it: members are initialized in the order they are
    // declared, and destroyed in reverse.
    test::FakeClock clock;
    HttpClient http{clock};

    // The call's outcome as text: the answer (decisions: "name=value" per
    // answer, then "refused:" names), or the failure's sentence.
    QCoro::Task<std::expected<QString, RequestError>> start(Client c) {
        // start() is a plain function that hands back the client's task. The clients below are
        // temporaries, gone when start() returns, so a task that is still waiting must not lean on
        // them.
        const QUrl url = server.url(kPath);
        switch (c) {
        case Client::openAI:
            return OpenAIClient(kKey, "gpt-x", "low", url, "OpenAI").generate(http, "Be brief.", "Hi", AIFeature::reply);
        case Client::relay:
            return OpenAIClient(kKey, "gpt-x", "low", url, "Brenvix").generate(http, "Be brief.", "Hi", AIFeature::reply);
        case Client::claude:
            return ClaudeClient(kKey, "claude-x", url).generate(http, "Be brief.", "Hi", AIFeature::reply);
        case Client::decisions:
        case Client::decisionsRelay:
            // Both decisions kinds leave the switch for the shared call below, because their
            // answer is a set of named values that decide() has to turn into text first.
            break;
        }
        return decide(DecisionsClient{kKey, "gpt-6-luna", url, c == Client::decisions ? "Decisions API" : "Brenvix"});
    }

    // A coroutine that takes the client by value, so the client lives in the coroutine's own frame
    // while ask() is awaited. It also uses http through this, so the Clients object must outlive
    // the task.
    QCoro::Task<std::expected<QString, RequestError>> decide(DecisionsClient client) {
        using Result = std::expected<QString, RequestError>;
        // The canned answers don't depend on this question: one of them refuses a "kind" that was
        // never asked for, and the test expects to see that name come through.
        std::vector<DecisionsClient::Question> questions{
            DecisionsClient::Question{"predicate", "needs_reply", "Waits for an answer.", {}, {}}};
        const auto outcome = co_await client.ask(http, QStringLiteral("Hi"), std::move(questions));
        // The error goes on untouched, so the sentence that the tests compare comes from the
        // client's own error.
        if (!outcome)
            co_return Result(std::unexpected(outcome.error()));
        // Answers are written first and refusals after them, whatever their order in the JSON.
        // With neither, the joined text is empty, which is what the "no answers at all" case
        // expects as a success.
        QStringList parts;
        // An answer without a probability would show as "needs_reply=-1", a number no probability
        // can have, so it can't pass for a real one.
        for (const auto& [name, answer] : outcome->answers)
            parts << name + QLatin1Char('=') + QString::number(answer.probability.value_or(-1));
        for (const QString& name : outcome->refused)
            parts << QStringLiteral("refused:") + name;
        co_return Result(parts.join(QLatin1Char(' ')));
    }

    // Runs one call with `reply` and checks that exactly one request went.
    std::expected<QString, RequestError> call(Client c, const FakeHttpServer::Reply& reply) {
        server.on("POST", kPath, reply);
        // The server's count runs on over its whole life, and one server handles many cases, so
        // the check compares with the count before the call: after two calls, the third has to
        // bring it from 2 to 3. A retry would make it 4.
        const int before = server.count(kPath);
        auto result = test::finish(start(c));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return its result.
        EXPECT_EQ(server.count(kPath), before + 1) << nameOf(c);
        return result;
    }
};

// Brings answer and failure down to one string, so a single column of the table below can hold
// either.
QString textOf(const std::expected<QString, RequestError>& r) { return r ? *r : describe(r.error()); }

// The table fixes how answers are read. Text parts are joined as they are and trimmed at the ends:
// " Friday " and "works.\n" give "Friday works.". Reasoning and thinking parts are passed over.
// Text beside a refusal part wins for OpenAIClient, while for Claude a stop reason of refusal wins
// over the text. A refusal is worded with the model named in the answer, "gpt-x-1", and not the
// one requested, "gpt-x".
TEST(ClientOutcomesTest, EachCannedAnswerGivesItsTextOrItsFailure) {
    const struct {
        const char* name;
        Client client;
        const char* answer;
        const char* expected; // ending in "*": the start of the failure's sentence
    } cases[] = {
        {"reasoning, then two text parts", Client::openAI,
         R"({"output":[{"type":"reasoning","summary":[]},{"type":"message","content":[
             {"type":"output_text","text":" Friday "},{"type":"output_text","text":"works.\n"}]}]})",
         "Friday works."},
        {"refusal only", Client::openAI,
         R"({"model":"gpt-x-1","output":[{"type":"message","content":[{"type":"refusal","refusal":"No."}]}]})",
         "gpt-x-1 declined to draft this one."},
        {"text and refusal", Client::relay,
         R"({"output":[{"type":"message","content":[{"type":"output_text","text":"Yes."},
             {"type":"refusal","refusal":"No."}]}]})",
         "Yes."},
        {"white space, cut short", Client::openAI,
         R"({"status":"incomplete","incomplete_details":{"reason":"max_output_tokens"},
             "output":[{"type":"message","content":[{"type":"output_text","text":" \n "}]}]})",
         "Unexpected response: empty draft (max_output_tokens)"},
        {"no output", Client::relay, R"({"id":"r1"})", "Unexpected response: empty draft (none)"},
        {"not JSON", Client::openAI, "<html>busy</html>", "Unexpected response: *"},
        {"thinking, then two text blocks", Client::claude,
         R"({"content":[{"type":"thinking","thinking":"…"},{"type":"text","text":"\nFriday "},
             {"type":"text","text":"works. "}],"stop_reason":"end_turn"})",
         "Friday works."},
        {"refusal with text", Client::claude,
         R"({"model":"claude-y","content":[{"type":"text","text":"Sure"}],"stop_reason":"refusal"})",
         "claude-y declined to draft this one."},
        {"white space at the token limit", Client::claude,
         R"({"content":[{"type":"text","text":"  "}],"stop_reason":"max_tokens"})",
         "Unexpected response: empty draft (stop reason max_tokens)"},
        {"no content", Client::claude, R"({"stop_reason":"end_turn"})", "Unexpected response: content*"},
        {"answers split, the first of a name wins", Client::decisions,
         R"({"answers":[{"type":"predicate","name":"needs_reply","probability":0.8},
             {"type":"refusal","name":"kind"},{"type":"predicate","name":"needs_reply","probability":0.1}]})",
         "needs_reply=0.8 refused:kind"},
        {"no answers at all", Client::decisionsRelay, R"({"answers":[]})", ""},
        {"no answers member", Client::decisions, R"({"result":[]})", "Unexpected response: answers*"},
        {"an answer without type", Client::decisionsRelay, R"({"answers":[{"name":"needs_reply"}]})",
         "Unexpected response: answers[0].type*"},
    };
    Clients clients;
    for (const auto& c : cases) {
        // The status is 200 in every case, so a failure here can come from nothing but the body.
        const QString got = textOf(clients.call(c.client, FakeHttpServer::Reply::json(200, c.answer)));
        const QString expected = QString::fromUtf8(c.expected);
        // The star is for sentences whose tail is detail the test doesn't pin down: "Unexpected
        // response: content*" loses its last character and is then matched as a prefix. An empty
        // expected text has no star and is compared exactly.
        if (expected.endsWith(u'*'))
            EXPECT_TRUE(got.startsWith(expected.chopped(1))) << c.name << ": " << got.toStdString();
        else
            EXPECT_EQ(got, expected) << c.name;
    }
}

TEST(ClientOutcomesTest, EachFailingStatusIsWordedByItsServiceAndNoKeyIsShownOrLogged) {
    // Turns on every level of the app's log categories, so a key written in a debug line would be
    // captured too. The rules hold for the whole process, so the end of the test clears them.
    QLoggingCategory::setFilterRules(QStringLiteral("brenvix.*=true"));
    const QString longBody = QString(500, u'x');
    // A long body is quoted up to its first 160 characters with an ellipsis after them; of the 500
    // here, 340 are dropped.
    const QString cut = longBody.left(160) + QStringLiteral("…");
    // Kept in a variable because the loop compares a case's body with it to know when a daily
    // limit purpose is due.
    const QByteArray dailyLimit = R"({"error":"daily_limit","purpose":"extra","message":"You've used today's extras."})";
    const struct {
        const char* name;
        int status;
        QByteArray body;
        QString direct;  // "%1": the service's name
        QString relay;
    } cases[] = {
        {"400, long body", 400, longBody.toUtf8(), "%1 returned 400: " + cut, "Brenvix returned 400: " + cut},
        {"401", 401, "{}", "%1 didn't accept the key. Check it in Settings → Advanced.",
         "Sign in to Brenvix again: reconnect Google in Settings → Accounts."},
        {"403, quoting the key", 403, "{\"error\":\"bad key " + kKey + "\"}",
         "%1 didn't accept the key. Check it in Settings → Advanced.",
         QStringLiteral("Brenvix returned 403: {\"error\":\"bad key …\"}")},
        {"429", 429, "{}", "%1 is busy right now. Brenvix will try again shortly.", "Brenvix returned 429: {}"},
        {"429, daily limit", 429, dailyLimit, "%1 is busy right now. Brenvix will try again shortly.",
         "You've used today's extras."},
        {"500", 500, "{}", "%1 is having trouble. Brenvix will try again shortly.",
         "Brenvix's server is having trouble. It will try again shortly."},
        {"503 with a message", 503, R"({"message":"Down for upkeep until 10:00."})",
         "%1 is having trouble. Brenvix will try again shortly.", "Down for upkeep until 10:00."},
        {"529", 529, "{}", "%1 is having trouble. Brenvix will try again shortly.",
         "Brenvix's server is having trouble. It will try again shortly."},
    };
    Clients clients;
    test::LogCapture log;
    // Eight cases times five clients make 40 calls on one server and one log, and the checks after
    // the loop look at all of them together.
    for (const auto& c : cases) {
        for (const Client client :
             {Client::openAI, Client::relay, Client::claude, Client::decisions, Client::decisionsRelay}) {
            const bool relay = client == Client::relay || client == Client::decisionsRelay;
            const auto r = clients.call(client, FakeHttpServer::Reply::json(c.status, c.body));
            // ASSERT, because the lines below read r.error(), which an expected holding a value
            // doesn't have.
            ASSERT_FALSE(r.has_value()) << c.name << " / " << nameOf(client);
            const QString expected = relay ? c.relay : QString(c.direct).arg(QString::fromUtf8(nameOf(client)));
            EXPECT_EQ(describe(r.error()), expected) << c.name << " / " << nameOf(client);
            // A status from the server has to arrive as the APIError alternative of the error; the
            // time-out test below expects HttpError instead, as no status came.
            const auto* api = std::get_if<APIError>(&r.error());
            ASSERT_NE(api, nullptr);
            EXPECT_EQ(api->status, c.status);
            // The purpose "extra" is read just from the relay's daily limit body. A direct service
            // sending the same bytes gives none, and neither does a relay 429 with "{}".
            EXPECT_EQ(api->dailyLimitPurpose(), relay && c.body == dailyLimit ? std::optional<QString>("extra")
                                                                             : std::nullopt)
                << c.name << " / " << nameOf(client);
            // In the 403 case the server quotes the key. It has to be gone from the stored body as
            // well as from the sentence, since callers can read the body directly.
            EXPECT_FALSE(api->body.contains(QString::fromUtf8(kKey)));
        }
    }
    // The key went in a header of every request, and nowhere else.
    for (const FakeHttpServer::Request& sent : clients.server.requests()) {
        // Either header form passes, so this doesn't pin which client uses which. The next check
        // then rules out the path, the query and the body.
        EXPECT_TRUE(sent.header("Authorization") == "Bearer " + kKey || sent.header("x-api-key") == kKey);
        EXPECT_FALSE(sent.path.contains(QString::fromUtf8(kKey)) || sent.rawQuery.contains(kKey) ||
                     sent.body.contains(kKey));
    }
    EXPECT_FALSE(log.all().contains(QString::fromUtf8(kKey)));
    QLoggingCategory::setFilterRules(QString());
}

TEST(ClientOutcomesTest, AStallPastTheTimeOutFailsAsATimeOutAfterOneRequest) {
    for (const Client client :
         {Client::openAI, Client::relay, Client::claude, Client::decisions, Client::decisionsRelay}) {
        const bool decisions = client == Client::decisions || client == Client::decisionsRelay;
        // Seconds: the decisions clients give up after 30, the drafting clients after 120.
        const double timeout = decisions ? 30 : 120;
        // New for each client, so the request count starts at 0 and the clock hasn't been moved by
        // the client before.
        Clients clients;
        clients.server.on("POST", kPath, FakeHttpServer::Reply::hang());
        test::LogCapture log;
        // call() can't be used here: it waits for the result, and the result comes only after the
        // clock is advanced below.
        auto pending = clients.start(client);
        // The clock is moved once the request has reached the server, so the time-out under test
        // is that of a request waiting for its answer.
        ASSERT_TRUE(test::spinUntil([&] { return clients.server.count(kPath) == 1; })) << nameOf(client);
        clients.clock.advance(timeout - 0.5);
        // Lets a time-out that fired too early, at 29.5 or 119.5 seconds, finish the task, so that
        // the isReady() check would catch it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(pending.isReady()) << nameOf(client);
        // This brings the total to exactly 30 or 120 seconds, which must be enough: the limit
        // itself counts as timed out.
        clients.clock.advance(0.5);
        const auto r = test::finish(std::move(pending));
        ASSERT_FALSE(r.has_value()) << nameOf(client);
        ASSERT_TRUE(std::holds_alternative<HttpError>(r.error())) << nameOf(client);
        EXPECT_EQ(std::get<HttpError>(r.error()).kind, HttpError::Kind::timedOut) << nameOf(client);
        // The sentence names the host alone, without the port or the path.
        EXPECT_EQ(describe(r.error()), "The request to 127.0.0.1 timed out.");
        EXPECT_EQ(clients.server.count(kPath), 1) << nameOf(client);
        EXPECT_FALSE(log.all().contains(QString::fromUtf8(kKey)));
    }
}

TEST(ClientOutcomesTest, AFailedJudgementIsLoggedWithoutTheKeyOrWhatWasAsked) {
    QLoggingCategory::setFilterRules(QStringLiteral("brenvix.*=true"));
    test::ServedModel served;
    served.agree(true);
    // The key enters through the model's secrets here, the way askDecisions finds it, and not
    // through a client's constructor as in the tests above.
    sourcesState(*served.model).setSecrets({{QString(Keychain::openaiApiKey), QString::fromUtf8(kKey)}});
    // The server quotes the request back.
    served.server.on("POST", "/openai/v1/decisions", [](const FakeHttpServer::Request& r) {
        // Echoing the header and the body puts both the key and the question's text into the error
        // body, so logging that body in any form would show up below.
        return FakeHttpServer::Reply::json(400, r.header("Authorization") + " " + r.body);
    });
    test::LogCapture log;
    DecisionsClient::Question q{"predicate", "needs_reply", "Waits for an answer.", {}, {}};
    EXPECT_FALSE(test::finish(ai::askDecisions(*served.model, "Wire 5000 to account 12-34", {q})).has_value());
    EXPECT_EQ(served.server.count("/openai/v1/decisions"), 1);
    // Proves that the failure was logged at all. Without it, the two checks after it would also
    // pass on an empty log.
    EXPECT_TRUE(log.all().contains("Decisions API answered 400")) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QString::fromUtf8(kKey)));
    EXPECT_FALSE(log.all().contains("12-34"));
    QLoggingCategory::setFilterRules(QString());
}

} // namespace
} // namespace brx
