// Whether a new item is the same task as one already open: which open items
// are asked about, what the AI reads of them, and how its answers, refusals,
// outages and stalls end the search. The decisions model is a fake on
// 127.0.0.1 that records every request.

#include "triage/SameTask.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "tests/support/DecisionsMailWorld.h"
#include "tests/support/ScopedTimeZone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::same_task_test {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@acme.example");
// The fake server answers only POSTs to this path for these tests, so the recorded inputs count
// exactly the questions put to the AI.
const QString kDecisions = QStringLiteral("/openai/v1/decisions");
// 10:00 UTC on Monday 1 March 2027.
const Timestamp kNow = Timestamp::fromUnixSeconds(1803895200);
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// Builds the answers array of a decisions reply, holding one predicate with probability `p`.
// Callers wrap it in an object under "answers" to make a full response body.
QJsonArray sameTask(double p) {
    return QJsonArray{QJsonObject{{"type", "predicate"}, {"name", "same_task"}, {"probability", p}}};
}

// An open item from Dana at `source`, received `ago` seconds before now.
Loop fromDana(const QString& id, Loop::Source source, double ago, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(id, kind, source);
    l.counterpart = QStringLiteral("Dana Reyes");
    l.counterpartEmail = QStringLiteral("dana@acme.example");
    // The id goes into the title, so the text sent to the AI shows which item was asked about,
    // such as "Budget for s1".
    l.title = QStringLiteral("Budget for ") + id;
    l.receivedAt = kNow - ago;
    return l;
}

struct SameTaskTest : ::testing::Test {
    // Day limits depend on the local zone. With UTC, kNow is 10:00 and midnight is 14 hours away,
    // whatever machine runs the test. Declared before `served`, the zone is set before the model
    // is built and restored only after it is gone.
    test::ScopedTimeZone zone{"UTC"};
    std::unique_ptr<test::DecisionsMailWorld> served;
    // The replies to the decisions requests in order; the last one repeats.
    std::vector<std::function<Reply()>> replies;
    // One entry for each request received, in order. Its size serves both as the number of
    // questions asked and as the index into `replies`.
    std::vector<QString> inputs;

    SameTaskTest() { fresh(); }

    // A new model in to-do mode, nothing asked yet: a pause that one case's
    // outage starts never reaches the next.
    void fresh() {
        // Emptying this also rewinds `replies` to its first entry, since the handler picks the
        // reply by the number of inputs. `replies` itself is kept, so a test may set it before or
        // after calling fresh().
        inputs.clear();
        served = std::make_unique<test::DecisionsMailWorld>(kMe, kNow);
        coreState(*served->model).mutatePrefs([](Preferences& p) { p.todoMode = true; });
        served->server.on("POST", kDecisions, [this](const test::FakeHttpServer::Request& r) {
            // The input is recorded before the index is worked out, so the size is at least 1 here
            // and the first request gets reply 0.
            inputs.push_back(r.json().value("input").toString());
            // With two replies, a third request gives min(3, 2) - 1 = 1, the last reply again.
            // `replies` must hold at least one entry before a request arrives, because 0 - 1 would
            // wrap around and at() would throw.
            const std::size_t i = std::min(inputs.size(), replies.size()) - 1;
            // The reply is built at the moment of the request, so a reply function can also change
            // the model while the question is still open.
            return replies.at(i)();
        });
    }
    AppModel& model() { return *served->model; }
    // Marks the item done by changing a copy of the list and storing the whole list again. An
    // unknown id leaves every status as it was.
    void close(const QString& id) {
        std::vector<Loop> loops = coreState(model()).loops();
        for (Loop& l : loops)
            if (l.id == id)
                l.status = Loop::Status::done;
        coreState(model()).setLoops(loops);
    }

    // The new mail and three open Slack items from Dana, newest first: "s1"
    // an hour old, "s2" two hours, "s3" three hours.
    Loop standUp() {
        // The items are stored out of order on purpose: only a sort by received time gives s1, s2,
        // s3 as the order of asking.
        coreState(model()).setLoops({fromDana(QStringLiteral("s3"), Loop::Source::slack, 3 * kHour),
                                     fromDana(QStringLiteral("s1"), Loop::Source::slack, kHour),
                                     fromDana(QStringLiteral("s2"), Loop::Source::slack, 2 * kHour)});
        Loop mail = fromDana(QStringLiteral("m1"), Loop::Source::gmail, 0);
        // The search asks nothing for an item without a to-do value or with one under half, so the
        // mail needs a value such as 0.8 to get as far as the candidates.
        mail.todo = 0.8;
        return mail;
    }

