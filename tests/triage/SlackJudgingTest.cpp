// The judgment of a Slack message against the fake AI: the card it raises,
// the left-out entry, the wait while the AI is paused, and what wins when
// something happens while the AI is asked.

#include "triage/SlackJudging.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Problems.h"
#include "model/records/LeftOut.h"
#include "model/records/PromiseLens.h"
#include "model/records/SlackPendingChange.h"

#include "model/ProblemTexts.h"
#include "state/Preferences.h"
#include "tests/slack/SlackMessageWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::FakeHttpServer;
using test::judgmentAnswer;
using test::slackMessage;
using Reply = FakeHttpServer::Reply;

// Test bodies reach the fixture's own world (model, fake server, clock) through protected
// inheritance. A test builds a judging, sets the fake AI's answer, runs judgeSlackMessage to its
// end and then reads the card or the left-out list. Tables that count requests or change
// preferences build a separate SlackMessageWorld per case instead, so that nothing carries over
// from one row to the next.
class SlackJudgingTest : public ::testing::Test, protected test::SlackMessageWorld {
protected:
    // Builds the input of a judgment with a fixed sender. The address has capitals on purpose: a
    // card keeps them as written, while a left-out entry holds the address in lower case.
    slack::SlackJudging judging(SlackMessageEvent event, QString place = QStringLiteral("Direct message")) {
        slack::SlackJudging m;
        // The text is copied before the event is moved into the judging; the other way round it
        // would be read from a moved-from event.
        m.text = event.text;
        m.event = std::move(event);
        m.name = QStringLiteral("Ana Diaz");
        m.email = QStringLiteral("Ana@Firm.example");
        m.place = std::move(place);
        return m;
    }
    // Judges in the fixture's own world and hands back the final result, so callers can look at
    // the model right after.
    SlackHandling judge(slack::SlackJudging m) { return run(slack::judgeSlackMessage(*model, std::move(m))); }
    // A direct message of `text` from U2, a minute old.
    SlackHandling judgeDirect(const QString& text) {
        return judge(judging(slackMessage("D1", "im", tsAgo(60), text)));
    }
    // The user answered in that conversation just now.
    void userReplied(const SlackMessageEvent& event) {
        // The reply is stored under the key of the event's conversation and dated now, which is
        // later than a message sent a minute ago, so that message counts as answered.
        sourcesState(*model).slackLastReply[slackReplyKey(event)] = tsAgo(0);
    }
};

