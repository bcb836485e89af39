// The sorting against the fake decisions server: each kind of answer and
// failure gives its judgment, its callbacks and a failure only where the
// message must stay unjudged; with the model's own callbacks, failing
// messages and empty answers pause AI sorting.

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "model/records/Meeting.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "tests/triage/TriageMail.h"
#include "triage/ThreadCards.h"
#include "triage/Triage.h"
#include "triage/TriageEngine.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using triagetest::kMe;
using triagetest::mailAt;

// The path is shared by the registered reply, the engine's address and the request count, so the
// three cannot drift apart.
const QString kDecisionsPath = QStringLiteral("/decisions");

// A sorting engine on the fake server that writes down its callbacks.
struct JudgeBench {
    FakeHttpServer server;
    // Declared before http, which is built from it. Members are initialised in the order they are
    // declared.
    test::FakeClock clock;
    HttpClient http{clock};
    // Callbacks are logged in the order they run, so a test can check the sequence as well as the
    // set.
    QStringList calls;
    // Holds the last error passed to unavailable, for tests that look at the kind of outage.
    std::optional<RequestError> outage;
    // The answer the failed callback gives. True means sorting is now paused, so the message is
    // judged by the rules; false lets the failure reach the caller.
    bool failedPauses = false;

    // Builds an engine whose callbacks write into this bench. They capture this, so the bench must
    // outlive the engine and any sort still running. The service name matters: "Brenvix" and
    // "Decisions API" lead to different handling of the same HTTP status.
    Triage triage(const QString& service) {
        Triage t;
        t.decisions = DecisionsClient{QStringLiteral("key"), QStringLiteral("m"), server.url(kDecisionsPath), service};
        t.brenvixSignedOut = [this] { calls.push_back(QStringLiteral("signed out")); };
        t.unavailable = [this](const RequestError& e) {
            calls.push_back(QStringLiteral("unavailable"));
            outage = e;
        };
        t.answered = [this] { calls.push_back(QStringLiteral("answered")); };
        t.failed = [this](const QString& key) {
            calls.push_back(QStringLiteral("failed ") + key);
            return failedPauses;
        };
        return t;
    }
};

const EmailMessage& askingMail() {
    static const EmailMessage m = mailAt("m1", "ana@x.example", 0, "Can you send the deck?");
    return m;
}

// The rules' judgment of the asking mail.
const Judgment kRules{0.7, 0.6, 1, 1, "reply", true, 0.0, std::nullopt, std::nullopt};