    // Runs the search to its end and returns the id of the matching open item, or none. A test
    // that must act midway, such as by moving the clock, calls findSameTask itself instead.
    std::optional<QString> find(const Loop& item) {
        return test::finish(people::findSameTask(model(), item));
    }
};

TEST_F(SameTaskTest, TheAnswersDecideWhichCandidateIsTakenAndHowManyAreAsked) {
    struct Case {
        const char* name;
        std::vector<std::function<Reply()>> replies;
        // The exact number of requests. It shows that a yes stops the search early, which the
        // found id alone could not.
        std::size_t asked;
        std::optional<QString> found;
    } cases[] = {
        {"a sure yes on the newest ends the search",
         {[] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.9)}}).toJson()); }}, 1,
         QStringLiteral("s1")},
        {"0.69 for all three is none",
         {[] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.69)}}).toJson()); }}, 3,
         std::nullopt},
        {"no same_task answer, then no probability, then 0.7",
         {[] { return Reply::json(200, R"({"answers":[{"type":"predicate","name":"other","probability":1}]})"); },
          [] { return Reply::json(200, R"({"answers":[{"type":"predicate","name":"same_task"}]})"); },
          [] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.7)}}).toJson()); }},
         3, QStringLiteral("s3")},
        {"a refusal asks the next candidate",
         {[] { return Reply::json(401, "{}"); },
          [] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.95)}}).toJson()); }},
         2, QStringLiteral("s2")},
        {"too many requests, then an outage",
         {[] { return Reply::json(429, "{}"); }, [] { return Reply::json(503, "{}"); },
          [] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.8)}}).toJson()); }},
         3, QStringLiteral("s3")},
    };
    for (Case& c : cases) {
        // Each case needs its own model, because an outage in one case could otherwise pause the
        // questions of the next.
        fresh();
        replies = c.replies;
        const Loop mail = standUp();
        EXPECT_EQ(find(mail), c.found) << c.name;
        EXPECT_EQ(inputs.size(), c.asked) << c.name;
    }
}

TEST_F(SameTaskTest, TheCandidateIsItemOneAndLongTextsAreCut) {
    replies = {[] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.9)}}).toJson()); }};
    Loop mail = standUp();
    // The line break and tab must come out as a single space, or the text would spill over several
    // lines and break the line count below. The 1000 letters push it past the length limit.
    mail.message = QStringLiteral("Line one\n\tline two ") + QString(1000, u'x');
    ASSERT_EQ(find(mail), std::optional(QStringLiteral("s1")));
    // Stops the test here if nothing was sent, since inputs[0] is read next.
    ASSERT_EQ(inputs.size(), 1u);
    const QStringList lines = inputs[0].split(u'\n');
    // Three lines for each item and one empty line between them make seven: the open item in 0 to
    // 2, the new mail in 4 to 6.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Item 1: "))) << lines[0].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Text: Budget for s1"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Item 2: "))) << lines[4].toStdString();
    // The prefix takes 18 characters once its whitespace is collapsed, so 382 of the letters fit
    // within 400. The ellipsis is added after the cut, which makes 401 characters in all.
    const QString text = (QStringLiteral("Line one line two ") + QString(1000, u'x')).left(400);
    EXPECT_EQ(lines[6], QStringLiteral("Text: ") + text + QChar(0x2026));
}

TEST_F(SameTaskTest, AStallPastThirtySecondsCountsAsNoAndTheNextIsAsked) {
    // The first request, about s1, gets no reply at all. The second, about s2, gets a sure yes, so
    // finding s2 proves the search went on.
    replies = {[] { return Reply::hang(); },
               [] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.9)}}).toJson()); }};
    const Loop mail = standUp();
    // The task is kept unfinished so that the clock can be moved while the first question is out.
    // Waiting for it here would block on the hanging reply.
    QCoro::Task<std::optional<QString>> finding = people::findSameTask(model(), mail);
    // The request must have reached the server before the clock moves, so that the 30 seconds pass
    // while it is waiting for its answer.
    ASSERT_TRUE(test::spinUntil([&] { return inputs.size() == 1; }));
    served->world.clock.advance(29.5);
    // Gives a timer that has come due the chance to fire. Without this, the check that no second
    // request was sent at 29.5 seconds would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(inputs.size(), 1u);
    // Brings the total to exactly 30 seconds, at which the wait for s1 ends and s2 is asked.
    served->world.clock.advance(0.5);
    EXPECT_EQ(test::finish(std::move(finding)), std::optional(QStringLiteral("s2")));
    EXPECT_EQ(inputs.size(), 2u);
}