// The card's id decides which messages share a card. Direct and group messages end the id after
// the channel, so the whole conversation has one card. A channel message adds its own ts, or the
// ts of its thread when it is a reply.
TEST_F(SlackJudgingTest, AMessageRaisesTheCardOfItsConversationOrThread) {
    struct Case {
        const char* what;
        const char* channel;
        const char* type;
        std::optional<QString> thread;
        QString place;
        bool outside;
        QString id;
        QString why;
    };
    // Taken once, because the expected ids below contain this exact string.
    const QString ts = tsAgo(60);
    // The rows share this ending because they get the same answer and the same sender. Only the
    // first name, Ana, appears in it.
    const QString lead = QStringLiteral(" · Ana is waiting on this · takes a minute");
    const Case cases[] = {
        {"a direct message", "D1", "im", std::nullopt, "Direct message", false, "slack:D1:", "Direct message" + lead},
        {"a group message", "G1", "mpim", std::nullopt, "Group message", false, "slack:G1:", "Group message" + lead},
        {"a channel mention", "C1", "channel", std::nullopt, "#ops", false, "slack:C1:" + ts, "Mentioned in #ops" + lead},
        {"a reply in a thread", "C1", "channel", QStringLiteral("1700000000.000100"), "#ops", false,
         "slack:C1:1700000000.000100", "Mentioned in #ops" + lead},
        {"an outside question", "C2", "channel", std::nullopt, "#shared", true, "slack:C2:" + ts,
         "Mentioned in #shared" + lead},
    };
    // The photo is stored under the sender's Slack id, U2, before judging, and is expected on the
    // card afterwards.
    sourcesState(*model).slackPhotos["U2"] = Url(QStringLiteral("https://avatars.example/U2.png"));
    // Probability 0.9, urgency 2.6, effort 0.2. One answer serves the whole table, and since the
    // five expected ids differ, the cards can stay in one model without clearing it.
    judgeWith(judgmentAnswer(0.9, 2.6, 0.2));
    for (const Case& c : cases) {
        SlackMessageEvent event = slackMessage(c.channel, c.type, ts, QStringLiteral("Can you look at the deck?"));
        event.threadTs = c.thread;
        slack::SlackJudging m = judging(event, c.place);
        m.outside = c.outside;
        EXPECT_EQ(judge(m), SlackHandling::done()) << c.what;
        // The local variable hides the method of the same name, so the call needs this->.
        const Loop* card = this->card(c.id);
        // An assertion that ends the test, since the lines below read through the pointer.
        ASSERT_TRUE(card) << c.what;
        EXPECT_EQ(card->source, Loop::Source::slack) << c.what;
        EXPECT_EQ(card->kind, Loop::Kind::reply) << c.what;
        EXPECT_EQ(card->status, Loop::Status::open) << c.what;
        EXPECT_EQ(card->why, c.why) << c.what;
        EXPECT_EQ(card->title, "Can you look at the deck?") << c.what;
        EXPECT_EQ(card->counterpart, "Ana Diaz") << c.what;
        EXPECT_EQ(card->counterpartEmail, "Ana@Firm.example") << c.what;
        EXPECT_EQ(card->draft, "Sure, on it.") << c.what;
        EXPECT_EQ(card->photo, Url(QStringLiteral("https://avatars.example/U2.png"))) << c.what;
        // The card is dated by the message's own ts, read as Unix seconds with a fraction, and not
        // by the moment it was judged.
        EXPECT_EQ(card->receivedAt, Timestamp::fromUnixSeconds(ts.toDouble())) << c.what;
        ASSERT_TRUE(card->slack) << c.what;
        EXPECT_EQ(card->slack->channel, c.channel) << c.what;
        EXPECT_EQ(card->slack->ts, ts) << c.what;
        // Where an answer would go: into the thread the message came from; for a direct message
        // without one, into the conversation itself; otherwise into a new thread under the
        // message, named by its ts.
        EXPECT_EQ(card->slack->replyThread, c.thread ? c.thread : event.isDirect() ? std::nullopt
                                                                                 : std::optional<QString>(ts))
            << c.what;
        EXPECT_EQ(card->slack->place, c.place) << c.what;
        EXPECT_EQ(card->slack->sender, "U2") << c.what;
        // Never false: an inside message carries no flag at all.
        EXPECT_EQ(card->slack->outside, c.outside ? std::optional<bool>(true) : std::nullopt) << c.what;
    }
    // A message that raised a card must not be listed as left out as well.
    EXPECT_TRUE(leftOut().empty());
}

// The usual bar for needs_reply is 0.6 and the bar for a to-do is 0.5; a number equal to its bar
// raises. A brought-in message gets its card even at 0.1, and the to-do number counts only in
// to-do mode.
TEST_F(SlackJudgingTest, TheSendersBarDecidesAndATieRaises) {
    struct Case {
        const char* what;
        double needsReply;
        bool broughtIn;
        bool todoMode;
        // None leaves the to-do number out of the answer.
        std::optional<double> todo;
        bool raised;
    };
    const Case cases[] = {
        {"at the bar", 0.6, false, false, std::nullopt, true},
        {"just below", 0.59, false, false, std::nullopt, false},
        {"below, brought in", 0.1, true, false, std::nullopt, true},
        {"below, a to-do in to-do mode", 0.1, false, true, 0.5, true},
        {"below, too little of a to-do", 0.1, false, true, 0.49, false},
        {"below, a to-do outside to-do mode", 0.1, false, false, 0.9, false},
    };
    for (const Case& c : cases) {
        // A new world per row, so the card, the left-out count and the request count belong to
        // this row alone.
        test::SlackMessageWorld w;
        coreState(*w.model).mutatePrefs([&](Preferences& p) { p.todoMode = c.todoMode; });
        w.judgeWith(judgmentAnswer(c.needsReply, 1, 1, c.todo));
        w.draftWith(QStringLiteral("Sure.\nTo-do: Send Ana the deck"));
        // The message is dated by the clock of w, the world in which it is judged, and not by the
        // fixture's.
        slack::SlackJudging m = judging(slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("the deck")));
        m.broughtIn = c.broughtIn;
        EXPECT_EQ(w.run(slack::judgeSlackMessage(*w.model, m)), SlackHandling::done()) << c.what;
        const Loop* card = w.card(QStringLiteral("slack:D1:"));
        EXPECT_EQ(card != nullptr, c.raised) << c.what;
        // Each row ends in exactly one of two places: a card, or one left-out entry.
        EXPECT_EQ(w.leftOut().size(), c.raised ? 0u : 1u) << c.what;
        if (card && c.todoMode) {
            // The draft brought the to-do line: no request of its own.
            EXPECT_EQ(card->todoTitle, "Send Ana the deck") << c.what;
            EXPECT_EQ(card->draft, "Sure.") << c.what;
            EXPECT_EQ(w.server.count(test::kResponses), 1) << c.what;
        }
    }

    // A sender whose profile shows no address is known by name: brought in
    // before, their bar is lower.
    coreState(*model).mutatePrefs(
        [](Preferences& p) { p.broughtInFrom = {QStringLiteral("name:ana diaz")}; });
    // 0.5 is under the usual bar of 0.6, where 0.59 already failed above, so a card here can only
    // come from the lowered bar.
    judgeWith(judgmentAnswer(0.5));
    slack::SlackJudging nameless = judging(slackMessage("D1", "im", tsAgo(60), QStringLiteral("the deck")));
    // With no address the sender is looked up by name in lower case, which is how \"Ana Diaz\"
    // matches the stored name:ana diaz.
    nameless.email.reset();
    judge(nameless);
    EXPECT_TRUE(card(QStringLiteral("slack:D1:")));
}