TEST(TriageRequest, AnswersAndFailuresOfTheDecisionsAPI) {
    using Reply = FakeHttpServer::Reply;
    // A needs_reply probability decides the basis. With one, the AI's answers are used and absent
    // ones get fixed defaults, such as 0 for direct_ask. Without one, the rules' judgment is the
    // basis and any usable answer replaces its own number: an urgency of 3 alone gives 0.7, 0.6,
    // 3, 1. Numbers are held in range, so 1.7 becomes 1, 1e308 becomes 3 and -3 becomes 0. In the
    // first row 0.9 is scaled by 0.9, which is one minus the suspicious probability of 0.1.
    struct Case {
        const char* name;
        const char* service;
        Reply reply;
        bool failedPauses;
        // Failures differ by whose account is used. With the user's own key, a 400 or an
        // unreadable body is reported as that message's failure, while 401 and 503 count as an
        // outage. With the service, a 400 or 403 falls back to the rules without a callback, and a
        // 401 reports the sign-out before the outage.
        std::optional<Judgment> judgment; // none: the failure reaches the caller
        QStringList calls;
    } cases[] = {
        {"full answers", "Decisions API",
         Reply::json(200, R"({"answers":[
             {"type":"predicate","name":"needs_reply","probability":0.9},
             {"type":"predicate","name":"direct_ask","probability":0.8},
             {"type":"score","name":"urgency","score":2},
             {"type":"score","name":"effort","score":0},
             {"type":"choice","name":"kind","choice":"review"},
             {"type":"predicate","name":"suspicious","probability":0.1},
             {"type":"predicate","name":"bulk_mail","probability":0},
             {"type":"choice","name":"report","choice":"neither"}]})"),
         false, Judgment{0.9 * 0.9, 0.8, 2, 0, "review", std::nullopt, 0.0, std::nullopt, std::nullopt},
         {"answered"}},
        {"numbers out of bounds", "Decisions API",
         Reply::json(200, R"({"answers":[
             {"type":"predicate","name":"needs_reply","probability":1.7},
             {"type":"score","name":"urgency","score":1e308},
             {"type":"score","name":"effort","score":-3}]})"),
         false, Judgment{1, 0, 3, 0, "reply", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {"answered"}},
        {"no needs_reply answer", "Decisions API",
         Reply::json(200, R"({"answers":[{"type":"score","name":"urgency","score":3}]})"), false,
         Judgment{0.7, 0.6, 3, 1, "reply", true, 0.0, std::nullopt, std::nullopt}, {"answered"}},
        {"needs_reply without a probability", "Decisions API",
         Reply::json(200, R"({"answers":[{"type":"predicate","name":"needs_reply"},
                                         {"type":"predicate","name":"direct_ask","probability":0.1}]})"),
         false, Judgment{0.7, 0.1, 1, 1, "reply", true, 0.0, std::nullopt, std::nullopt}, {"answered"}},
        {"all refused", "Decisions API",
         Reply::json(200, R"({"answers":[{"type":"refusal","name":"needs_reply"},{"type":"refusal","name":"kind"}]})"),
         false, kRules, {"answered"}},
        {"empty answers", "Brenvix", Reply::json(200, R"({"answers":[]})"), false, kRules, {"unavailable"}},
        {"own key refused", "Decisions API", Reply::json(400, "{}"), false, std::nullopt, {"failed gmail:m1"}},
        {"own key refused, sorting paused", "Decisions API", Reply::json(400, "{}"), true, kRules,
         {"failed gmail:m1"}},
        {"unreadable answer", "Decisions API", Reply::json(200, "{}"), false, std::nullopt, {"failed gmail:m1"}},
        {"own key signed out", "Decisions API", Reply::json(401, "{}"), false, kRules, {"unavailable"}},
        {"own key server error", "Decisions API", Reply::json(503, "{}"), false, kRules, {"unavailable"}},
        {"service signed out", "Brenvix", Reply::json(401, "{}"), false, kRules, {"signed out", "unavailable"}},
        {"service forbids", "Brenvix", Reply::json(403, "{}"), false, kRules, {}},
        {"service refuses", "Brenvix", Reply::json(400, "{}"), false, kRules, {}},
        {"service daily limit", "Brenvix", Reply::json(429, R"({"error":"daily_limit"})"), false, kRules,
         {"unavailable"}},
        {"service error", "Brenvix", Reply::json(500, "{}"), false, kRules, {"unavailable"}},
        {"connection closed", "Brenvix", Reply::close(), false, kRules, {"unavailable"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new server and an empty log, so request counts and callbacks belong to
        // this case alone.
        JudgeBench bench;
        bench.failedPauses = c.failedPauses;
        bench.server.on("POST", kDecisionsPath, c.reply);
        const Triage triage = bench.triage(QString::fromUtf8(c.service));
        const auto result =
            test::finish(triage.sortEmail(bench.http, askingMail(), {askingMail()}, kMe, {}, QStringLiteral("Sam")));
        EXPECT_EQ(bench.calls, c.calls) << c.name;
        // Stops the test on a mismatch, since the checks below read the result and would have
        // nothing to read.
        ASSERT_EQ(result.has_value(), c.judgment.has_value()) << c.name;
        if (c.judgment) {
            // Compared on its own first, so a failure shows which number was wrong before the
            // whole judgment is compared.
            EXPECT_EQ(result->needsReply, c.judgment->needsReply) << c.name;
            EXPECT_EQ(*result, *c.judgment) << c.name;
            // JSON has no infinity or NaN, so a judgment that cannot be encoded would point to a
            // number that slipped past the bounds.
            EXPECT_TRUE(encodeJson(*result).has_value()) << c.name;
        }
        // One request per message (Qt itself sends again once over a
        // connection the server closed).
        if (c.reply.behaviour == Reply::Behaviour::answer) {
            EXPECT_EQ(bench.server.count(kDecisionsPath), 1) << c.name;
        }
    }
}

