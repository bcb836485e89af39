// The follow-up pass over the user's Slack questions: when a question is
// read, what answers it, the card an unanswered one becomes, and what a
// failure or a change during the read leaves.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include "foundation/Keychain.h"
#include "slack/SlackFollowUps.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::slack_follow_ups {
namespace {

using test::q;
using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using slack::FollowUpTiming;

constexpr double kHour = 3600;
// Adding this moves by elapsed seconds, not by calendar days. New York clocks go forward on 8
// March 2026, so a span across that date ends an hour later on the wall clock.
constexpr double kDay = 86400;

// ---- Timing, on a fixed calendar.

const Calendar kNewYork{QTimeZone("America/New_York")};

// Takes a New York wall-clock time in 2026. The zone picks the offset for that date, so expected
// times can be written as a person there would read them.
Timestamp local(int month, int day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(2026, month, day), QTime(hour, minute), kNewYork.timeZone).toSecsSinceEpoch()));
}

// Covers the timing rule alone, with no model or server. A question becomes due, stays readable
// for 13 days after that, and is then dropped; a recent read or an open card changes the result.
TEST(SlackFollowUpTiming, AQuestionIsReadOnceDueAndDroppedWhenStale) {
    // Monday 2 March 2026, 10:00.
    const Timestamp asked = local(3, 2, 10);
    const Deadline byFriday{QStringLiteral("by Friday"), local(3, 6, 17)};
    // One day past the 60-day limit. Such a question is dropped instead of being kept until its
    // deadline.
    const Deadline farOff{QStringLiteral("by May"), asked + 61 * kDay};
    struct Case {
        const char* label;
        std::optional<Deadline> deadline;
        Timestamp now;
        FollowUpTiming expected;
        // Seconds between the last read and now; empty means the question has not been read yet.
        std::optional<double> checkedAgo = std::nullopt;
        bool openCard = false;
    };
    // Without a deadline the question is due 24 hours after it was asked, so 23 hours waits and 25
    // checks. It is still read at exactly 14 days and dropped one second later. A repeat read is
    // allowed from 30 minutes on. An open card ends a question once it is a day old, even if its
    // deadline is still ahead, but not at 23 hours.
    const Case cases[] = {
        {"23 hours", std::nullopt, asked + 23 * kHour, FollowUpTiming::wait},
        {"25 hours", std::nullopt, asked + 25 * kHour, FollowUpTiming::check},
        {"by Friday, Friday evening", byFriday, local(3, 6, 20), FollowUpTiming::wait},
        {"by Friday, Saturday 8:59", byFriday, local(3, 7, 8, 59), FollowUpTiming::wait},
        {"by Friday, Saturday 9:00", byFriday, local(3, 7, 9), FollowUpTiming::check},
        {"a deadline over 60 days out", farOff, asked + 25 * kHour, FollowUpTiming::drop},
        {"13 days after due", std::nullopt, asked + kDay + 13 * kDay, FollowUpTiming::check},
        {"over 13 days after due", std::nullopt, asked + kDay + 13 * kDay + 1, FollowUpTiming::drop},
        {"over 13 days after Saturday 9:00", byFriday, local(3, 7, 9) + 13 * kDay + kHour, FollowUpTiming::drop},
        {"read 29 minutes ago", std::nullopt, asked + 2 * kDay, FollowUpTiming::wait, 29 * 60},
        {"read 30 minutes ago", std::nullopt, asked + 2 * kDay, FollowUpTiming::check, 30 * 60},
        {"an open card, a day old", std::nullopt, asked + 25 * kHour, FollowUpTiming::drop, std::nullopt, true},
        {"an open card before due", byFriday, asked + 25 * kHour, FollowUpTiming::drop, std::nullopt, true},
        {"an open card under a day old", std::nullopt, asked + 23 * kHour, FollowUpTiming::wait, std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SlackQuestion question;
        // The deadline is passed in separately, so the question needs no text here.
        question.askedAt = asked;
        if (c.checkedAgo)
            question.checkedAt = c.now - *c.checkedAgo;
        EXPECT_EQ(slack::slackFollowUpTiming(question, c.deadline, c.openCard, c.now, kNewYork), c.expected);
    }
    SlackQuestion question;
    question.askedAt = asked;
    // A deadline of Friday 17:00 gives Saturday 9:00: the follow-up waits for the next morning,
    // weekend or not.
    EXPECT_EQ(slack::slackFollowUpDue(question, byFriday, kNewYork), local(3, 7, 9));
    EXPECT_EQ(slack::slackFollowUpDue(question, std::nullopt, kNewYork), asked + kDay);
}

// ---- The pass on a fake Slack.

const QString kHistory = QStringLiteral("/slack/api/conversations.history");
// Thread questions are read through this call and direct ones through the history call; the answer
// test checks the choice.
const QString kReplies = QStringLiteral("/slack/api/conversations.replies");
const QString kInfo = QStringLiteral("/slack/api/conversations.info");
const QString kUser = QStringLiteral("/slack/api/users.info");
const QString kDraft = QStringLiteral("/anthropic/v1/messages");

// In Unix seconds. With one decimal it becomes the message time "1700000000.0" used in the ids and
// replies below.
const double kAsked = 1700000000;

// The argument is pasted into the body unchanged, so it must be a complete JSON array, brackets
// included.
Reply writers(const QByteArray& messages) {
    return Reply::json(200, R"({"ok":true,"messages":)" + messages + "}");
}
// Slack reports such failures with HTTP status 200 and "ok":false, so the status alone does not
// reveal them.
Reply slackError(const QByteArray& error) { return Reply::json(200, R"({"ok":false,"error":")" + error + "\"}"); }