// The limits, 140 for a title and 3000 for a preview, count characters as a reader sees them.
// Counting code units would cut the accented text at half its length and could split an emoji from
// its skin tone.
TEST_F(SlackJudgingTest, TitlePreviewAndLeftOutTextAreCutInWhatTheReaderSees) {
    const QString accented = QStringLiteral("e\u0301"); // one character, two code units
    const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD"); // one character, four code units
    const auto times = [](const QString& s, int n) { return s.repeated(n); };
    struct Case {
        const char* what;
        QString text;
        QString title;
        QString preview;
    };
    const QString a139 = QString(139, u'a');
    // The cut may leave a space at the end, which is removed before the ellipsis: 139 letters plus
    // \" bc\" make 142 characters, the first 140 end in the space, and the title becomes the 139
    // letters and the ellipsis. The title comes from the first line with text, while the preview
    // keeps the line breaks, leading ones included.
    const Case cases[] = {
        {"140 accented characters stay whole", times(accented, 140), times(accented, 140), times(accented, 140)},
        {"141 are cut to 140", times(accented, 141), times(accented, 140) + u'…', times(accented, 141)},
        {"emoji with a skin tone count once", times(thumb, 141), times(thumb, 140) + u'…', times(thumb, 141)},
        {"the cut is trimmed", a139 + QStringLiteral(" bc"), a139 + u'…', a139 + QStringLiteral(" bc")},
        {"the first line that holds text", QStringLiteral("\n\nfirst line\nsecond"), QStringLiteral("first line"),
         QStringLiteral("\n\nfirst line\nsecond")},
        {"3000 stay whole in the preview", times(thumb, 3000), times(thumb, 140) + u'…', times(thumb, 3000)},
        {"3001 are cut", times(accented, 3001), times(accented, 140) + u'…', times(accented, 3000) + u'…'},
    };
    judgeWith(judgmentAnswer(0.9));
    for (const Case& c : cases) {
        // The rows share the id slack:D1:, so the card of the row before is removed first;
        // otherwise this message would count as the next one of the same conversation.
        coreState(*model).setLoops({});
        EXPECT_EQ(judgeDirect(c.text), SlackHandling::done()) << c.what;
        const Loop* card = this->card(QStringLiteral("slack:D1:"));
        ASSERT_TRUE(card) << c.what;
        EXPECT_EQ(card->title, c.title) << c.what;
        EXPECT_EQ(card->preview, c.preview) << c.what;
    }

    // The left-out entry is cut the same way.
    judgeWith(judgmentAnswer(0.1));
    // One character over the preview limit, and 12004 code units long, so both cuts show in the
    // one entry.
    judgeDirect(times(thumb, 3001));
    ASSERT_EQ(leftOut().size(), 1u);
    EXPECT_EQ(leftOut().front().subject, times(thumb, 140) + u'…');
    EXPECT_EQ(leftOut().front().text, times(thumb, 3000) + u'…');
}

