/*
 * Checks how open cards are sorted into a day or an evening plan, first from hand-built inputs and
 * then through a model. The fixture pins locale, zone and clock; a test fills a GamePlan::Inputs,
 * passes it to a static GamePlan function and compares section ids, card ids and the exact English
 * texts. The last test starts one step earlier: it sets preferences, clock, loops and meetings on
 * an AppModel and lets the day functions gather the inputs. The model keeps its state between
 * those steps, so their order matters.
 */
#include "day/GamePlan.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::gameplantest {
namespace {

// The expected texts go beyond ASCII, as with the middle dot in the glance lines, so literals are
// read as UTF-8.
QString q(const char* s) { return QString::fromUtf8(s); }

// Runs each case in US English, in Los Angeles and in Berlin, at 10:00 on a
// Tuesday there, with the wind-down at 16:30.
class GamePlanTest : public ::testing::TestWithParam<const char*> {
  protected:
    test::ScopedLocale locale;
    // Members are initialised in declaration order, so locale and zone are set before now is
    // computed and are released only after it.
    test::ScopedTimeZone zone{GetParam()};
    // The result is dereferenced unchecked, which holds only for wall-clock times that exist.
    // Neither zone changes its clocks on 4 March, so each hour and minute of that day does.
    Timestamp at(int h, int m) const { return *localMoment(QDate(2025, 3, 4), QTime(h, m), QTimeZone(GetParam())); }
    Timestamp now = at(10, 0);

