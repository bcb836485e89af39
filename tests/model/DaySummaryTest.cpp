// The morning paragraph: a table of model states and the exact text each
// gives, in US English and the process's own time zone.

#include "day/DaySummary.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/FirstThing.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::kWednesday;
using test::local;

// Every clock time in the table goes through here, so all rows sit on the same Wednesday unless
// they name another day through local().
Timestamp at(int h, int mi = 0) { return local(kWednesday, h, mi); }

// Shared base card. The title is built from the id, which is why the expected texts quote “Card
// p4” and “Card r”, and the 6:00 arrival lies before both clock times used here, 7:00 and 9:00.
Loop summaryCard(const QString& id, LoopKind kind = LoopKind::reply,
                 const QString& who = QStringLiteral("Zed Roe")) {
    Loop l = test::loop(id, kind);
    l.counterpart = who;
    l.title = QStringLiteral("Card ") + id;
    l.receivedAt = at(6);
    return l;
}

// Without askedBy the reply still counts as something that needs you, but it isn't named among
// those who need an answer today.
Loop reply(const QString& id, const QString& who, std::optional<Timestamp> askedBy = std::nullopt) {
    Loop l = summaryCard(id, LoopKind::reply, who);
    l.askedBy = askedBy;
    return l;
}

// The due date may be empty. Such a promise still adds its five minutes, yet counts neither as due
// today nor as overdue.
Loop promise(const QString& id, std::optional<Timestamp> due) {
    Loop l = summaryCard(id, LoopKind::promise);
    PromiseRef p;
    p.dueDate = due;
    l.promise = p;
    return l;
}

// One state and its exact text. setUp runs after the fixture's own SetUp, so a row can override
// the clock or the preferences set there.
struct Row {
    const char* name;
    std::function<void(AppModel&)> setUp;
    QString summary;
};