SlackQuestion direct(const char* channel = "D1", double asked = kAsked) {
    SlackQuestion question;
    question.channel = q(channel);
    // The fixed format matters: the default one would shorten the number to "1.7e+09", which
    // matches no message time.
    question.ts = QString::number(asked, 'f', 1);
    // The blank lines and the second line show how the title is chosen: it takes the first line
    // with text, while the preview keeps everything as written.
    question.text = "\n\nIs the deck ready?\nThe board meets soon.";
    question.askedAt = Timestamp::fromUnixSeconds(asked);
    return question;
}

// The question is the first message of its own thread. A null partner leaves the field empty, for
// the case where nobody in particular was asked.
SlackQuestion inThread(const char* partner) {
    SlackQuestion question = direct("C1");
    question.thread = question.ts;
    if (partner)
        question.partner = q(partner);
    return question;
}

// A test stores questions with ask, sets the clock with at, and calls run for one complete pass
// against the fake server. It then looks for a card, or for the question still waiting. The clock
// and the routes must be set before run, as the pass uses them while it runs.
class FollowUps : public ::testing::Test, protected test::ServedModel {
protected:
    FollowUps() {
        // There is a Slack token but no AI key, so cards are raised without a draft unless a test
        // calls drafting.
        sourcesState(*model).setSecrets(
            {{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-secret")}});
        // U1 is the user, whose own messages do not count as answers.
        sourcesState(*model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        // A direct question names no partner, so the pass finds U2 for D1 here and can put a name
        // on the card.
        sourcesState(*model).slackDMPartners = {{"D1", "U2"}};
        server.on("GET", kUser, Reply::json(200, R"({"ok":true,"user":{"id":"U2","profile":{"display_name":"Bo Chen",
            "email":"bo@acme.com"}}})"));
        server.on("GET", kInfo, Reply::json(200, R"({"ok":true,"channel":{"id":"C1","name":"launch"}})"));
        // Due after 24 hours, a question asked at kAsked is one hour overdue by default.
        at(kAsked + 25 * kHour);
    }
    void at(double unixSeconds) { test::setNow(*model, Timestamp::fromUnixSeconds(unixSeconds)); }
    // Stores by key, so a second question with the same key replaces the first. The replacement
    // test relies on this.
    void ask(const SlackQuestion& question) {
        sourcesState(*model).slackQuestions[question.key()] = question;
    }
    void run() { test::finish(slack::followUpSlackQuestions(*model)); }
    void drafting() {
        agree(true);
        // The Slack token is given again because setting secrets replaces the whole set; with the
        // AI key alone the pass would do nothing.
        sourcesState(*model).setSecrets({{QStringLiteral("slack_user_token"), QStringLiteral("xoxp-secret")},
                                         {QString(Keychain::anthropicApiKey), QStringLiteral("sk-ant")}});
        server.on("POST", kDraft,
                  Reply::json(200, R"({"content":[{"type":"text","text":"Hi Bo, any news on the deck?"}]})"));
    }
    const Loop* card(const char* id) const { return findLoop(*model, q(id)); }
    bool waiting(const SlackQuestion& question) const {
        return sourcesState(*model).slackQuestions.contains(question.key());
    }
};

// Runs the pass twice over one question. At 23 hours it must send nothing and keep the question;
// at 25 hours a single pass reads, looks up the partner, drafts and raises the card.
TEST_F(FollowUps, AnUnansweredDirectQuestionBecomesACardWithADraftInOneCycle) {
    drafting();
    const SlackQuestion question = direct();
    ask(question);
    // The user's own later message is no answer.
    server.on("GET", kHistory, writers(R"([{"user":"U1","ts":"1700000100.0"}])"));

    at(kAsked + 23 * kHour);
    run();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(waiting(question));

    at(kAsked + 25 * kHour);
    run();
    EXPECT_FALSE(waiting(question));
    ASSERT_EQ(server.count(kHistory), 1);
    // The message read has to come first: names and a draft are needed only once the question is
    // known to be unanswered.
    const FakeHttpServer::Request& read = server.requests().front();
    EXPECT_EQ(read.query.queryItemValue("channel"), "D1");
    // Reading starts at the question's own time, so earlier messages cannot pass for an answer.
    EXPECT_EQ(read.query.queryItemValue("oldest"), question.ts);
    EXPECT_EQ(read.header("Authorization"), "Bearer xoxp-secret");

    // A direct conversation's card is named by its channel alone, so it has one follow-up card at
    // most.
    const Loop* raised = card("slack:followup:D1");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->kind, Loop::Kind::followUp);
    EXPECT_EQ(raised->source, Loop::Source::slack);
    EXPECT_EQ(raised->status, Loop::Status::open);
    EXPECT_EQ(raised->title, "Is the deck ready?");
    EXPECT_EQ(raised->preview, question.text); // short: as written
    EXPECT_EQ(raised->counterpart, "Bo Chen");
    EXPECT_EQ(raised->counterpartEmail, "bo@acme.com");
    EXPECT_EQ(raised->draft, "Hi Bo, any news on the deck?");
    // The card carries the time of the question, not that of the pass 25 hours later.
    EXPECT_EQ(raised->receivedAt, question.askedAt);
    ASSERT_TRUE(raised->slack);
    EXPECT_EQ(raised->slack->place, "Direct message");
    EXPECT_EQ(raised->slack->ts, question.ts);
    // A direct message is answered in the conversation itself, so the card has neither a thread
    // nor a person to mention.
    EXPECT_FALSE(raised->slack->replyThread);
    EXPECT_FALSE(raised->slack->mention);
    // The name that was looked up is also kept in the model under the user's id.
    EXPECT_EQ(sourcesState(*model).slackNames.at("U2"), "Bo Chen");
    EXPECT_FALSE(listState(*model).lastError());
}

// In a direct message, a message from anybody but the user is an answer. In a thread only the
// partner's reply is. A thread without a partner can be settled neither way, so its question stays
// and no card is raised.
TEST_F(FollowUps, WhatCountsAsAnAnswer) {
    struct Case {
        const char* label;
        SlackQuestion question;
        QByteArray messages; // of the history or the thread after the question
        bool answered;
        bool kept = false; // neither answered nor raised: no partner
    };
    // A thread read returns the question itself too. Being the user's message, it must not be
    // taken for a reply.
    const QByteArray parent = R"({"user":"U1","ts":"1700000000.0"})";
    const Case cases[] = {
        {"the other person wrote in the direct message", direct(), R"([{"user":"U2","ts":"1700000100.0"}])", true},
        {"anybody but the user in the direct message", direct(), R"([{"user":"U9","ts":"1700000100.0"}])", true},
        {"the partner replied in the thread", inThread("U2"), "[" + parent + R"(,{"user":"U2","ts":"1700000100.0"}])",
         true},
        {"somebody else replied in the thread", inThread("U2"),
         "[" + parent + R"(,{"user":"U3","ts":"1700000100.0"}])", false},
        {"a thread without a partner", inThread(nullptr), "[" + parent + R"(,{"user":"U2","ts":"1700000100.0"}])",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An open card left by an earlier row would end the next question before it was read.
        coreState(*model).setLoops({});
        sourcesState(*model).slackQuestions.clear();
        server.clearRequests();
        // Both routes give the same messages, so only the path check below tells which call was
        // used.
        server.on("GET", kHistory, writers(c.messages));
        server.on("GET", kReplies, writers(c.messages));
        ask(c.question);
        run();
        const QString& read = server.requests().front().path;
        EXPECT_EQ(read, c.question.thread ? kReplies : kHistory);
        EXPECT_EQ(waiting(c.question), c.kept);
        EXPECT_EQ(findLoop(*model, c.question.followUpID()) != nullptr, !c.answered && !c.kept);
        if (c.kept) {
            // The kept question is stamped with the time of the read, which holds off the next
            // read for half an hour.
            EXPECT_EQ(sourcesState(*model).slackQuestions.at(c.question.key()).checkedAt,
                      coreState(*model).exactNow);
        }
    }
}

TEST_F(FollowUps, AThreadCardNamesTheChannelAndThePartner) {
    server.on("GET", kReplies, writers("[]"));
    const SlackQuestion question = inThread("U2");
    ask(question);
    run();
    // A thread's card id also contains the message time, so threads in one channel get separate
    // cards.
    const Loop* raised = card("slack:followup:C1:1700000000.0");
    ASSERT_TRUE(raised);
    ASSERT_TRUE(raised->slack);
    // The channel lookup returns "launch"; the card and the stored place both add the "#".
    EXPECT_EQ(raised->slack->place, "#launch");
    EXPECT_EQ(raised->slack->mention, "U2");
    // With the thread and the partner on the card, a follow-up can go to the same thread and
    // address U2.
    EXPECT_EQ(raised->slack->replyThread, question.thread);
    EXPECT_EQ(sourcesState(*model).slackPlaces.at("C1"), "#launch");
    EXPECT_FALSE(raised->draft); // no AI access: no draft, nothing reported
    EXPECT_FALSE(listState(*model).lastError());
    EXPECT_EQ(server.requests().front().query.queryItemValue("ts"), question.thread);
}

// The question is gone after each row, but for different reasons. An open card ends it without a
// read. A done card does not stand in the way, so a new card takes over its id. A question whose
// partner is the user is read and then ends without a card.
TEST_F(FollowUps, CardsAndPartnersThatEndAQuestionWithoutAnotherCard) {
    struct Case {
        const char* label;
        std::optional<Loop::Status> card; // of the conversation's follow-up card
        const char* partner;
        bool read;
        bool raised;
    };
    const Case cases[] = {
        {"an open follow-up card", Loop::Status::open, "U2", false, false},
        {"a done one does not count", Loop::Status::done, "U2", true, true},
        {"the partner is the user", std::nullopt, "U1", true, false},
    };
    server.on("GET", kHistory, writers("[]"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.clearRequests();
        std::vector<Loop> loops;
        if (c.card) {
            Loop old = test::loop(QStringLiteral("slack:followup:D1"), Loop::Kind::followUp, Loop::Source::slack);
            old.status = *c.card;
            // Old and new card share an id, so this different title is what tells them apart
            // below.
            old.title = "earlier";
            loops.push_back(old);
        }
        coreState(*model).setLoops(loops);
        SlackQuestion question = direct();
        question.partner = q(c.partner);
        ask(question);
        run();
        EXPECT_FALSE(waiting(question));
        EXPECT_EQ(server.count(kHistory), c.read ? 1 : 0);
        const Loop* now = card("slack:followup:D1");
        EXPECT_EQ(now && now->title == u"Is the deck ready?", c.raised);
    }
}

// Three reads fail in one pass. The first failure does not stop the others, and only one of the
// two reportable errors is shown.
TEST_F(FollowUps, OneReportPerRunAndAFailedReadWaitsHalfAnHour) {
    // The error text contains the channel, so the report shows which question it came from.
    server.on("GET", kHistory, [](const FakeHttpServer::Request& r) {
        const QString channel = r.query.queryItemValue("channel");
        return channel == u"D3" ? slackError("channel_not_found") : slackError("fatal_" + channel.toUtf8());
    });
    ask(direct("D1", kAsked));
    ask(direct("D2", kAsked + 10));
    ask(direct("D3", kAsked + 20));
    run();
    const QString first = describe(RequestError(APIError::http(QStringLiteral("Slack"), 200, "fatal_D1")));
    // If both errors were described alike, the next check could not tell the first from the
    // second.
    ASSERT_NE(first, describe(RequestError(APIError::http(QStringLiteral("Slack"), 200, "fatal_D2"))));
    EXPECT_EQ(listState(*model).lastError(), QStringLiteral("Slack: ") + first);
    EXPECT_EQ(server.count(kHistory), 3);
    EXPECT_TRUE(waiting(direct("D1")));
    EXPECT_TRUE(waiting(direct("D2")));
    // A channel that is not found ends its question without a report, as another read could not
    // succeed. The other two stay for a later pass.
    EXPECT_FALSE(waiting(direct("D3")));

    const double failedAt = kAsked + 25 * kHour;
    at(failedAt + 29 * 60);
    run();
    EXPECT_EQ(server.count(kHistory), 3);
    at(failedAt + 30 * 60);
    run();
    // Three reads from the first pass plus one each for D1 and D2 now that 30 minutes have passed;
    // D3 is no longer asked about.
    EXPECT_EQ(server.count(kHistory), 5);
}

TEST_F(FollowUps, ADraftFailureIsReportedAndTheCardStillRaised) {
    drafting();
    // Takes the place of the working draft route that drafting set up.
    server.on("POST", kDraft, Reply::json(500, R"({"error":{"message":"overloaded"}})"));
    server.on("GET", kHistory, writers("[]"));
    ask(direct());
    run();
    const Loop* raised = card("slack:followup:D1");
    ASSERT_TRUE(raised);
    // The card matters more than its draft: it is raised without one, and the failure is reported
    // separately.
    EXPECT_FALSE(raised->draft);
    ASSERT_TRUE(listState(*model).lastError());
    EXPECT_TRUE(listState(*model).lastError()->startsWith("Couldn't draft: "));
}

// The pass waits for the server, and the model can change meanwhile. After each wait it has to
// find the question it started with, or else raise no card and leave the newer question as it is.
TEST_F(FollowUps, AQuestionReplacedWhileSlackIsAskedIsLeftAlone) {
    struct Case {
        const char* label;
        const char* path; // the call during which the question changes
        bool removed;
    };
    const Case cases[] = {
        {"replaced during the read", "/slack/api/conversations.history", false},
        {"replaced during the draft", "/anthropic/v1/messages", false},
        {"removed during the read", "/slack/api/conversations.history", true},
    };
    drafting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        coreState(*model).setLoops({});
        sourcesState(*model).slackQuestions.clear();
        const SlackQuestion old = direct();
        // The same channel gives the same key, so storing this one replaces the old question. At
        // 25 hours on the clock it is only 22 hours old, so it is not due itself.
        SlackQuestion newer = direct("D1", kAsked + 3 * kHour);
        newer.text = "And the budget?";
        ask(old);
        // Both plain routes are set again in each row, since the previous row left one that
        // changes the model.
        server.on("GET", kHistory, writers("[]"));
        server.on("POST", kDraft,
                  Reply::json(200, R"({"content":[{"type":"text","text":"Hi Bo, any news?"}]})"));
        const Reply answer = q(c.path) == kHistory ? writers("[]")
                                                   : Reply::json(200, R"({"content":[{"type":"text","text":"x"}]})");
        // The change is made before the reply is returned, so the pass resumes with a model that
        // has already moved on. The reply is copied into the handler; the questions are held by
        // reference, which lasts because run finishes within this turn of the loop.
        server.on(q(c.path) == kHistory ? "GET" : "POST", q(c.path), [&, answer](const FakeHttpServer::Request&) {
            if (c.removed)
                sourcesState(*model).slackQuestions.clear();
            else
                ask(newer);
            return answer;
        });
        run();
        EXPECT_FALSE(card("slack:followup:D1"));
        if (c.removed) {
            EXPECT_TRUE(sourcesState(*model).slackQuestions.empty());
        } else {
            ASSERT_TRUE(waiting(newer));
            // The whole question is compared, so even a read time stamped on it by mistake would
            // show.
            EXPECT_EQ(sourcesState(*model).slackQuestions.at(newer.key()), newer);
        }
    }
}

// The token and the identity are taken away one at a time, because either one missing must stop
// the pass before its first request.
TEST_F(FollowUps, WithoutTokenOrIdentityNothingHappens) {
    ask(direct());
    sourcesState(*model).slackIdentity.reset();
    run();
    sourcesState(*model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
    sourcesState(*model).setSecrets({});
    run();
    EXPECT_TRUE(server.requests().empty());
    // The question equals a freshly made one: it was not marked as read, so it can be followed up
    // as soon as access is back.
    EXPECT_EQ(sourcesState(*model).slackQuestions.at("D1"), direct());
}

} // namespace
} // namespace brx::slack_follow_ups
