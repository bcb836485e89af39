/*
 * Pins the exact wording of a plan: times to a meeting, glance lines, stretch openings, headlines
 * and the reason line of a card. The functions are called directly on hand-built values, so a
 * wrong word points at one function and not at the sorting of cards. Several tests walk a table of
 * inputs and expected texts and stream the row's input or name, so a failure tells which row
 * broke. Words such as "yesterday" are relative to the fixture's now, which the tests pass in
 * explicitly.
 */
#include "day/GamePlan.h"

#include "foundation/ZonedDateText.h"
#include "model/DayTextFormat.h"
#include "model/records/LocalTime.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx::gameplanwordstest {
namespace {

// The curly quotes, ellipses and middle dots of the expected lines need the literals read as
// UTF-8.
QString q(const char* s) { return QString::fromUtf8(s); }

// Each case in US English, in Los Angeles and in Berlin, at 10:00 on
// Tuesday 4 March 2025 there.
class GamePlanWordsTest : public ::testing::TestWithParam<const char*> {
  protected:
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{GetParam()};
    // The day is one of March 2025. The zone is named outright, so the offset follows the date:
    // the 25th already has summer time in Los Angeles but not yet in Berlin.
    Timestamp on(int day, int h, int m) const {
        return *localMoment(QDate(2025, 3, day), QTime(h, m), QTimeZone(GetParam()));
    }
    Timestamp now = on(4, 10, 0);
    Meeting meeting(const char* title, Timestamp start, const TextList& attendees) const {
        return test::halfHourMeeting(q(title), start, attendees);
    }
    // Two attendees, so that the meeting is not called by the name of the one other person.
    const TextList several = {q("a@example.com"), q("b@example.com")};
};

TEST_P(GamePlanWordsTest, MeetingTimeWordsByTheSecondsToItsStart) {
    // Minutes are rounded down but never below one, so 3599 gives 59 and 0.5 gives 1. From a full
    // hour on, the clock time is used. The half seconds must survive the arithmetic: 0.5 cut to 0
    // would read "now", and -59.5 rounded to -60 would read "on now".
    const std::pair<double, QString> cases[] = {
        {45, q("in 1 min")},   {0.5, q("in 1 min")}, {3599, q("in 59 min")}, {3600, q("at ") + shortTimeText(now + 3600)},
        {0, q("now")},         {-59, q("now")},      {-59.5, q("now")},      {-60, q("on now")},
        {1200, q("in 20 min")},
    };
    for (const auto& [ahead, words] : cases)
        EXPECT_EQ(GamePlan::meetingWhen(now + ahead, now), words) << ahead;
    // This is why expected times are built with shortTimeText: a time typed with an ordinary blank
    // would not match.
    EXPECT_TRUE(shortTimeText(now + 3600).contains(QChar(0x202F))); // the formatter's own narrow blank

    // "now" always prepares, "on now" never; a time leaves the link to the fit.
    EXPECT_EQ(GamePlan::meetingGlance(q("2 things"), q("Sync"), q("now"), false), q("2 things before Sync, starting now"));
    EXPECT_EQ(GamePlan::meetingGlance(q("2 things"), q("Sync"), q("on now"), true), q("2 things for Sync, on now"));
    EXPECT_EQ(GamePlan::meetingGlance(q("1 thing"), q("Sync"), q("in 5 min"), false), q("1 thing for Sync in 5 min"));
    EXPECT_EQ(GamePlan::meetingGlance(q("1 thing"), q("Sync"), std::nullopt, true), q("1 thing before Sync"));
    EXPECT_EQ(GamePlan::meetingGlance(q("1 thing"), q("Sync"), q(""), false), q("1 thing for Sync"));
}

TEST_P(GamePlanWordsTest, GlanceLinesKeepTwoPartsUnderSevenWords) {
    // Three and three words make six and stay together; three and four make seven, and then only
    // the first part is kept.
    EXPECT_EQ(GamePlan::glanceLine({q("1 agent waiting"), q("2 due today")}), q("1 agent waiting · 2 due today"));
    EXPECT_EQ(GamePlan::glanceLine({q("1 agent waiting"), q("2 due today now")}), q("1 agent waiting"));
    EXPECT_EQ(GamePlan::glanceLine({q("1 h free"), q("2  due"), q("ignored part")}), q("1 h free · 2  due"));
    EXPECT_EQ(GamePlan::glanceLine({q("only")}), q("only"));
    // Lengths are cut down to whole units: 5400 seconds are an hour and a half and still read "1
    // h".
    EXPECT_EQ(GamePlan::shortLength(5400), q("1 h"));
    EXPECT_EQ(GamePlan::shortLength(3599), q("59 min"));
    EXPECT_EQ(GamePlan::agentsWaiting(1), q("1 agent waiting"));
    EXPECT_EQ(GamePlan::agentsWaiting(3), q("3 agents waiting"));
    EXPECT_EQ(GamePlan::freeGlance(2700, q("after Sync")), q("45 min free after Sync"));
}

// The stretch's opening: after a meeting of a short name that ends within a
// minute of its start, else from its start; none once it has begun.
TEST_P(GamePlanWordsTest, AStretchOpensAfterTheMeetingBeforeIt) {
    const GamePlan::Stretch stretch{on(4, 11, 30), on(4, 13, 0)};
    GamePlan::Inputs in;
    in.now = now;
    const QString from = q("from ") + shortTimeText(stretch.start);
    // The meetings last 1800 seconds, so the first ends 30 seconds before the stretch and the
    // third a full 60, which is too far. An end 30 seconds after the stretch's start still counts.
    // Three words are a short enough title and four are not, but with a single attendee the first
    // name from the address replaces even a long title.
    const std::pair<Meeting, QString> cases[] = {
        {meeting("Design crit review", stretch.start - 1800 - 30, several), q("after Design crit review")},
        {meeting("Design crit review today", stretch.start - 1800 - 30, several), from},
        {meeting("Design crit review", stretch.start - 1800 - 60, several), from},
        {meeting("Long chat with one person", stretch.start - 1800 + 30, {q("dana.lee@example.com")}), q("after Dana")},
    };
    for (const auto& [m, opening] : cases) {
        in.nextMeeting = m;
        EXPECT_EQ(GamePlan::stretchOpening(stretch, in), opening) << m.title.toStdString();
    }
    in.nextMeeting.reset();
    EXPECT_EQ(GamePlan::stretchOpening(stretch, in), from);
    // A stretch that began a minute ago needs no opening, since its time is already running.
    EXPECT_EQ(GamePlan::stretchOpening({now - 60, stretch.end}, in), std::nullopt);
}

// Headlines and glances of day plans built from sections.
TEST_P(GamePlanWordsTest, TheDayHeadlineSpeaksOfTheFirstTwoMainSections) {
    using Tone = GamePlan::Tone;
    // Builds a section with n placeholder cards. Their ids repeat from section to section, which
    // does no harm here because the texts are checked for counts and not for ids.
    const auto section = [](Tone tone, int n, const char* title = "", std::optional<QString> note = {}) {
        GamePlan::Section s{.id = q("s"), .title = q(title), .note = std::move(note), .tone = tone};
        for (int i = 0; i < n; ++i)
            s.loops.push_back(test::loop(QString::number(i)));
        return s;
    };
    GamePlan::Inputs in;
    in.now = now;
    in.nextWorkDay = q("Monday");
    const Meeting one = meeting("Weekly planning with the team", now + 1200, {q("jo@example.com")});
    const Meeting many = meeting("Weekly planning with the team", now + 1200, several);

    // Three sections, of which the headline takes up the first two; the due card appears only
    // among the glance parts.
    std::vector<GamePlan::Section> sections = {section(Tone::agents, 2, "Your agents are waiting on you"),
                                               section(Tone::meeting, 2, "", q("in 20 min")),
                                               section(Tone::due, 1)};
    // The headline spells out the meeting's full title, while the glance parts below need a
    // shorter name for it.
    EXPECT_EQ(GamePlan::dayHeadline(sections, many, true, in),
              q("2 agents need an answer, then 2 things before Weekly planning with the team in 20 min."));
    std::vector<GamePlan::GlancePart> parts = GamePlan::dayGlanceParts(sections, many, false, std::nullopt);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].text, q("2 things for your meeting in 20 min")); // four words: the short name
    EXPECT_EQ(parts[1].tone, Tone::meeting);
    // With one attendee the glance uses the name from the address, Jo, and the fit flag now turns
    // "for" into "before".
    EXPECT_EQ(GamePlan::dayGlanceParts(sections, one, true, std::nullopt)[1].text, q("2 things before Jo in 20 min"));

    // Free stretches: the note in the headline, one glance part for them all.
    sections = {section(Tone::free, 1, "", q("45 min")), section(Tone::free, 2, "", q("2 h")),
                section(Tone::life, 2), section(Tone::waiting, 1)};
    EXPECT_EQ(GamePlan::dayHeadline(sections, std::nullopt, true, in),
              q("45 min free for 1 thing, then 2 h free for 2 things."));
    // The free part takes its length from these facts, 2700 seconds or 45 min, and not from the
    // sections' notes. Life adds the second part and waiting adds none.
    parts = GamePlan::dayGlanceParts(sections, std::nullopt, true, GamePlan::StretchFacts{2700, std::nullopt});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].text, q("45 min free"));
    EXPECT_EQ(parts[1].text, q("2 after work"));
    EXPECT_EQ(GamePlan::dayGlance(parts, sections, in), q("45 min free · 2 after work"));
    // Without stretch facts both free sections stay silent and only the life part is left.
    EXPECT_TRUE(GamePlan::dayGlanceParts(sections, std::nullopt, true, std::nullopt).size() == 1);

    // Neither section is a main one, so the texts fall back to "Nothing urgent". The number is
    // that of the later cards alone: 3, not 4.
    sections = {section(Tone::waiting, 1), section(Tone::later, 3)};
    EXPECT_EQ(GamePlan::dayHeadline(sections, std::nullopt, true, in), q("Nothing urgent. 3 things can wait until Monday."));
    EXPECT_EQ(GamePlan::dayGlance({}, sections, in), q("Nothing urgent · 3 can wait"));
    // With no sections at all, the next meeting is taken from the inputs; the separate meeting
    // argument stays empty.
    in.nextMeeting = many;
    EXPECT_EQ(GamePlan::dayHeadline({}, std::nullopt, true, in),
              q("Nothing needs you. Next up: Weekly planning with the team at ") + shortTimeText(many.start) + q("."));
    EXPECT_EQ(GamePlan::dayGlance({}, {}, in), q("Nothing needs you · next at ") + shortTimeText(many.start));
}