// Members are built in the order declared and destroyed in reverse: the world must come before the
// model that takes its env, and must outlive it. The locale is in place before SetUp and the test
// body run, so times come out as 10:30 AM.
class DaySummary : public ::testing::TestWithParam<Row> {
  protected:
    // The baseline for each row is 9:00 with demo mode off. Rows that need 7:00 or demo mode set
    // it again themselves.
    void SetUp() override {
        test::setNow(model, at(9));
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    test::ScopedLocale usEnglish;
};


// Ids run from 0 to n-1, so a row that adds more cards must give them other ids, as
// ElevenTwoMatter does with a and b. The first firstDue cards are asked for by 17:00 today and the
// rest have no date.
std::vector<Loop> replies(int n, int firstDue = 0) {
    std::vector<Loop> out;
    for (int i = 0; i < n; ++i)
        out.push_back(reply(QString::number(i), QStringLiteral("Zed Roe"), i < firstDue ? std::optional(at(17)) : std::nullopt));
    return out;
}

// Connecting this account without giving the model a calendar reading is what brings out the
// sentence about the calendar.
GoogleAccount workAccount() { return test::googleAccount(QStringLiteral("me@work.example")); }

// The comparison is exact, so punctuation, the narrow space before AM or PM and the order of
// sentences all count.
TEST_P(DaySummary, Paragraph) {
    GetParam().setUp(model);
    EXPECT_EQ(day::daySummary(model), GetParam().summary);
}

// The name becomes part of the test's name, so it must be unique and hold just letters, digits or
// underscores.
const Row kRows[] = {
    {"ClearDay", [](AppModel&) {}, QStringLiteral("A clear day.")},
    {"OneThingOneMeeting",
     [](AppModel& m) {
         // An undated promise is worth five minutes, and the free time named runs from 9:00 to the
         // 10:30 meeting.
         coreState(m).setLoops({promise(QStringLiteral("p"), std::nullopt)});
         coreState(m).setMeetings({test::halfHourMeeting(QStringLiteral("Design review"), at(10, 30))});
     },
     QStringLiteral(
         "1 meeting, and 1 thing needs you (about 5 min). First up: Design review at 10:30\u202FAM. "
         "Free until 10:30\u202FAM: 5 min for Zed.")},
    {"HalfMinuteRoundsUp",
     [](AppModel& m) {
         // A calendar invitation takes half a minute and a reply two, so the total of 2.5 must
         // show as 3.
         Loop invite = summaryCard(QStringLiteral("i"), LoopKind::review);
         invite.source = Loop::Source::calendar;
         coreState(m).setLoops({invite, reply(QStringLiteral("r"), QStringLiteral("Zed Roe"))});
     },
     QStringLiteral("2 things need you (about 3 min). Free until wind-down: 3 min for Zed.")},
    {"NothingLeftRaisedToOneMinute",
     [](AppModel& m) {
         // The steps list is present but empty, so there is no work left to add up; the text still
         // says 1 min rather than 0. The counterpart appears in full here, where a reply gives
         // just the first name.
         Loop handoff = summaryCard(QStringLiteral("h"), LoopKind::handoff);
         handoff.steps = std::vector<HandoffStep>{};
         coreState(m).setLoops({handoff});
     },
     QStringLiteral("1 thing needs you (about 1 min). Free until wind-down: 1 min for Zed Roe.")},
    {"BackByMorningCounts",
     [](AppModel& m) {
         // At 7:00 the card returning at 8:00 counts and the one returning at 9:00 does not. The
         // follow-up, the done card and the demo card also return at 8:00 and must stay out, which
         // leaves one reply of two minutes.
         test::setNow(m, at(7));
         Loop early = reply(QStringLiteral("early"), QStringLiteral("Zed Roe"));
         early.snoozedUntil = at(8);
         Loop late = reply(QStringLiteral("late"), QStringLiteral("Zed Roe"));
         late.snoozedUntil = at(9);
         Loop followUp = summaryCard(QStringLiteral("f"), LoopKind::followUp);
         followUp.snoozedUntil = at(8);
         Loop done = reply(QStringLiteral("d"), QStringLiteral("Zed Roe"));
         done.snoozedUntil = at(8);
         done.status = Loop::Status::done;
         Loop demo = reply(QStringLiteral("demo"), QStringLiteral("Zed Roe"));
         demo.snoozedUntil = at(8);
         demo.isDemo = true;
         coreState(m).setLoops({early, late, followUp, done, demo});
     },
     QStringLiteral("1 thing needs you (about 2 min).")},
    {"NoMorningTimeNothingBack",
     [](AppModel& m) {
         test::setNow(m, at(7));
         // Hour 24 is not an hour of the day, so there is no morning time to measure against and
         // the card returning at 8:00 is not counted.
         coreState(m).mutatePrefs([](Preferences& p) { p.morningHour = 24; });
         Loop early = reply(QStringLiteral("early"), QStringLiteral("Zed Roe"));
         early.snoozedUntil = at(8);
         coreState(m).setLoops({early});
     },
     QStringLiteral("A clear day.")},
    {"TenItemsShortForm", [](AppModel& m) { coreState(m).setLoops(replies(10)); },
     QStringLiteral("10 things need you (about 20 min). Free until wind-down: 20 min for Zed.")},
    {"ElevenNothingPressing", [](AppModel& m) { coreState(m).setLoops(replies(11)); },
     QStringLiteral("Nothing pressing; 11 things can wait. Free until wind-down: 22 min for Zed.")},
    {"ElevenTwoMatter",
     [](AppModel& m) {
         // Eleven cards bring the longer form, which ten do not. Ann is due at 17:00 and Ben was
         // due at 8:00, already past but still today, so two matter (2 × 2 = 4 min) and nine can
         // wait. The free time covers all eleven: 22 min.
         std::vector<Loop> list = replies(9);
         list.push_back(reply(QStringLiteral("a"), QStringLiteral("Ann Lee"), at(17)));
         list.push_back(reply(QStringLiteral("b"), QStringLiteral("Ben Ode"), at(8)));
         coreState(m).setLoops(list);
         coreState(m).setMeetings({test::halfHourMeeting(QStringLiteral("Standup"), at(14))});
     },
     QStringLiteral(
         "1 meeting. 2 things matter today (about 4 min); 9 more can wait. First up: Standup at "
         "2:00\u202FPM. "
         "Ann and Ben need an answer today. Free until 2:00\u202FPM: 22 min for Ann, Ben, and Zed.")},
    {"CalendarNotRead",
     [](AppModel& m) {
         // The same eleven replies as in ElevenNothingPressing, but with the calendar unread the
         // text drops the minutes, the free time and the remark that things can wait.
         sourcesState(m).setGoogleAccounts({workAccount()});
         coreState(m).setLoops(replies(11));
     },
     QStringLiteral("11 things need you. Your calendar couldn't be read.")},
    {"CalendarNotReadNothing", [](AppModel& m) { sourcesState(m).setGoogleAccounts({workAccount()}); },
     QStringLiteral("Nothing needs you. Your calendar couldn't be read.")},
    {"DemoModeNoCalendarWarning",
     [](AppModel& m) {
         // The account alone would give the calendar warning, as the row before shows; demo mode
         // must silence it.
         sourcesState(m).setGoogleAccounts({workAccount()});
         coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; });
     },
     QStringLiteral("A clear day.")},
    {"ManyNamesDue",
     [](AppModel& m) {
         // Ann counts once despite two cards, Dee counts because her date has passed, and Eve's is
         // tomorrow. That leaves Ann, Ben, Cy and Dee: two names and 2 more. The free time takes
         // in Eve as well, hence 3 more.
         coreState(m).setLoops(
             {reply(QStringLiteral("1"), QStringLiteral("Ann Lee"), at(17)),
              reply(QStringLiteral("2"), QStringLiteral("Ben Ode"), at(8)),
              reply(QStringLiteral("3"), QStringLiteral("Ann Lee"), at(17)),
              reply(QStringLiteral("4"), QStringLiteral("Cy Ray"), at(17)),
              reply(QStringLiteral("5"), QStringLiteral("Dee Fox"), local(kWednesday.addDays(-2), 9, 0)),
              reply(QStringLiteral("6"), QStringLiteral("Eve Kim"), local(kWednesday.addDays(1), 9, 0))});
     },
     QStringLiteral("6 things need you (about 12 min). Ann, Ben, and 2 more need an answer today. "
                    "Free until wind-down: 12 min for Ann, Ben, and 3 more.")},
    {"MovedMeetings",
     [](AppModel& m) {
         coreState(m).setMeetings({test::halfHourMeeting(QStringLiteral("Design review"), at(10, 30)),
                                   test::halfHourMeeting(QStringLiteral("Planning"), at(14)),
                                   test::halfHourMeeting(QStringLiteral("Retro"), at(16))});
         // The first time in a move is the old start. Design review tells its move in the first-up
         // sentence and is not repeated under Moved. Retro stays out because its second time falls
         // on the day before.
         dayState(m).setMeetingMoves(
             {{QStringLiteral("Design review"), MeetingMove{at(9, 30), at(8)}},
              {QStringLiteral("Planning"), MeetingMove{at(11), at(8)}},
              {QStringLiteral("Retro"), MeetingMove{at(15), local(kWednesday.addDays(-1), 14, 0)}}});
     },
     QStringLiteral("3 meetings, and nothing needs you. First up: Design review at 10:30\u202FAM (moved from "
                    "9:30\u202FAM). "
                    "Moved: Planning, now 2:00\u202FPM.")},
    {"WrapUpsPromisesAndFirstThingSuggested",
     [](AppModel& m) {
         std::vector<Loop> list;
         // Three recaps show that two names are given and the rest become “and more”. They take
         // two minutes each, so with four promises the total is 6 + 20 = 26.
         for (const char* name : {"Standup", "Design review", "Planning"}) {
             Loop recap = summaryCard(QString::fromUtf8(name), LoopKind::recap, QString::fromUtf8(name));
             list.push_back(recap);
         }
         // p1 and p2 fall later today, p3 was due yesterday and p4 has no date, which gives 2 due
         // today and 1 overdue.
         list.push_back(promise(QStringLiteral("p1"), at(18)));
         list.push_back(promise(QStringLiteral("p2"), at(12)));
         list.push_back(promise(QStringLiteral("p3"), local(kWednesday.addDays(-1), 12, 0)));
         list.push_back(promise(QStringLiteral("p4"), std::nullopt));
         coreState(m).setLoops(list);
         // The final true selects “as suggested last night”; the last row leaves it empty and gets
         // “You picked”. This note ends in a question mark, so no full stop follows the closing
         // quote.
         dayState(m).setFirstThing(FirstThing{Calendar::current().dayNumber(at(9)), QStringLiteral("p4"),
                                              QStringLiteral("Call Ann?"), true});
     },
     QStringLiteral(
         "7 things need you (about 26 min). 3 meetings still need wrapping up: Standup and Design review "
         "and more. Free until wind-down: 26 min for Zed. Starting with “Card p4”, as suggested last night. "
         "Your note: “Call Ann?” "
         "Promises: 2 due today, 1 overdue.")},
    {"FirstThingPickedDueToYouAndWaiting",
     [](AppModel& m) {
         // A follow-up holding a promise due today appears under “Due to you today”, with the
         // first letter of its title lowered to fit the sentence. It does not count among the
         // things that need you.
         Loop owed = summaryCard(QStringLiteral("f"), LoopKind::followUp, QStringLiteral("Ann Lee"));
         owed.source = Loop::Source::added;
         owed.title = QStringLiteral("Send the deck");
         PromiseRef p;
         p.dueDate = at(17);
         owed.promise = p;
         // The copy differs in id and date; due tomorrow, it must not show up.
         Loop owedTomorrow = owed;
         owedTomorrow.id = QStringLiteral("f2");
         owedTomorrow.promise->dueDate = local(kWednesday.addDays(1), 9, 0);
         Loop waiting = summaryCard(QStringLiteral("w"), LoopKind::waiting, QStringLiteral("Ann"));
         waiting.source = Loop::Source::added;
         AgentRef agent;
         // The last folder of the path, shop, names the place, and failed tests add the remark in
         // brackets. The other waiting card has no agent, so its why text stands there instead.
         agent.cwd = test::agentFolder(QStringLiteral("src/shop"));
         TurnWork work;
         work.tests = false;
         agent.work = work;
         waiting.agent = agent;
         Loop waitingOnMail = summaryCard(QStringLiteral("w2"), LoopKind::waiting, QStringLiteral("Ben"));
         waitingOnMail.source = Loop::Source::added;
         waitingOnMail.why = QStringLiteral("the contract");
         Loop pick = reply(QStringLiteral("r"), QStringLiteral("Zed Roe"));
         coreState(m).setLoops({owed, owedTomorrow, waiting, waitingOnMail, pick});
         dayState(m).setFirstThing(FirstThing{Calendar::current().dayNumber(at(9)), QStringLiteral("r"),
                                              QStringLiteral("Call Ann"), std::nullopt});
     },
     QStringLiteral(
         "1 thing needs you (about 2 min). Free until wind-down: 2 min for Zed. You picked “Card r” to start "
         "with. "
         "Your note: “Call Ann”. "
         "Due to you today: Ann to send the deck. Waiting on your next step: Ann in shop (tests failed) "
         "and Ben in the contract.")},
};

// Uses the row's name in place of an index, so a failure points straight to its state.
INSTANTIATE_TEST_SUITE_P(States, DaySummary, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brx