// The age part of the rank is held between zero and three days. The base is 0.8 × 2 × 1.2 = 1.92;
// two days add 0.2, ten days add only 0.3, and a date in the future takes nothing away.
TEST_F(SlackJudgingTest, RankGrowsWithAgeForThreeDaysAndNotForAFutureDate) {
    struct Case {
        const char* what;
        double ageDays;
        double rank;
    };
    // 0.8 × (1 + 1) × 1.2 for a quick answer, then 0.1 a day.
    const Case cases[] = {
        {"two days old", 2, 2.12},
        {"ten days old counts three", 10, 2.22},
        {"dated tomorrow adds nothing", -1, 1.92},
    };
    judgeWith(judgmentAnswer(0.8, 1, 0.3));
    for (const Case& c : cases) {
        // Needed for more than tidiness: the ten-day row is older than the two-day row before it,
        // and an older message does not replace the card of its conversation.
        coreState(*model).setLoops({});
        // A negative age gives a ts in the future, here one day ahead.
        judge(judging(slackMessage("D1", "im", tsAgo(c.ageDays * 86400), QStringLiteral("hi"))));
        const Loop* card = this->card(QStringLiteral("slack:D1:"));
        ASSERT_TRUE(card) << c.what;
        // Compared with a tolerance because the rank is a product and sum of doubles.
        EXPECT_NEAR(card->rank, c.rank, 1e-9) << c.what;
    }
}

TEST_F(SlackJudgingTest, NumbersOutsideTheirRangeNeitherRaiseNorBreakTheRank) {
    // A number that is no number makes the answer unreadable: reported, and
    // nothing is raised.
    judgeWith(Reply::json(200, R"({"answers":[{"type":"predicate","name":"needs_reply","probability":1e400}]})"));
    // An unreadable answer still ends as done, so the message is not queued for another try.
    EXPECT_EQ(judgeDirect(QStringLiteral("can you check?")), SlackHandling::done());
    EXPECT_FALSE(card(QStringLiteral("slack:D1:")));
    EXPECT_TRUE(
        listState(*model).lastError().value_or(QString()).startsWith("Couldn't check a Slack message: "));

    // Huge scores are held to their ranges (urgency 3, effort 0).
    judgeWith(Reply::json(200, R"({"answers":[{"type":"predicate","name":"needs_reply","probability":0.9},
        {"type":"score","name":"urgency","score":1e300},{"type":"score","name":"effort","score":-1e300}]})"));
    // Dated now, so that age adds nothing and the rank shows the held scores alone.
    judge(judging(slackMessage("D1", "im", tsAgo(0), QStringLiteral("can you check?"))));
    const Loop* raised = card(QStringLiteral("slack:D1:"));
    ASSERT_TRUE(raised);
    // 0.9 × (1 + 3) × 1.2 = 4.32: urgency held to 3, and effort held to 0, which still earns the
    // factor for a quick answer.
    EXPECT_NEAR(raised->rank, 0.9 * 4 * 1.2, 1e-9);
}