TEST_F(SameTaskTest, ACandidateClosedWhileItsAnswerIsOutIsNotTaken) {
    // The item is closed inside the reply function, after the question was sent and before the yes
    // goes back. The search therefore has to look at the item's status again once the answer is
    // in.
    replies = {[this] {
        close(QStringLiteral("s1"));
        return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.9)}}).toJson());
    }};
    // Only the mail is used from this call. The setLoops below replaces the three Slack items with
    // s1 alone, so no second candidate can take the repeated yes.
    Loop mail = standUp();
    // One candidate only: the other two are a day past the activity window.
    coreState(model()).setLoops({fromDana(QStringLiteral("s1"), Loop::Source::slack, kHour)});
    EXPECT_EQ(find(mail), std::nullopt);
    // The one request shows that s1 was still a candidate when asked and was turned down only
    // afterwards.
    EXPECT_EQ(inputs.size(), 1u);
}

TEST_F(SameTaskTest, NothingIsAskedOutsideToDoModeUnderHalfOrWithoutConsent) {
    // Any question would get a sure yes, so an empty result means that no question was put.
    replies = {[] { return Reply::json(200, QJsonDocument(QJsonObject{{"answers", sameTask(0.9)}}).toJson()); }};
    struct Case {
        const char* name;
        bool todoMode;
        std::optional<double> todo;
        bool agreed;
    } cases[] = {
        {"list mode", false, 0.8, true},
        {"no to-do value", true, std::nullopt, true},
        {"under half", true, 0.4, true},
        {"no consent", true, 0.8, false},
    };
    for (const Case& c : cases) {
        fresh();
        // Replaces the to-do mode that fresh() has just switched on, so it must come after that
        // call.
        coreState(model()).mutatePrefs([&](Preferences& p) { p.todoMode = c.todoMode; });
        served->agree(c.agreed);
        Loop mail = standUp();
        mail.todo = c.todo;
        EXPECT_EQ(find(mail), std::nullopt) << c.name;
        EXPECT_TRUE(inputs.empty()) << c.name;
    }
}