    // Leaves cards, meeting, stretches and due ids unset, so a test adds only what it is about.
    // Passed on as it is, the result gives the empty day plan checked at the end of the evening
    // test.
    GamePlan::Inputs inputs() const {
        GamePlan::Inputs in;
        in.now = now;
        in.windDown = at(16, 30);
        in.nextWorkDay = q("tomorrow");
        return in;
    }
    // The counterpart is the name the agents' title and the headline speak of: cards that share
    // one name are announced by it, cards with different names as "Your agents".
    static Loop agent(const char* id, const char* counterpart, Loop::Source source = Loop::Source::claudeCode) {
        Loop l = test::loop(q(id), Loop::Kind::question, source);
        l.counterpart = q(counterpart);
        return l;
    }
    static Loop reminder(const char* id) {
        Loop l = test::loop(q(id), Loop::Kind::reminder);
        l.connector = ConnectorRef{.id = q("reminders"), .name = q("Reminders"), .symbol = {}, .item = {}, .url = {},
                                   .completed = {}, .keptBySend = {}};
        return l;
    }
    // The distance is in seconds from now and may be negative. The meeting lasts 1800 seconds, so
    // -600 gives one that began ten minutes ago and has twenty left.
    Meeting meeting(const char* title, double ahead) const {
        return test::halfHourMeeting(q(title), now + ahead, {q("a@example.com"), q("b@example.com")});
    }
};

// Keeps the plan's order, so comparing the result checks the sequence of the sections as well as
// their presence.
std::vector<QString> sectionIds(const GamePlan& plan) {
    std::vector<QString> ids;
    for (const GamePlan::Section& s : plan.sections)
        ids.push_back(s.id);
    return ids;
}

// The reference points into the plan, which must outlive it. ADD_FAILURE records the failure
// without returning, which a function with a return value needs; a missing id then yields a static
// empty section, so the caller's comparisons can still run.
const GamePlan::Section& sectionOf(const GamePlan& plan, const QString& id) {
    for (const GamePlan::Section& s : plan.sections)
        if (s.id == id)
            return s;
    ADD_FAILURE() << "no section " << id.toStdString();
    static const GamePlan::Section none;
    return none;
}

// A full day: each card shows once, in the first section that claims it.
TEST_P(GamePlanTest, TheDayPlanSortsEachCardIntoTheFirstSectionThatClaimsIt) {
    GamePlan::Inputs in = inputs();
    Loop done = test::loop(q("done"));
    // A done card must drop out of the plan: its id is in none of the lists expected below.
    done.status = Loop::Status::done;
    // This card is also related to the meeting, but the meeting section passes over follow-ups, so
    // it is expected under later.
    Loop followUp = test::loop(q("m-follow"), Loop::Kind::followUp);
    in.needsYou = {agent("a1", "Ann"), agent("a2", "Ann", Loop::Source::codex),
                   test::loop(q("m1")), test::loop(q("m2"), Loop::Kind::review), followUp,
                   reminder("r1"), test::loop(q("s1")), test::loop(q("d1"), Loop::Kind::promise),
                   test::loop(q("l1")), done};
    in.waiting = {test::loop(q("w1"), Loop::Kind::followUp)};
    in.nextMeeting = meeting("Sync", 1200);
    // The related list only selects among the cards in needsYou. "elsewhere" is not one of them,
    // so it must not show up in the meeting section.
    in.related = {test::loop(q("m1")), test::loop(q("m2"), Loop::Kind::review), followUp, test::loop(q("elsewhere"))};
    const Timestamp later = at(13, 0);
    in.stretches = {{at(10, 30), at(11, 30)}, {at(12, 0), at(12, 50)}, {later, in.windDown}};
    // Planned cards are keyed by the end of their stretch. a1 is planned here too, but the agents'
    // section has already taken it, which leaves s1 alone.
    in.plan[in.windDown] = {agent("a1", "Ann"), test::loop(q("s1"))};
    in.plan[at(11, 45)] = {test::loop(q("l1"))}; // no stretch ends there
    // Of these three only d1 reaches the due section: a1 is with the agents, and the reminder r1
    // is left to the life section although due comes before it.
    in.dueToday = {q("r1"), q("d1"), q("a1")};

    const GamePlan plan = GamePlan::dayPlan(in);
    // The id joins the stretch's end in Unix seconds with its zero-based place in in.stretches,
    // here 2 for the third. The first two have no cards and make no section, yet they still count.
    const QString freeId = QStringLiteral("free-%1-2").arg(qint64(in.windDown.unixSeconds()));
    EXPECT_EQ(sectionIds(plan), (std::vector<QString>{q("agents"), q("meeting-Sync"), freeId, q("due"), q("life"),
                                                       q("waiting"), q("later")}));
    const std::vector<std::pair<QString, std::vector<QString>>> cards = {
        {q("agents"), {q("a1"), q("a2")}}, {q("meeting-Sync"), {q("m1"), q("m2")}},
        {freeId, {q("s1")}},   {q("due"), {q("d1")}},
        {q("life"), {q("r1")}},           {q("waiting"), {q("w1")}},
        {q("later"), {q("m-follow"), q("l1")}}};
    for (const auto& [id, expected] : cards)
        EXPECT_EQ(test::ids(sectionOf(plan, id).loops), expected) << id.toStdString();

    const GamePlan::Section& agents = sectionOf(plan, q("agents"));
    EXPECT_EQ(agents.title, q("Ann is waiting on you"));
    EXPECT_EQ(agents.note, q("answer first"));
    const GamePlan::Section& before = sectionOf(plan, q("meeting-Sync"));
    EXPECT_EQ(before.title, q("Before Sync"));
    EXPECT_EQ(before.note, q("in 20 min"));
    EXPECT_EQ(before.meetingID, q("Sync"));
    EXPECT_EQ(before.tone, GamePlan::Tone::meeting);
    // This stretch ends exactly at the wind-down, so the title says so in words instead of giving
    // a time. From 13:00 to 16:30 makes the 3 h 30 min of the note.
    const GamePlan::Section& free = sectionOf(plan, freeId);
    EXPECT_EQ(free.title, q("Then, free from ") + shortTimeText(later) + q(" until wind-down"));
    EXPECT_EQ(free.note, q("3 h 30 min"));
    EXPECT_EQ(sectionOf(plan, q("due")).title, q("Also due today"));
    EXPECT_EQ(sectionOf(plan, q("life")).title, q("For you, after work"));
    EXPECT_EQ(sectionOf(plan, q("later")).title, q("Can wait until tomorrow"));
    EXPECT_EQ(sectionOf(plan, q("later")).note, q("nothing urgent"));
    // Holds both ways: a meeting section must carry its meeting's id, and no other section may
    // have one.
    for (const GamePlan::Section& s : plan.sections)
        EXPECT_EQ(s.meetingID.has_value(), s.tone == GamePlan::Tone::meeting) << s.id.toStdString();

    EXPECT_EQ(plan.headline, q("Ann needs an answer, then 2 things before Sync in 20 min."));
    // The meeting part, "2 things before Sync in 20 min", has seven words. With the three of the
    // agents' part that is ten, too many for one glance line, so the first part stands alone.
    EXPECT_EQ(plan.glance, q("2 agents waiting"));
    EXPECT_EQ(plan.glanceParts.size(), 5u); // agents, meeting, free, due, life
}

// The meeting section's three-hour window, the agents' title, and the lead
// word and form of a free stretch's title.
TEST_P(GamePlanTest, SectionTitlesFollowWhatCameBefore) {
    struct Case {
        const char* name;
        std::vector<Loop> needsYou;
        // Seconds from now. 10800 is the last value inside the window; the 20000 of the agent and
        // stretch cases keeps the meeting section out of the plan.
        double meetingAhead;
        GamePlan::Stretch stretch;
        std::vector<QString> ids;
        QString firstTitle;
    };
    // This one ends at the fixture's wind-down and the next one does not, which is why only the
    // first kind of title may say "until wind-down".
    const GamePlan::Stretch begun{at(9, 50), at(16, 30)};
    const GamePlan::Stretch ahead{at(13, 0), at(15, 0)};
    const QString begunId = QStringLiteral("free-%1-0").arg(qint64(begun.end.unixSeconds()));
    const QString aheadId = QStringLiteral("free-%1-0").arg(qint64(ahead.end.unixSeconds()));
    const Case cases[] = {
        {"meeting in exactly three hours", {test::loop(q("m1"))}, 10800, ahead, {q("meeting-Sync")}, q("Before Sync")},
        {"meeting a second further", {test::loop(q("m1"))}, 10801, ahead, {q("later")}, q("Can wait until tomorrow")},
        {"meeting under way", {test::loop(q("m1"))}, -600, ahead, {q("meeting-Sync")}, q("Before Sync")},
        {"two counterparts", {agent("a1", "Ann"), agent("a2", "Bo")}, 20000, ahead, {q("agents")},
         q("Your agents are waiting on you")},
        {"stretch begun, nothing before", {test::loop(q("s1"))}, 20000, begun, {begunId},
         q("Now, free until wind-down")},
        {"stretch ahead, nothing before", {test::loop(q("s1"))}, 20000, ahead, {aheadId},
         q("First, free from ") + shortTimeText(ahead.start) + q(" until ") + shortTimeText(ahead.end)},
        {"stretch begun after agents", {agent("a1", "Ann"), test::loop(q("s1"))}, 20000, begun, {q("agents"), begunId},
         q("Ann is waiting on you")},
    };
    for (const Case& c : cases) {
        GamePlan::Inputs in = inputs();
        in.needsYou = c.needsYou;
        in.nextMeeting = meeting("Sync", c.meetingAhead);
        in.related = {test::loop(q("m1"))};
        in.stretches = {c.stretch};
        // Only s1 is planned into the stretch. In the cases without it the stretch stays empty and
        // must not add a section.
        for (const Loop& l : c.needsYou) {
            if (l.id == q("s1"))
                in.plan[c.stretch.end].push_back(l);
        }
        const GamePlan plan = GamePlan::dayPlan(in);
        EXPECT_EQ(sectionIds(plan), c.ids) << c.name;
        // Leaves the test on an empty plan, because calling front() on an empty vector is
        // undefined.
        ASSERT_FALSE(plan.sections.empty()) << c.name;
        EXPECT_EQ(plan.sections.front().title, c.firstTitle) << c.name;
        // Only the last case has two sections. Its stretch has begun as well, but after the agents
        // its title opens with "Then" instead of "Now".
        if (plan.sections.size() == 2) {
            EXPECT_EQ(plan.sections[1].title, q("Then, free until wind-down")) << c.name;
        }
    }

    // A stretch begun ten minutes ago: its note is the length from now on.
    GamePlan::Inputs in = inputs();
    in.needsYou = {test::loop(q("s1"))};
    in.stretches = {begun};
    in.plan[begun.end] = in.needsYou;
    // From 10:00 to 16:30 is 6 h 30 min; counted from the stretch's own start at 9:50 it would be
    // 6 h 40 min.
    EXPECT_EQ(GamePlan::dayPlan(in).sections.front().note, q("6 h 30 min"));
}

TEST_P(GamePlanTest, TheEveningPlanPutsWhatIsDueBeforeTheLaptopCloses) {
    GamePlan::Inputs in = inputs();
    in.now = at(18, 0);
    in.needsYou = {agent("a1", "Ann"), reminder("r1"), test::loop(q("d1"), Loop::Kind::promise), test::loop(q("l1")),
                   test::loop(q("l2")), test::loop(q("l3"))};
    in.waiting = {test::loop(q("w1"), Loop::Kind::followUp)};
    in.dueToday = {q("r1"), q("d1")};
    GamePlan plan = GamePlan::eveningPlan(in);
    // Waiting closes the evening plan, whereas in the day plan it stands before later. The
    // reminder r1 is due today and still goes to life, as it does by day.
    EXPECT_EQ(sectionIds(plan), (std::vector<QString>{q("agents"), q("due"), q("life"), q("later"), q("waiting")}));
    EXPECT_EQ(test::ids(sectionOf(plan, q("due")).loops), std::vector<QString>{q("d1")});
    EXPECT_EQ(test::ids(sectionOf(plan, q("life")).loops), std::vector<QString>{q("r1")});
    EXPECT_EQ(sectionOf(plan, q("agents")).note, q("answer before you go"));
    EXPECT_EQ(sectionOf(plan, q("due")).title, q("Before you close the laptop"));
    EXPECT_EQ(sectionOf(plan, q("life")).title, q("For you, tonight"));
    EXPECT_EQ(sectionOf(plan, q("later")).title, q("First thing tomorrow"));
    EXPECT_EQ(sectionOf(plan, q("later")).note, std::nullopt); // three cards
    EXPECT_EQ(plan.headline, q("Ann needs an answer before you go."));
    EXPECT_EQ(plan.glance, q("1 agent waiting · 1 due today"));

    // The count appears from the fourth card on; with three the note stays unset.
    in.needsYou.push_back(test::loop(q("l4")));
    EXPECT_EQ(sectionOf(GamePlan::eveningPlan(in), q("later")).note, q("4 in all"));

    // The ids r1 and d1 are still in dueToday, but their cards are gone. A due id without a card
    // must not count, so the headline can say that nothing else is due.
    in.needsYou = {test::loop(q("l1"))};
    in.waiting.clear();
    in.nextWorkDay = q("Monday");
    plan = GamePlan::eveningPlan(in);
    EXPECT_EQ(plan.headline, q("Nothing else is due today. The rest is Monday's."));
    EXPECT_EQ(plan.glance, q("1 for Monday"));

    in.needsYou.clear();
    plan = GamePlan::eveningPlan(in);
    EXPECT_TRUE(plan.sections.empty());
    EXPECT_EQ(plan.headline, q("All done. Enjoy your evening."));
    EXPECT_EQ(plan.glance, q("All done · enjoy your evening"));

    const GamePlan day = GamePlan::dayPlan(inputs());
    EXPECT_TRUE(day.sections.empty());
    EXPECT_EQ(day.headline, q("Nothing needs you right now."));
    EXPECT_EQ(day.glance, q("Nothing needs you"));
}

TEST_P(GamePlanTest, CardsFitBeforeAMeetingByTheirEstimatedMinutes) {
    const std::vector<Loop> two = {test::loop(q("p1"), Loop::Kind::promise), test::loop(q("p2"), Loop::Kind::promise)};
    // The bound is inclusive: two promises need 600 seconds, so 600 fits and 599 does not. An
    // empty list needs no time and fits even at zero.
    EXPECT_TRUE(GamePlan::fitsBeforeMeeting(two, meeting("Sync", 600), now)); // 2 × 5 min
    EXPECT_FALSE(GamePlan::fitsBeforeMeeting(two, meeting("Sync", 599), now));
    EXPECT_FALSE(GamePlan::fitsBeforeMeeting(two, meeting("Sync", -60), now));
    EXPECT_TRUE(GamePlan::fitsBeforeMeeting({}, meeting("Sync", 0), now));

    QSet<QString> seen{q("p1")};
    const std::vector<Loop> twice = {test::loop(q("x")), test::loop(q("p1")), test::loop(q("x"))};
    // Cards are tested against the set as it was before the call and added to it afterwards. So p1
    // is dropped, while x, listed twice, comes back twice; only a later call would leave it out.
    EXPECT_EQ(test::ids(GamePlan::takeUnseen(twice, seen)), (std::vector<QString>{q("x"), q("x")}));
    EXPECT_EQ(seen, (QSet<QString>{q("p1"), q("x")}));
}

// The model's side: the next work day, what is due today, the day or the
// evening plan, and the meeting a follow-up's reason line names.
TEST_P(GamePlanTest, TheModelGathersThePlansInputs) {
    // Owns the model that the reference below points to, so it has to live as long as the test
    // uses that reference.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    const QTimeZone tz(GetParam());
    const auto day = [&](int d, int h, int m) { return *localMoment(QDate(2025, 3, d), QTime(h, m), tz); };
    const auto workDays = [&](DayNumbers days) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.workDays = days; });
    };

    // Work days run from 1 for Sunday to 7 for Saturday; the second column is a day of March 2025,
    // whose 4th is a Tuesday. From Friday the 7th, Monday is three days off and goes by its name,
    // while a work day on the very next date is "tomorrow".
    const std::tuple<DayNumbers, int, QString> workCases[] = {
        {{7}, 6, q("Saturday")},        // Thursday, Saturdays only
        {{7}, 7, q("tomorrow")},        // Friday
        {{2, 3, 4, 5, 6}, 7, q("Monday")},
        {{0, 9}, 7, q("Monday")},       // nothing usable: Monday to Friday
        {{2, 3, 4, 5, 6}, 4, q("tomorrow")},
    };
    for (const auto& [days, date, words] : workCases) {
        workDays(days);
        test::setNow(model, day(date, 10, 0));
        EXPECT_EQ(day::nextWorkDayWords(model), words) << date;
    }
    workDays({2, 3, 4, 5, 6});

    test::setNow(model, day(4, 10, 0));
    const auto promiseDue = [&](std::optional<Timestamp> due) {
        Loop l = test::loop(q("p"), Loop::Kind::promise);
        l.promise = PromiseRef{};
        l.promise->dueDate = due;
        return l;
    };
    Loop askedYesterday = test::loop(q("r"));
    askedYesterday.askedBy = day(3, 9, 0);
    Loop reviewAsked = test::loop(q("v"), Loop::Kind::review);
    reviewAsked.askedBy = day(3, 9, 0);
    // Today is the local calendar day: its first moment counts, the first moment of tomorrow does
    // not, and an earlier day counts as well. In Berlin, midnight on the 4th is still 23:00 on the
    // 3rd in UTC, so comparing UTC dates would fail here.
    EXPECT_TRUE(day::isDueToday(model, promiseDue(day(4, 0, 0))));
    EXPECT_TRUE(day::isDueToday(model, askedYesterday));
    EXPECT_FALSE(day::isDueToday(model, promiseDue(day(5, 0, 0))));
    EXPECT_FALSE(day::isDueToday(model, promiseDue(std::nullopt)));
    EXPECT_FALSE(day::isDueToday(model, test::loop(q("p"), Loop::Kind::promise)));
    EXPECT_FALSE(day::isDueToday(model, reviewAsked));

    // Day or evening: the wind-down time (16:30), unless the user chose for today.
    Loop open = test::rankedReply(q("gmail:open"), 0.5, day(4, 8, 0));
    coreState(model).setLoops({open});
    // Builds the plan anew on each call, so changes to clock and override show at once. An empty
    // plan gives an empty string, which avoids back() on an empty vector and matches no expected
    // title.
    const auto laterTitle = [&] {
        const GamePlan plan = day::gamePlan(model);
        return plan.sections.empty() ? QString() : plan.sections.back().title;
    };
    test::setNow(model, day(4, 16, 29));
    EXPECT_EQ(laterTitle(), q("Can wait until tomorrow"));
    // The wind-down minute itself already belongs to the evening.
    test::setNow(model, day(4, 16, 30));
    EXPECT_EQ(laterTitle(), q("First thing tomorrow"));
    // The choice works both ways: false keeps the day plan past the wind-down, and true below
    // brings the evening plan at 11:00. The day number set next serves both, as both moments fall
    // on the 4th.
    dayState(model).setShutdownOverride(false);
    dayState(model).setShutdownOverrideDay(Calendar::current().dayNumber(day(4, 16, 30)));
    EXPECT_EQ(laterTitle(), q("Can wait until tomorrow"));
    test::setNow(model, day(4, 11, 0));
    dayState(model).setShutdownOverride(true);
    EXPECT_EQ(laterTitle(), q("First thing tomorrow"));

    // A follow-up with someone in the next meeting asks there.
    Loop followUp = test::loop(q("f"), Loop::Kind::followUp);
    followUp.counterpart = q("Dana");
    followUp.counterpartEmail = q("dana@example.com");
    followUp.receivedAt = day(3, 15, 0);
    coreState(model).setLoops({followUp});
    // The clock still stands at 11:00, so the meeting lies ahead. The attendee's address ties it
    // to the follow-up; with another address in its place below, the closing sentence goes.
    coreState(model).setMeetings({test::halfHourMeeting(q("Sync"), day(4, 14, 0), {q("dana@example.com")})});
    EXPECT_EQ(day::reasonLine(model, followUp), q("You asked yesterday. No reply yet. Ask at Sync."));
    coreState(model).setMeetings({test::halfHourMeeting(q("Sync"), day(4, 14, 0), {q("bo@example.com")})});
    EXPECT_EQ(day::reasonLine(model, followUp), q("You asked yesterday. No reply yet."));
}

// Runs each test once per zone, one west and one east of UTC. 16:30 in Los Angeles is already the
// next date in UTC, and midnight in Berlin is still the previous one, so a mix-up of local and UTC
// dates shows.
INSTANTIATE_TEST_SUITE_P(Zones, GamePlanTest, ::testing::Values("America/Los_Angeles", "Europe/Berlin"));

} // namespace
} // namespace brx::gameplantest