TEST(TriageRequest, TheRequestCarriesThePromptAndTheQuestions) {
    JudgeBench bench;
    bench.server.on("POST", kDecisionsPath, FakeHttpServer::Reply::json(200, R"({"answers":[]})"));
    Triage triage = bench.triage("Brenvix");
    triage.about = QStringLiteral("I run sales.");
    test::finish(triage.sortEmail(bench.http, askingMail(), {askingMail()}, kMe, {}, "Sam"));
    triage.todoMode = true;
    test::finish(triage.sortEmail(bench.http, askingMail(), {askingMail()}, kMe, {}, "Sam"));
    ASSERT_EQ(bench.server.requests().size(), 2u);
    const QJsonObject plain = bench.server.requests()[0].json();
    // The expected prompt is built by emailPrompt from the same arguments. This checks that the
    // request carries that prompt, including the user's text about themselves, and not how the
    // prompt is worded.
    EXPECT_EQ(plain["input"].toString(),
              Triage::emailPrompt(askingMail(), {askingMail()}, kMe, {}, "Sam", QStringLiteral("I run sales.")));
    const QJsonArray questions = plain["questions"].toArray();
    ASSERT_EQ(questions.size(), 8);
    QStringList names;
    for (const QJsonValue& v : questions)
        names.push_back(v.toObject()["name"].toString());
    EXPECT_EQ(names, (QStringList{"needs_reply", "direct_ask", "urgency", "effort", "kind", "suspicious", "bulk_mail",
                                  "report"}));
    // Four levels fit an urgency score from 0 to 3, the range the answers are held to.
    EXPECT_EQ(questions[2].toObject()["levels"].toArray().size(), 4);
    // needs_reply is a yes-or-no question, so it must carry neither levels nor choices.
    EXPECT_FALSE(questions[0].toObject().contains("levels") || questions[0].toObject().contains("choices"));
    const QJsonArray withTodo = bench.server.requests()[1].json()["questions"].toArray();
    ASSERT_EQ(withTodo.size(), 9);
    // The extra question goes last, so the first eight keep their places in both modes.
    EXPECT_EQ(withTodo[8].toObject()["name"].toString(), "todo_for_user");

    // The empty answer counts as the AI being out, in the sorting's words.
    ASSERT_TRUE(bench.outage.has_value());
    EXPECT_EQ(describe(*bench.outage), Triage::SortingDown::description());
}