TEST_P(GamePlanWordsTest, WhenWordsByTheDay) {
    // Calendar days decide, not hours: 23:00 on the 3rd is eleven hours back and already
    // "yesterday". Three days back still gives a weekday, six days back a date, while a day ahead
    // keeps its weekday even three weeks off. The last row counts back from 1 March because the
    // helper only knows March; no clock change lies between.
    const std::pair<Timestamp, QString> cases[] = {
        {on(4, 8, 0), q("this morning")}, {on(4, 13, 0), q("today")},     {on(3, 23, 0), q("yesterday")},
        {on(1, 9, 0), q("Saturday")},     {on(7, 9, 0), q("Friday")},      {on(25, 9, 0), q("Tuesday")},
        {on(1, 8, 0) - 86400 * 3, q("Feb 26")},
    };
    for (const auto& [date, words] : cases)
        EXPECT_EQ(GamePlan::whenWords(date, now), words) << words.toStdString();
}

TEST_P(GamePlanWordsTest, ReasonLinesSayWhyEachCardIsThere) {
    using K = Loop::Kind;
    // Each card starts with the same sender, time and why. The time is yesterday's, so a line that
    // says "this morning" must have taken it from elsewhere.
    const auto card = [&](K kind, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(q("c"), kind, source);
        l.counterpart = q("Dana Lee");
        l.receivedAt = on(3, 15, 0);
        l.why = q("web-app");
        return l;
    };
    // 10, 105 and 7 characters make 122, well past the 90 that a quoted question may keep before
    // the ellipsis.
    const QString long120 = QString(q("Could you ")) + QString(105, u'x') + q(" later?");
    struct Case {
        const char* name;
        Loop loop;
        std::optional<QString> due;
        std::optional<QString> meetingTitle;
        QString line;
    };
    std::vector<Case> cases;
    {
        // The quote is the question sentence alone, with the link reduced to its label. Each
        // push_back copies the card, so the edits that follow change only later cases.
        Loop l = card(K::reply);
        l.message = q("Hi. Can you send the [deck](https://example.com/d)? Thanks.");
        l.timesAsked = 2;
        cases.push_back({"reply, asked twice", l, q("Due today"), {},
                         q("“Can you send the deck?” Dana, yesterday · asked 2 times · due today")});
        l.timesAsked = 1;
        cases.push_back({"reply, asked once", l, {}, {}, q("“Can you send the deck?” Dana, yesterday")});
        l.message = long120;
        cases.push_back({"reply, long question", l, {}, {},
                         q("“") + long120.left(90).trimmed() + q("…” Dana, yesterday")});
        l.message = q("Thanks for the notes.");
        cases.push_back({"reply, no question", l, q("Overdue"), {}, q("Dana wrote yesterday. You haven't replied yet · overdue.")});
        // Once the sender has named a day, that day is the deadline in the line, and the "Overdue"
        // passed in is left out.
        l.askedByWords = q("Friday");
        cases.push_back({"reply, asked by", l, q("Overdue"), {}, q("Dana needs an answer by Friday. You haven't replied yet.")});
    }
    cases.push_back({"follow-up", card(K::followUp), {}, q("Sync"), q("You asked yesterday. No reply yet. Ask at Sync.")});
    cases.push_back({"review", card(K::review), {}, {}, q("Dana asked for your review yesterday.")});
    {
        Loop l = card(K::promise);
        l.promise = PromiseRef{};
        l.promise->forMe = true;
        l.promise->due = q("Friday");
        cases.push_back({"promise for me", l, q("Due today"), {}, q("You said you'd do this by Friday · due today.")});
        // A fresh reference clears forMe, so the next cases take the wording for promises the user
        // made to others.
        l.promise = PromiseRef{};
        l.promise->meeting = q("Planning");
        l.promise->meetingEnd = on(4, 9, 0);
        cases.push_back({"promise in a meeting", l, q("Overdue"), {}, q("Said in Planning, this morning, overdue.")});
        // Only the meeting's title goes. Its end time stays and still gives "this morning", where
        // the card's own time would give "yesterday". The due day now stands in place of
        // "Overdue".
        l.promise->meeting.reset();
        l.promise->due = q("Friday");
        cases.push_back({"promise by email", l, q("Overdue"), {}, q("Said by email, this morning. Due Friday.")});
    }
    {
        Loop l = card(K::question, Loop::Source::claudeCode);
        // The draft is there to show that it changes nothing for a question: the agent is paused,
        // and the line says so.
        l.agentDraft = AgentDraft{};
        cases.push_back({"agent question with a draft", l, {}, {}, q("It's paused until you pick an answer.")});
        cases.push_back({"agent approval", card(K::approval, Loop::Source::codex), {}, {},
                         q("It's paused until you say yes or no.")});
        l = card(K::waiting, Loop::Source::claudeCode);
        AgentDraft draft;
        draft.via = AgentDraft::Via::email;
        draft.to = {AgentDraft::Recipient{q("Ann"), q("ann@example.com"), {}, {}},
                    AgentDraft::Recipient{q(""), q("bo@example.com"), {}, {}}};
        l.agentDraft = draft;
        cases.push_back({"agent email draft", l, {}, {}, q("Wrote an email to Ann and bo@example.com. Read it, then send.")});
        // The draft's own recipient line: from three names on, the first and
        // the others' number; a Slack draft without a person names its place.
        l.agentDraft->to.push_back(AgentDraft::Recipient{q("Cy"), q("cy@example.com"), {}, {}});
        cases.push_back({"agent email draft to three", l, {}, {}, q("Wrote an email to Ann and 2 others. Read it, then send.")});
        AgentDraft slack;
        slack.via = AgentDraft::Via::slack;
        slack.slack = SlackRef{};
        slack.slack->place = q("#design");
        l.agentDraft = slack;
        cases.push_back({"agent Slack draft to a channel", l, {}, {}, q("Wrote a Slack message to #design. Read it, then send.")});
        // With neither a draft nor steps, a waiting agent card counts as finished. Adding steps
        // below changes the line to their number.
        l.agentDraft = std::nullopt;
        cases.push_back({"agent finished", l, {}, {}, q("Finished. Look over what it did.")});
        l.steps = HandoffStepList{HandoffStep{}, HandoffStep{}};
        cases.push_back({"agent, two steps", l, {}, {}, q("2 steps only you can do")});
    }
    {
        Loop l = card(K::handoff);
        l.steps = HandoffStepList{HandoffStep{}};
        cases.push_back({"hand-off, one step", l, {}, {}, q("1 step only you can do")});
        // Only steps without a done time count. With the single one done there is nothing to
        // number, and the line falls back to why.
        l.steps->front().doneAt = now;
        cases.push_back({"hand-off, all done", l, {}, {}, q("web-app")});
    }
    cases.push_back({"recap", card(K::recap), {}, {}, q("Send everyone the recap: who's doing what.")});
    cases.push_back({"reminder", card(K::reminder), {}, {}, q("You wanted to bring this up with Dana.")});
    // The same kind from an agent says that it is paused; from mail it has no wording of its own
    // and shows why.
    cases.push_back({"approval", card(K::approval), {}, {}, q("web-app")});
    // The due words and the meeting title are passed in ready-made, so these cases need no model.
    for (const Case& c : cases)
        EXPECT_EQ(GamePlan::reasonLine(c.loop, now, c.due, c.meetingTitle), c.line) << c.name;
}

// Both zones are needed because "this morning" and "yesterday" depend on the local date of each
// moment.
INSTANTIATE_TEST_SUITE_P(Zones, GamePlanWordsTest, ::testing::Values("America/Los_Angeles", "Europe/Berlin"));

} // namespace
} // namespace brx::gameplanwordstest