// Judging sends up to two requests, one for the judgment and one for the draft, and the model can
// change during either. The result must fit the state after the last answer, not the state in
// which the judging began.
TEST_F(SlackJudgingTest, WhatHappensWhileTheAIIsAskedWins) {
    enum class During { judgment, draft };
    struct Case {
        const char* what;
        During during;
        double needsReply;
        // What happens meanwhile, to the world and the message.
        std::function<void(test::SlackMessageWorld&, const SlackMessageEvent&)> meanwhile;
        // The card's title and preview afterwards; none: no card.
        std::optional<QString> title;
        std::optional<QString> preview;
    };
    // Writes the same entry as userReplied, but into the world of the row.
    const auto reply = [](test::SlackMessageWorld& w, const SlackMessageEvent& e) {
        sourcesState(*w.model).slackLastReply[slackReplyKey(e)] = w.tsAgo(0);
    };
    // A pending change without text stands for a deletion. It is keyed by channel and ts, so it
    // touches this one message and not the conversation.
    const auto deletion = [](test::SlackMessageWorld& w, const SlackMessageEvent& e) {
        sourcesState(*w.model).slackPendingChanges[e.channel + u':' + e.ts] =
            SlackPendingChange{std::nullopt, w.now()};
    };
    // The same key as a deletion, but with the new text, which must end up in both title and
    // preview.
    const auto edit = [](test::SlackMessageWorld& w, const SlackMessageEvent& e) {
        sourcesState(*w.model).slackPendingChanges[e.channel + u':' + e.ts] =
            SlackPendingChange{QStringLiteral("Can you send the new deck?"), w.now()};
    };
    // A card with the same id but a later ts arrives first. The message being judged is then the
    // older one and must not overwrite it; the preview stays empty because this card never had
    // one.
    const auto newer = [](test::SlackMessageWorld& w, const SlackMessageEvent& e) {
        Loop later;
        later.id = QStringLiteral("slack:D1:");
        later.source = Loop::Source::slack;
        later.title = QStringLiteral("the later message");
        SlackRef ref;
        ref.channel = e.channel;
        ref.ts = w.tsAgo(0);
        later.slack = ref;
        takeIncomingLoop(*w.model, later);
    };
    const QString asked = QStringLiteral("Can you send the deck?");
    const QString edited = QStringLiteral("Can you send the new deck?");
    const Case cases[] = {
        {"the user replies during the judgment", During::judgment, 0.9, reply, std::nullopt, std::nullopt},
        {"the user replies during the draft", During::draft, 0.9, reply, std::nullopt, std::nullopt},
        {"the user replies to a low message", During::judgment, 0.1, reply, std::nullopt, std::nullopt},
        {"a deletion during the judgment", During::judgment, 0.9, deletion, std::nullopt, std::nullopt},
        {"a deletion during the draft", During::draft, 0.9, deletion, std::nullopt, std::nullopt},
        {"an edit during the draft", During::draft, 0.9, edit, edited, edited},
        {"a later message's card during the draft", During::draft, 0.9, newer, QStringLiteral("the later message"),
         std::nullopt},
    };
    for (const Case& c : cases) {
        test::SlackMessageWorld w;
        const SlackMessageEvent event = slackMessage("D1", "im", w.tsAgo(60), asked);
        // Handed over together with the fake answer, so the change happens while that request is
        // under way. The references to w and c hold because the request ends within this turn of
        // the loop.
        const auto happen = [&w, &c, event] { c.meanwhile(w, event); };
        if (c.during == During::judgment) {
            w.judgeWith(judgmentAnswer(c.needsReply), happen);
        } else {
            w.judgeWith(judgmentAnswer(c.needsReply));
            // Only a message that passes the judgment gets as far as a draft, which is why the
            // draft rows use 0.9.
            w.draftWith(QStringLiteral("Sure."), happen);
        }
        EXPECT_EQ(w.run(slack::judgeSlackMessage(*w.model, judging(event))), SlackHandling::done()) << c.what;
        const Loop* card = w.card(QStringLiteral("slack:D1:"));
        // A missing card is compared as an empty title, so one check covers both the rows with a
        // card and those without.
        EXPECT_EQ(card ? std::optional<QString>(card->title) : std::nullopt, c.title) << c.what;
        if (card) {
            EXPECT_EQ(card->preview, c.preview) << c.what;
        }
        // Holds for the 0.1 row too: a low message the user has already answered is not listed as
        // left out.
        EXPECT_TRUE(w.leftOut().empty()) << c.what;
        // The pending edit or deletion must be used up by the judging; if it stayed, it would
        // remain in the state after its message was dealt with.
        EXPECT_TRUE(sourcesState(*w.model).slackPendingChanges.empty()) << c.what;
    }

    // Already answered before it was judged: the AI is not asked.
    const SlackMessageEvent answered = slackMessage("D1", "im", tsAgo(60), QStringLiteral("hi?"));
    userReplied(answered);
    EXPECT_EQ(judge(judging(answered)), SlackHandling::done());
    // The reply is looked at before the first request, so an answered message costs no call to the
    // AI.
    EXPECT_EQ(server.count(test::kDecisions), 0);
}