TEST(TriageRequest, NoClientMeansRulesAndNoCallbackAndATimeOutIsAnOutage) {
    JudgeBench bench;
    Triage rulesOnly = bench.triage("Brenvix");
    // Without a client the engine makes no request and runs no callback, so having no AI set up is
    // never reported as an outage.
    rulesOnly.decisions.reset();
    const EmailMessage offer = mailAt("m2", "ana@x.example", 0, "Notes attached. Any questions? Just ask.");
    const auto judged = test::finish(rulesOnly.sortEmail(bench.http, offer, {offer}, kMe, {}, "Sam"));
    ASSERT_TRUE(judged.has_value());
    EXPECT_DOUBLE_EQ(judged->needsReply, 0.2); // the courtesy offer caps even the rules
    EXPECT_TRUE(bench.calls.isEmpty());
    EXPECT_EQ(bench.server.requests().size(), 0u);

    bench.server.on("POST", kDecisionsPath, FakeHttpServer::Reply::hang());
    auto pending = bench.triage("Decisions API").sortEmail(bench.http, askingMail(), {askingMail()}, kMe, {}, "Sam");
    // Waits until the server has the request before moving the clock. Moving it sooner could pass
    // the deadline before the request had started.
    ASSERT_TRUE(test::spinUntil([&] { return bench.server.count(kDecisionsPath) == 1; }));
    // Thirty seconds on the fake clock are enough to trigger the time-out without any real
    // waiting.
    bench.clock.advance(30);
    const auto late = test::finish(std::move(pending));
    ASSERT_TRUE(late.has_value());
    EXPECT_EQ(*late, kRules);
    // A time-out counts as an outage even with the user's own key. It is not blamed on the
    // message, so failed is not called.
    EXPECT_EQ(bench.calls, QStringList{"unavailable"});
    // Confirms that the error is an HttpError before std::get, which throws if the variant holds
    // another type.
    ASSERT_TRUE(bench.outage && std::holds_alternative<HttpError>(*bench.outage));
    EXPECT_EQ(std::get<HttpError>(*bench.outage).kind, HttpError::Kind::timedOut);
}

// Runs the two other uses of the engine over the same endpoint. A Slack message is judged like a
// mail, while userOwnsStep asks one question and returns a bare probability. They treat failures
// differently, which the second half shows.
TEST(TriageRequest, SlackMessagesAndNextSteps) {
    JudgeBench bench;
    // One reply serves both calls: each reads the answer it asked for by name and ignores the
    // other.
    bench.server.on("POST", kDecisionsPath,
                    FakeHttpServer::Reply::json(
                        200, R"({"answers":[{"type":"predicate","name":"needs_reply","probability":0.8},
                                           {"type":"predicate","name":"user_owns_step","probability":0.75}]})"));
    const Triage triage = bench.triage("Decisions API");
    const auto slack = test::finish(triage.sortSlack(bench.http, "Are we on?", "Ana", "#general", "Sam"));
    ASSERT_TRUE(slack.has_value());
    // Only needs_reply was answered, so the rest are defaults: 0 for direct_ask and urgency, 1 for
    // effort, and "reply" as the kind.
    EXPECT_EQ(*slack, (Judgment{0.8, 0, 0, 1, "reply", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_TRUE(bench.server.requests().back().json()["input"].toString().contains("Latest message, on Slack (#general):"));

    Meeting meeting;
    meeting.title = QStringLiteral("Pipeline review");
    const GranolaNotes::FoundPromise step{"Sam", "Send the forecast", std::nullopt, std::nullopt};
    // The probability is returned as it came, with no threshold applied, so the caller has to
    // decide what 0.75 means.
    EXPECT_EQ(test::finish(triage.userOwnsStep(bench.http, step, meeting, kMe, "Sam")), 0.75);
    const QJsonArray asked = bench.server.requests().back().json()["questions"].toArray();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].toObject()["name"].toString(), "user_owns_step");
    EXPECT_EQ(bench.calls, (QStringList{"answered", "answered"}));

    // A refused step is no answer and not counted as one; a failure never
    // reaches the caller.
    bench.calls.clear();
    bench.server.on("POST", kDecisionsPath,
                    FakeHttpServer::Reply::json(200, R"({"answers":[{"type":"refusal","name":"user_owns_step"}]})"));
    EXPECT_EQ(test::finish(triage.userOwnsStep(bench.http, step, meeting, kMe, "Sam")), std::nullopt);
    bench.server.on("POST", kDecisionsPath, FakeHttpServer::Reply::json(400, "{}"));
    // The same 400 that fails a message is kept quiet here: no value, and no failed callback that
    // could add to the count towards a pause.
    EXPECT_EQ(test::finish(triage.userOwnsStep(bench.http, step, meeting, kMe, "Sam")), std::nullopt);
    EXPECT_TRUE(bench.calls.isEmpty());
    // Sorting a Slack message under the same reply does pass the failure on. Its key is made of
    // the channel, sender and text, as this call passes no message id.
    const auto refused = test::finish(triage.sortSlack(bench.http, "Are we on?", "Ana", "#general", "Sam"));
    EXPECT_FALSE(refused.has_value());
    EXPECT_EQ(bench.calls, QStringList{"failed slack:#general:Ana:Are we on?"});
    const Triage service = bench.triage("Brenvix");
    bench.server.on("POST", kDecisionsPath, FakeHttpServer::Reply::json(401, "{}"));
    bench.calls.clear();
    EXPECT_EQ(test::finish(service.userOwnsStep(bench.http, step, meeting, kMe, "Sam")), std::nullopt);
    // An outage is still reported from a next-step question, because a sign-out concerns the whole
    // service and not this one step.
    EXPECT_EQ(bench.calls, (QStringList{"signed out", "unavailable"}));
}