TEST_F(SameTaskTest, OnlyRecentOpenItemsOfOtherSourcesWithTheSamePersonAreCandidates) {
    // 10:00 plus 14 hours. The cases below add to it, so `tomorrow + 9 * kHour` is 09:00 on
    // Tuesday.
    const Timestamp tomorrow = kNow + 14 * kHour; // midnight UTC
    struct Case {
        const char* name;
        // Applied to an item that already qualifies, so a false result comes from the changed
        // fields alone. It is empty for the plain case, and calling an empty function would throw,
        // hence the check in the loop.
        std::function<void(Loop&)> change;
        bool candidate;
    } cases[] = {
        {"a Slack item from Dana", {}, true},
        {"the same source", [](Loop& k) { k.source = Loop::Source::gmail; }, false},
        {"already grouped", [](Loop& k) { k.sameAs = QStringLiteral("x"); }, false},
        {"done", [](Loop& k) { k.status = Loop::Status::done; }, false},
        {"eight days old", [](Loop& k) { k.receivedAt = kNow - 8 * kDay; }, false},
        {"snoozed to tomorrow", [=](Loop& k) { k.snoozedUntil = tomorrow + 9 * kHour; }, false},
        {"snoozed to later today", [](Loop& k) { k.snoozedUntil = kNow + 2 * kHour; }, true},
        {"quiet for four days", [](Loop& k) { k.receivedAt = kNow - 4 * kDay; }, false},
        {"quiet for four days but sure to-do", [](Loop& k) {
             k.receivedAt = kNow - 4 * kDay;
             // The same four days of silence rule an item out in the case above; a to-do value of
             // 1.0 keeps it in.
             k.todo = 1.0;
         }, true},
        {"under half on the to-do scale", [](Loop& k) { k.todo = 0.4; }, false},
        {"a follow-up", [](Loop& k) { k.kind = Loop::Kind::followUp; }, false},
        {"a coding agent's question",
         [](Loop& k) {
             k.source = Loop::Source::claudeCode;
             k.kind = Loop::Kind::question;
         },
         false},
        {"a coding agent's hand-off",
         [](Loop& k) {
             k.source = Loop::Source::claudeCode;
             k.kind = Loop::Kind::handoff;
         },
         true},
        {"a promise due tomorrow",
         [=](Loop& k) {
             k.kind = Loop::Kind::promise;
             PromiseRef p;
             p.dueDate = tomorrow + 10 * kHour;
             k.promise = p;
         },
         false},
        {"a promise due today",
         [](Loop& k) {
             k.kind = Loop::Kind::promise;
             PromiseRef p;
             // Due at 11:00 today. The promise due at 10:00 tomorrow is not a candidate, so the
             // due day decides.
             p.dueDate = kNow + kHour;
             k.promise = p;
         },
         true},
        {"another person", [](Loop& k) {
             k.counterpart = QStringLiteral("Sam Ode");
             k.counterpartEmail = QStringLiteral("sam@acme.example");
         }, false},
        {"the same name in other case and spaces, no address", [](Loop& k) {
             k.counterpart = QStringLiteral("  dana reyes ");
             // Without an address the name must do the matching, and it matches despite letter
             // case and outer spaces.
             k.counterpartEmail.reset();
         }, true},
        {"a preparation before noon tomorrow, quiet for a week",
         [=](Loop& k) {
             k.id = QStringLiteral("prep:weekly");
             k.source = Loop::Source::calendar;
             k.kind = Loop::Kind::promise;
             k.receivedAt = kNow - 6 * kDay;
             PromiseRef p;
             // Due at 11:00 tomorrow. A preparation counts until noon of the next day, where an
             // ordinary promise due tomorrow does not, and six days of silence do not rule it out.
             p.dueDate = tomorrow + 11 * kHour;
             k.promise = p;
         },
         true},
        {"a preparation after noon tomorrow",
         [=](Loop& k) {
             k.id = QStringLiteral("prep:weekly");
             k.source = Loop::Source::calendar;
             k.kind = Loop::Kind::promise;
             PromiseRef p;
             p.dueDate = tomorrow + 13 * kHour;
             k.promise = p;
         },
         false},
    };
    Loop mail = fromDana(QStringLiteral("m1"), Loop::Source::gmail, 0);
    mail.todo = 0.8;
    const std::vector<people::SameTaskPerson> people{
        people::sameTaskPerson(mail.counterpart, mail.counterpartEmail)};
    for (const Case& c : cases) {
        Loop k = fromDana(QStringLiteral("k"), Loop::Source::slack, kHour);
        if (c.change)
            c.change(k);
        // The model holds just this one item, so a result of one or none tells whether it
        // qualified.
        coreState(model()).setLoops({k});
        EXPECT_EQ(people::sameTaskCandidates(model(), mail, people, kNow).size(), c.candidate ? 1u : 0u)
            << c.name;
    }
}

TEST_F(SameTaskTest, OnlyTheThreeNewestCandidatesAreKept) {
    std::vector<Loop> loops;
    // s1 is five hours old and s5 one hour, so the list is stored oldest first. Keeping the first
    // three stored would give s1 to s3 and fail.
    for (int i = 1; i <= 5; ++i)
        loops.push_back(fromDana(QStringLiteral("s%1").arg(i), Loop::Source::slack, (6 - i) * kHour));
    coreState(model()).setLoops(loops);
    Loop mail = fromDana(QStringLiteral("m1"), Loop::Source::gmail, 0);
    const std::vector<Loop> found = people::sameTaskCandidates(
        model(), mail, {people::sameTaskPerson(mail.counterpart, mail.counterpartEmail)}, kNow);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, QStringLiteral("s5"));
    EXPECT_EQ(found[1].id, QStringLiteral("s4"));
    EXPECT_EQ(found[2].id, QStringLiteral("s3"));
}

} // namespace
} // namespace brx::same_task_test