// During a pause the rules judge alone. If they raise the message, the card comes at once. If they
// find it low, that is not final while an AI could still decide otherwise, so the message waits;
// with no AI to wait for, it is left out straight away.
TEST_F(SlackJudgingTest, WhileTheAIIsPausedARulesJudgedLowMessageWaitsForIt) {
    struct Case {
        const char* what;
        bool aiClient;
        QString text;
        std::optional<SlackHandling::Case> result; // none: done
        bool card;
        bool leftOut;
    };
    const Case cases[] = {
        {"paused: a statement waits", true, "the deploy is done", SlackHandling::Case::later, false, false},
        {"paused: the rules raise a question", true, "can you check?", std::nullopt, true, false},
        {"no AI to wait for", false, "the deploy is done", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        test::SlackMessageWorld w;
        const Timestamp until = w.now() + 3600;
        syncState(*w.model).modelPausedUntil = until;
        // Without the user's agreement there is no AI client, though the pause is still set.
        if (!c.aiClient)
            w.agree(false);
        const SlackHandling handled =
            w.run(slack::judgeSlackMessage(*w.model, judging(slackMessage("D1", "im", w.tsAgo(60), c.text))));
        // The row only says whether to wait; the expected result also carries the time, which must
        // be the end of the pause itself.
        EXPECT_EQ(handled, c.result ? SlackHandling::later(until) : SlackHandling::done()) << c.what;
        EXPECT_EQ(w.card(QStringLiteral("slack:D1:")) != nullptr, c.card) << c.what;
        EXPECT_EQ(w.leftOut().size(), c.leftOut ? 1u : 0u) << c.what;
        // A pause means no judgment request is sent, whichever way the rules decide.
        EXPECT_EQ(w.server.count(test::kDecisions), 0) << c.what;
    }
}

// An outright refusal is final. The same status naming a time-out may pass on another try. A rate
// limit or a lost connection pauses the sorting, so the message waits, and the user sees no error
// for it.
TEST_F(SlackJudgingTest, AFailedJudgmentIsReportedAndTriedAgainOnlyWhenItMayPass) {
    struct Case {
        const char* what;
        Reply reply;
        SlackHandling::Case result;
        bool reported;
    };
    const Case cases[] = {
        {"a refusal", Reply::json(400, R"({"error":"bad input"})"), SlackHandling::Case::done, true},
        {"a refusal naming a time-out", Reply::json(400, R"({"error":"request_timeout"})"),
         SlackHandling::Case::retry, true},
        // The sorting pauses when the AI is out of reach or limits the rate:
        // the message waits for the pause to end.
        {"a rate limit", Reply::json(429, R"({"error":"slow down"})"), SlackHandling::Case::later, false},
        {"a lost connection", Reply::close(), SlackHandling::Case::later, false},
    };
    for (const Case& c : cases) {
        test::SlackMessageWorld w;
        w.judgeWith(c.reply);
        const SlackHandling handled = w.run(slack::judgeSlackMessage(
            *w.model, judging(slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("the deploy is done")))));
        // Only the kind is compared, because the table does not say when a pause begun by the
        // failure ends.
        EXPECT_EQ(handled.kind, c.result) << c.what;
        EXPECT_FALSE(w.card(QStringLiteral("slack:D1:"))) << c.what;
        // A failure says nothing about the message itself, so it leaves neither a card nor a
        // left-out entry.
        EXPECT_TRUE(w.leftOut().empty()) << c.what;
        const std::optional<QString>& problem = listState(*w.model).lastError();
        // Both sides are plain bools: with no error at all the left side is false, which is what
        // the two waiting rows expect.
        EXPECT_EQ(problem && problem->startsWith(QStringLiteral("Couldn't check a Slack message: ")), c.reported)
            << c.what << " " << problem.value_or(QString()).toStdString();
        if (c.reported) {
            EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::ai, {}}))
                << c.what;
        }
    }
}

TEST_F(SlackJudgingTest, ALowMessageIsLeftOutOnceUnderItsOwnId) {
    judgeWith(judgmentAnswer(0.2));
    const SlackMessageEvent event = slackMessage("C1", "channel", tsAgo(60), QStringLiteral("fyi\nthe deploy is done"));
    // Judged twice, as when the same message is handled again; the second pass must not add a
    // second entry.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(judge(judging(event, QStringLiteral("#ops"))), SlackHandling::done());
    ASSERT_EQ(leftOut().size(), 1u);
    const LeftOut& entry = leftOut().front();
    // The entry's id has the same form as a channel card's: channel, then the message's own ts.
    EXPECT_EQ(entry.id, "slack:C1:" + event.ts);
    EXPECT_EQ(entry.reason, LeftOut::Reason::noReply);
    EXPECT_EQ(entry.from, "Ana Diaz");
    EXPECT_EQ(entry.email, "ana@firm.example");
    EXPECT_EQ(entry.detail, "#ops");
    EXPECT_EQ(entry.slackChannelType, "channel");
    EXPECT_TRUE(coreState(*model).loops().empty());
}