// The model's own sorting engine under the user's key.
struct SortingModel : test::ServedModel {
    SortingModel() {
        agree(true);
        // With an OpenAI key stored, the model's engine sends its requests to kOwnKeyPath, where
        // these tests register their replies.
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
    }
    // Sorts one asking mail under the given id. The engine is made anew on every call, so a pause
    // or failure count seen across calls must be kept by the model and not by the engine.
    std::expected<Judgment, RequestError> sort(const char* id) {
        const EmailMessage m = mailAt(id, "ana@x.example", 0, "Can you send the deck?");
        const Triage triage = ai::makeTriage(*model);
        return test::finish(triage.sortEmail(http, m, {m}, kMe, {}, QStringLiteral("Sam")));
    }
};

const QString kOwnKeyPath = QStringLiteral("/openai/v1/decisions");

// The first two failures reach the caller and leave their messages unjudged. The third one starts
// the pause, so that message gets the rules' judgment instead of an error. Each call uses a
// different id because it is failing messages that are counted.
TEST(TriageRequest, TheThirdFailingMessagePausesSortingAndGetsTheRules) {
    SortingModel w;
    w.server.on("POST", kOwnKeyPath, FakeHttpServer::Reply::json(400, R"({"error":"bad input"})"));
    EXPECT_FALSE(w.sort("a").has_value());
    EXPECT_FALSE(w.sort("b").has_value());
    EXPECT_FALSE(ai::modelPaused(*w.model));
    const auto third = w.sort("c");
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(*third, kRules);
    EXPECT_TRUE(ai::modelPaused(*w.model));
    EXPECT_EQ(listState(*w.model).lastError(), Triage::SortingDown::description());

    // While paused no request goes; the rules judge.
    const auto paused = w.sort("d");
    ASSERT_TRUE(paused.has_value());
    EXPECT_EQ(*paused, kRules);
    // Three requests for four messages: the fourth was judged without asking the server.
    EXPECT_EQ(w.server.count(kOwnKeyPath), 3);
}