// The draft is an extra: the card is raised whether or not one can be had. A pause on drafts sends
// no request and reports nothing, while a failed request is reported.
TEST_F(SlackJudgingTest, WithoutADraftTheCardStillComes) {
    struct Case {
        const char* what;
        std::function<void(test::SlackMessageWorld&)> set;
        int draftRequests;
        std::optional<QString> problem;
    };
    const Case cases[] = {
        {"drafts paused",
         [](test::SlackMessageWorld& w) { syncState(*w.model).draftsPausedUntil = w.now() + 600; }, 0,
         std::nullopt},
        {"the draft fails",
         [](test::SlackMessageWorld& w) {
             w.server.on("POST", test::kResponses, Reply::json(400, R"({"error":{"message":"nope"}})"));
         },
         1, QStringLiteral("Couldn't draft: ")},
    };
    for (const Case& c : cases) {
        test::SlackMessageWorld w;
        w.judgeWith(judgmentAnswer(0.9));
        // Applied after the judgment is set up, so that only the draft is affected and the message
        // still passes at 0.9.
        c.set(w);
        w.run(slack::judgeSlackMessage(*w.model,
                                       judging(slackMessage("D1", "im", w.tsAgo(60), QStringLiteral("can we meet?")))));
        const Loop* card = w.card(QStringLiteral("slack:D1:"));
        ASSERT_TRUE(card) << c.what;
        EXPECT_FALSE(card->draft) << c.what;
        // The message asks for a meeting, yet without a draft the card must not claim that times
        // were offered.
        EXPECT_FALSE(card->offeredSlots) << c.what;
        EXPECT_FALSE(card->timesOffered) << c.what;
        EXPECT_EQ(w.server.count(test::kResponses), c.draftRequests) << c.what;
        if (c.problem) {
            EXPECT_TRUE(listState(*w.model).lastError().value_or(QString()).startsWith(*c.problem)) << c.what;
        }
    }
}

// Later messages of a direct conversation land on the same card. The newest one supplies the
// title, while the count of asks and an earlier deadline carry over.
TEST_F(SlackJudgingTest, TheNextMessageOfAConversationCountsTheAskAndKeepsItsDeadline) {
    judgeWith(judgmentAnswer(0.9));
    judge(judging(slackMessage("D1", "im", tsAgo(7200), QStringLiteral("Can you send the deck?"))));
    const Loop* first = card(QStringLiteral("slack:D1:"));
    ASSERT_TRUE(first);
    // A single ask carries no count; counting starts at 2 with the next message.
    EXPECT_FALSE(first->timesAsked);
    const Timestamp by = now() + 86400;
    // The deadline is written straight onto the card, so the test does not depend on one being
    // read from the message text.
    changeLoop(*model, QStringLiteral("slack:D1:"), [&](Loop& l) {
        l.askedByWords = QStringLiteral("by Friday");
        l.askedBy = by;
    });

    // Two hours later, naming no deadline of its own.
    const QString laterTs = tsAgo(60);
    // Kept in a variable because the last check compares the card's ts with it.
    judge(judging(slackMessage("D1", "im", laterTs, QStringLiteral("any news?"))));
    // Looked up again rather than read through first, since the card may have been replaced
    // meanwhile.
    const Loop* second = card(QStringLiteral("slack:D1:"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title, "any news?");
    EXPECT_EQ(second->timesAsked, 2);
    EXPECT_EQ(second->askedByWords, "by Friday");
    EXPECT_EQ(second->askedBy, by);

    // An older message of the conversation handled late changes nothing.
    judge(judging(slackMessage("D1", "im", tsAgo(3600), QStringLiteral("older"))));
    // The late message is an hour old: newer than the first ask but older than the one the card
    // shows, so the order of the ts values decides and not the order of handling.
    EXPECT_EQ(card(QStringLiteral("slack:D1:"))->title, "any news?");
    EXPECT_EQ(card(QStringLiteral("slack:D1:"))->slack->ts, laterTs);
}

} // namespace
} // namespace brx