// Follows one thread with two senders through naming, standing, sorting and the reason line. Ana
// already has a card for the thread, so Bo's mail must get a card of its own and not take over
// hers.
TEST(TriageRequest, ASecondPersonOnAThreadIsNamedReadWithTheThreadAndJudged) {
    SortingModel w;
    Loop anasCard = test::loop(QStringLiteral("gmail:t1"));
    anasCard.counterpartEmail = QStringLiteral("ana@x.example");
    GmailRef ref;
    ref.threadId = QStringLiteral("t1");
    anasCard.gmail = ref;
    // Ana's card has to be in the model before the id is asked for, since it is what makes Bo the
    // second person on the thread.
    coreState(*w.model).setLoops({anasCard});
    w.server.on("POST", kOwnKeyPath,
                FakeHttpServer::Reply::json(200, R"({"answers":[
                    {"type":"predicate","name":"needs_reply","probability":0.9},
                    {"type":"predicate","name":"direct_ask","probability":0.7},
                    {"type":"score","name":"urgency","score":3},
                    {"type":"score","name":"effort","score":0.2}]})"));

    const EmailMessage anas = mailAt("a1", "ana@x.example", 0, "Adding Bo, who runs finance.");
    EmailMessage bos = mailAt("b1", "Bo@y.example", 30, "Can you approve the budget today?");
    bos.from.name = QStringLiteral("Bo Lee");
    const std::vector<EmailMessage> thread{anas, bos};
    EXPECT_EQ(triage::gmailCardID(*w.model, bos), "gmail:t1~bo@y.example");
    // Bo's mail is the newest in the thread and still stands. Once Ana has written again at minute
    // 40, her first mail no longer does.
    EXPECT_TRUE(triage::stillStands(bos, thread, {kMe}));
    EXPECT_FALSE(triage::stillStands(anas, {anas, bos, mailAt("a2", "ana@x.example", 40)}, {kMe}));

    const Triage triage = ai::makeTriage(*w.model);
    const auto judged = test::finish(triage.sortEmail(w.http, bos, thread, kMe, {}, QStringLiteral("Sam")));
    ASSERT_TRUE(judged.has_value());
    // No answer is marked suspicious, so 0.9 stays unscaled. An effort of 0.2 is kept as a
    // fraction and not rounded to a level.
    EXPECT_EQ(*judged, (Judgment{0.9, 0.7, 3, 0.2, "reply", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // Each part of the line comes from one number: 0.7 for the direct ask, urgency 3 for the
    // waiting, and effort 0.2 for "takes a minute". The name is the first name taken from "Bo
    // Lee".
    EXPECT_EQ(Triage::whyLine(*judged, bos, kMe, {}), "Asked you directly · Bo is waiting on this · takes a minute");
    // The thread went with the message, and the AI's health was reported.
    EXPECT_TRUE(w.server.requests().back().json()["input"].toString().contains(
        "Earlier in the thread, oldest first:\n- ana@x.example: Adding Bo, who runs finance."));
    // A good answer records the model's own current time, which is how the rest of the app can
    // tell that the AI is working.
    EXPECT_EQ(syncState(*w.model).modelAnsweredAt, coreState(*w.model).exactNow);
    EXPECT_FALSE(listState(*w.model).lastError().has_value());
}

// An empty answer pauses sorting at once, without waiting for three failures, because it counts as
// the AI being out and not as a problem with one message.
TEST(TriageRequest, AnEmptyAnswerPausesSortingAndAGoodAnswerClearsTheProblem) {
    SortingModel w;
    w.server.on("POST", kOwnKeyPath, FakeHttpServer::Reply::json(200, R"({"answers":[]})"));
    const auto empty = w.sort("a");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, kRules);
    EXPECT_TRUE(ai::modelPaused(*w.model));
    EXPECT_EQ(listState(*w.model).lastError(), Triage::SortingDown::description());

    // Moves the model's time to the very moment the pause ends. That moment is already outside the
    // pause, so the next sort sends a request again.
    coreState(*w.model).exactNow = *syncState(*w.model).modelPausedUntil;
    w.server.on("POST", kOwnKeyPath,
                FakeHttpServer::Reply::json(200, R"({"answers":[{"type":"predicate","name":"needs_reply","probability":0.5}]})"));
    const auto judged = w.sort("b");
    ASSERT_TRUE(judged.has_value());
    EXPECT_EQ(judged->needsReply, 0.5);
    EXPECT_EQ(syncState(*w.model).modelAnsweredAt, coreState(*w.model).exactNow);
    // The good answer also clears the error shown earlier, so the user is not left with a stale
    // warning.
    EXPECT_FALSE(listState(*w.model).lastError().has_value());
}

} // namespace
} // namespace brx
