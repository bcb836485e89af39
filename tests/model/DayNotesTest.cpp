// The day's notifications: when the morning and wind-down notes go, how they
// wait for the reads and give up, once a day across restarts, midnight and
// the clock changes, and what follows the morning note in each look.

#include "day/DayNotes.h"
#include "day/DaySummary.h"
#include "day/DayTexts.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/PromiseLens.h"
#include "platform/UserDefaults.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Notifier.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::kWednesday;
// A day off under the default working days. The clock-change test falls on Sundays and has to set
// its own working days for that reason.
const QDate kSaturday(2024, 6, 15);

using test::local;
using test::utc;

// Builds a meeting of half an hour, so one starting at 08:00 ends at 08:30. The id matters to the
// code under test: one beginning with "demo-" is used below for a sample meeting, which does not
// move the morning note.
Meeting standup(const QString& id, Timestamp start, bool tentative = false) {
    Meeting m;
    m.id = id;
    m.title = QStringLiteral("Standup");
    m.start = start;
    m.end = start + 1800;
    m.isTentative = tentative;
    return m;
}

// A model outside demo mode, morning at 08:45 and wind-down at 17:00, with
// no Google account and Slack quiet (the reads count as caught up), whose
// notes and follow-up work are recorded.
struct Day {
    // The order of these members matters. The directory must exist before the defaults file in it
    // is named, and the defaults before env() hands out their address. Destruction runs the other
    // way, so the model goes before the defaults it points to.
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.json"))};
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    int summariesAsked = 0;
    int plansPosted = 0;
    // What the summary stub reports back. A test that needs true must set it before the look that
    // triggers the summary.
    bool summarySent = false;

    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        // The model keeps its defaults in this Day's own file, so two Days share nothing unless a
        // test copies it across, as the restart check does.
        e.defaults = &defaults;
        return e;
    }

    Day() {
        // Note ids still reach the defaults with this set, which the restart check relies on when
        // it reads them back.
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) {
            // With demo mode on, the reads never count as caught up, so none of the timed notes
            // would go.
            p.demoMode = false;
            p.morningHour = 8;
            p.morningMinute = 45;
            p.shutdownHour = 17;
            p.shutdownMinute = 0;
        });
        // Notes are recorded in order instead of being shown. This and the stubs below capture the
        // Day by address, so it has to stay where it was built.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
        // The stub awaits nothing, so it finishes within the call and the counts can be read right
        // after lookAt without running an event loop.
        tickHandOffs(model).sendMorningSummary = [this](AppModel&) -> QCoro::Task<bool> {
            ++summariesAsked;
            co_return summarySent;
        };
        tickHandOffs(model).postMorningPlanToSlack = [this](AppModel&) -> QCoro::Task<bool> {
            ++plansPosted;
            co_return true;
        };
    }

    // Sets the clock and lets the day notes look.
    void lookAt(Timestamp t) {
        // The clock is set first because the notes are judged by the model's own time, not the
        // machine's.
        coreState(model).exactNow = t;
        day::postDayNotifications(model);
    }
    // Looks once a minute from `from` up to and including `to`.
    void runMinutes(Timestamp from, Timestamp to) {
        // Both ends are included: 08:46 to 12:00 makes 195 looks. If `from` lies after `to`, no
        // look happens.
        for (Timestamp t = from; t <= to; t = t + 60)
            lookAt(t);
    }
    // Google connected and read at `syncedAt` (none: not read yet).
    void connectGoogle(std::optional<Timestamp> syncedAt) {
        // Connecting an account is what makes the notes depend on mail. With a time of none, or
        // one before the note is due, they are held back.
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@example.com"))});
        sourcesState(model).setGoogleSyncedAt(syncedAt);
    }
    // Counts one kind of note by the start of its identifier, such as "morning:" or "shutdown:",
    // so notes of other kinds do not disturb the result.
    qsizetype count(const QString& prefix) const {
        return std::count_if(posted.begin(), posted.end(),
                             [&](const Notifier::Notification& n) { return n.identifier.startsWith(prefix); });
    }
};

// The note moves to 15 minutes before an early meeting, but no further forward than two hours
// before the set time. With the morning at 08:45 that floor is 06:45.
TEST(DayNotes, AnEarlyFirmMeetingBringsTheMorningNoteForwardAtMostTwoHours) {
    struct Case {
        const char* name;
        std::optional<Meeting> meeting;
        QTime expected;
    };
    // At 08:00 the note goes at 07:45. For 06:50 the sum gives 06:35, which is held at 06:45. A
    // meeting at 06:45 itself still counts, while one at 06:30 lies outside the window and leaves
    // 08:45 unchanged.
    const Case cases[] = {
        {"no meeting", std::nullopt, QTime(8, 45)},
        {"meeting at 08:00", standup(QStringLiteral("m"), local(kWednesday, 8, 0)), QTime(7, 45)},
        {"meeting at 06:50", standup(QStringLiteral("m"), local(kWednesday, 6, 50)), QTime(6, 45)},
        {"meeting at 06:45", standup(QStringLiteral("m"), local(kWednesday, 6, 45)), QTime(6, 45)},
        // Only meetings within the two hours before the morning count.
        {"meeting at 06:30", standup(QStringLiteral("m"), local(kWednesday, 6, 30)), QTime(8, 45)},
        {"meeting after the morning time", standup(QStringLiteral("m"), local(kWednesday, 9, 0)),
         QTime(8, 45)},
        {"tentative meeting", standup(QStringLiteral("m"), local(kWednesday, 8, 0), true), QTime(8, 45)},
        {"sample meeting", standup(QStringLiteral("demo-1"), local(kWednesday, 8, 0)), QTime(8, 45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        // 05:00 settles which day the time is worked out for and lies ahead of each expected
        // answer.
        coreState(d.model).exactNow = local(kWednesday, 5, 0);
        if (c.meeting) coreState(d.model).setMeetings({*c.meeting});
        EXPECT_EQ(day::morningNotificationTime(d.model),
                  local(kWednesday, c.expected.hour(), c.expected.minute()));
    }
}

TEST(DayNotes, TheMorningNoteGoesOnceAtItsTimeWithTheDaySummaryAndRecordsTodayOnly) {
    Day d;
    dayState(d.model).notified.insert(QStringLiteral("meeting:m1")); // not a day note
    // One second early, which pins the due time as the first moment at which the note may go.
    d.lookAt(local(kWednesday, 8, 44, 59));
    EXPECT_TRUE(d.posted.empty());

    d.lookAt(local(kWednesday, 8, 45));
    ASSERT_EQ(d.posted.size(), 1u);
    // The day number in the identifier is what makes the note once a day: the same day gives the
    // same id, and the next day a new one.
    const QString id = QStringLiteral("morning:") +
                       QString::number(Calendar::current().dayNumber(coreState(d.model).exactNow));
    EXPECT_EQ(d.posted[0].identifier, id);
    EXPECT_EQ(d.posted[0].title, "Your day is ready");
    EXPECT_EQ(d.posted[0].body, day::daySummary(d.model));
    // This is the weight outside a meeting. During one, the same note is sent as news instead.
    EXPECT_EQ(d.posted[0].weight, Notifier::Weight::needsYou);
    EXPECT_FALSE(d.posted[0].kind);
    // The full look then sends the summary, and posts the plan when none went.
    EXPECT_EQ(d.summariesAsked, 1);
    EXPECT_EQ(d.plansPosted, 1);
    // The list holds this one id although "meeting:m1" is also in the notified set, so what is
    // stored is filtered down to day notes.
    EXPECT_EQ(ModelDefaults::textList(d.defaults, QStringLiteral("dayNotesPosted")), TextList{id});

    d.runMinutes(local(kWednesday, 8, 46), local(kWednesday, 12, 0));
    EXPECT_EQ(d.posted.size(), 1u);

    // A restart the same day starts from what went (read back at start);
    // the next day has its own.
    Day again;
    // The second Day has a defaults file of its own, so the stored list is taken from the first
    // and put into its notified set by hand, standing in for the read at start.
    const std::optional<TextList> stored = ModelDefaults::textList(d.defaults, QStringLiteral("dayNotesPosted"));
    ASSERT_TRUE(stored);
    dayState(again.model).notified.insert(stored->begin(), stored->end());
    // At 09:00 a note not yet sent would still go, being less than an hour late. The silence
    // therefore comes from the restored id and not from the hour.
    again.lookAt(local(kWednesday, 9, 0));
    EXPECT_TRUE(again.posted.empty());
    again.lookAt(local(kWednesday.addDays(1), 8, 45));
    EXPECT_EQ(again.count(QStringLiteral("morning:")), 1);
}

// Two limits are at work. A first look more than an hour after 08:45 is too late, and a note
// already waiting for mail is given up two hours after its time, at 10:45.
TEST(DayNotes, TheMorningNoteWaitsForFreshMailAndIsGivenUpInTime) {
    struct Case {
        const char* name;
        QTime opened;       // when the app first looks
        // A default-made QTime is not valid, and isValid() below uses that to tell the cases that
        // wait for mail from those that don't.
        QTime mailReadAt;   // when mail is read (none: already fresh)
        bool planStarted;
        bool posted;
    };
    // First looked at 10:00 the note is 75 minutes late and is dropped; at 09:30 it is 45 minutes
    // late and goes, unless the plan was already started. Once waiting, 10:44 is the last minute
    // that works, and 10:45 is already out.
    const Case cases[] = {
        {"opened at 10:00, over an hour late", QTime(10, 0), QTime(), false, false},
        {"opened at 09:30, mail read at once", QTime(9, 30), QTime(), false, true},
        {"opened at 09:30, plan already started", QTime(9, 30), QTime(), true, false},
        {"waiting, mail read at 10:44", QTime(8, 45), QTime(10, 44), false, true},
        {"waiting, mail read at 10:45", QTime(8, 45), QTime(10, 45), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        // 09:00 merely picks the day here, since what is stored is the day number.
        if (c.planStarted)
            dayState(d.model).setPlanStartedDay(Calendar::current().dayNumber(local(kWednesday, 9, 0)));
        const Timestamp opened = local(kWednesday, c.opened.hour(), c.opened.minute());
        if (c.mailReadAt.isValid()) {
            // Connected, last read yesterday: the note waits for today's read.
            d.connectGoogle(local(kWednesday.addDays(-1), 18, 0));
            const Timestamp read = local(kWednesday, c.mailReadAt.hour(), c.mailReadAt.minute());
            // Stops a minute short of the read, so no look at that minute happens while mail is
            // still stale. For 10:44 the looks run from 08:45 to 10:43.
            d.runMinutes(opened, read - 60);
            EXPECT_TRUE(d.posted.empty());
            // The new read time has to be in place before the look, which is the one that should
            // release the note or find it given up.
            sourcesState(d.model).setGoogleSyncedAt(read);
            d.lookAt(read);
        } else {
            d.lookAt(opened);
        }
        EXPECT_EQ(d.count(QStringLiteral("morning:")), c.posted ? 1 : 0);
        // Mail is fresh by now in each case, so these looks show that a dropped note stays dropped
        // and a sent one is not repeated.
        d.runMinutes(local(kWednesday, 11, 0), local(kWednesday, 12, 0));
        EXPECT_EQ(d.count(QStringLiteral("morning:")), c.posted ? 1 : 0);
    }
}

TEST(DayNotes, ReadsCountAsCaughtUpOnlyWhenEverySourceIs) {
    struct Case {
        const char* name;
        // A std::function, because some of the rows capture `since` and so could not be held as
        // plain function pointers.
        std::function<void(Day&)> set;
        bool caughtUp;
    };
    // Stands for the moment a note is due. Mail counts as caught up when it was read since then,
    // not merely when it has been read at some time.
    const Timestamp since = local(kWednesday, 8, 45);
    const Case cases[] = {
        {"nothing connected", [](Day&) {}, true},
        {"demo mode",
         [](Day& d) { coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); }, false},
        {"mail read after the time", [&](Day& d) { d.connectGoogle(since + 1); }, true},
        {"mail read before the time", [&](Day& d) { d.connectGoogle(since - 1); }, false},
        {"mail never read", [](Day& d) { d.connectGoogle(std::nullopt); }, false},
        {"first inbox still being read",
         [&](Day& d) {
             // The read time alone would pass here. The first inbox must be finished too, or the
             // note would describe a half-read day.
             d.connectGoogle(since + 1);
             sourcesState(d.model).setReadingFirstInbox(true);
         },
         false},
        {"Slack catching up", [](Day& d) { sourcesState(d.model).slackCatchingUp = true; }, false},
        {"Slack holding with a retry set",
         [&](Day& d) {
             // Holding blocks the note while a retry is set, as there is still something to wait
             // for. The last row holds with no retry and counts as caught up, so the note is not
             // kept waiting for nothing.
             sourcesState(d.model).slackHolding = true;
             sourcesState(d.model).slackCatchUpRetryAt = since;
         },
         false},
        {"Slack holding, nothing to retry", [](Day& d) { sourcesState(d.model).slackHolding = true; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        c.set(d);
        EXPECT_EQ(day::readingCaughtUp(d.model, since), c.caughtUp);
    }
}

TEST(DayNotes, TheWindDownNoteFollowsTheLookTheOverrideAndItsLimits) {
    struct Case {
        const char* name;
        std::function<void(Day&)> set;
        QTime from;
        bool posted;
    };
    // Except for the 18:00 row, the looks start at 17:00 sharp, so a missing note comes from the
    // setting and not from the time.
    const Case cases[] = {
        {"full look", [](Day&) {}, QTime(17, 0), true},
        {"simple look",
         [](Day& d) { coreState(d.model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; }); },
         QTime(17, 0), false},
        {"simple window in the classic look",
         [](Day& d) {
             // The simple window alone suppresses the note. The classic look takes precedence over
             // it, so with both set the note goes as in the full look.
             coreState(d.model).mutatePrefs([](Preferences& p) {
                 p.simpleWindow = true;
                 p.classicLook = true;
             });
         },
         QTime(17, 0), true},
        {"day extended by hand",
         [](Day& d) {
             coreState(d.model).exactNow = local(kWednesday, 12, 0); // the override is for the day it is set
             dayState(d.model).setShutdownOverride(false);
         },
         QTime(17, 0), false},
        {"opened over an hour after the wind-down", [](Day&) {}, QTime(18, 0), false},
        {"demo mode never catches up",
         [](Day& d) { coreState(d.model).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         QTime(17, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        c.set(d);
        // Running on to 23:00 covers two things: the note is not repeated once sent, and one that
        // was held back does not turn up later.
        d.runMinutes(local(kWednesday, c.from.hour(), c.from.minute()), local(kWednesday, 23, 0));
        EXPECT_EQ(d.count(QStringLiteral("shutdown:")), c.posted ? 1 : 0);
        if (c.posted) {
            // The looks begin at 17:00, far too late for the morning note, so the last thing
            // posted is the wind-down.
            const Notifier::Notification& n = d.posted.back();
            EXPECT_EQ(n.title, "Time to wind down");
            EXPECT_EQ(n.body, day::endOfDayText(d.model));
        }
    }

    // Waiting for mail from 17:00, read at 19:59 it still goes; at 20:00 not.
    for (const auto& [readAt, posted] : {std::pair{QTime(19, 59), 1}, std::pair{QTime(20, 0), 0}}) {
        Day d;
        // A read at noon is older than the 17:00 wind-down, so it doesn't count and the note
        // starts out waiting. It waits for up to three hours, against two for the morning note.
        d.connectGoogle(local(kWednesday, 12, 0));
        const Timestamp read = local(kWednesday, readAt.hour(), readAt.minute());
        d.runMinutes(local(kWednesday, 17, 0), read - 60);
        sourcesState(d.model).setGoogleSyncedAt(read);
        d.lookAt(read);
        EXPECT_EQ(d.count(QStringLiteral("shutdown:")), posted) << readAt.toString().toStdString();
    }
}

// In the last hour of the day, with an item due today, the last call goes
// once, at the first look of that hour.
TEST(DayNotes, TheLastCallGoesOnceInTheLastHour) {
    Day d;
    Loop due = test::loop(QStringLiteral("gmail:due"));
    // Noon has already passed when the looks begin at 15:00, yet the item still counts as due
    // today: what matters is the day, not the hour.
    due.askedBy = local(kWednesday, 12, 0);
    coreState(d.model).setLoops({due});
    // The range stays clear of the other notes. 15:00 is too late for the morning one, and 16:59
    // is a minute before the wind-down.
    d.runMinutes(local(kWednesday, 15, 0), local(kWednesday, 16, 59));
    // ASSERT, because the iterator found below is dereferenced and needs a match to point at.
    ASSERT_EQ(d.count(QStringLiteral("lastcall:")), 1);
    const auto lastCall = std::find_if(d.posted.begin(), d.posted.end(), [](const Notifier::Notification& n) {
        return n.identifier.startsWith(QStringLiteral("lastcall:"));
    });
    EXPECT_EQ(lastCall->title, "1 due today");
}

TEST(DayNotes, NothingGoesOnADayOffAndANoteWaitingAtMidnightIsDropped) {
    Day off;
    // The range takes in both 08:45 and 17:00, so either note would show up if the day were
    // treated as a working day.
    off.runMinutes(local(kSaturday, 6, 0), local(kSaturday, 23, 0));
    EXPECT_TRUE(off.posted.empty());

    // The wind-down at 22:30 waits for mail past midnight; the new day's
    // wind-down lies ahead, so nothing goes, and the next evening it does.
    Day d;
    // A late wind-down is needed so that its waiting time, which would run to 01:30, crosses
    // midnight.
    coreState(d.model).mutatePrefs([](Preferences& p) {
        p.shutdownHour = 22;
        p.shutdownMinute = 30;
    });
    d.connectGoogle(local(kWednesday, 12, 0));
    d.runMinutes(local(kWednesday, 22, 30), local(kWednesday, 23, 59));
    // This read is later than Wednesday's 22:30 and would have released the note had it still been
    // waiting. It comes a minute into Thursday, whose own wind-down is 22:30 that evening.
    sourcesState(d.model).setGoogleSyncedAt(local(kWednesday.addDays(1), 0, 1));
    d.runMinutes(local(kWednesday.addDays(1), 0, 1), local(kWednesday.addDays(1), 1, 0));
    EXPECT_EQ(d.count(QStringLiteral("shutdown:")), 0);
    // The read at 00:01 is too old for Thursday evening, so it is renewed. A read at exactly the
    // due time is enough.
    sourcesState(d.model).setGoogleSyncedAt(local(kWednesday.addDays(1), 22, 30));
    d.lookAt(local(kWednesday.addDays(1), 22, 30));
    ASSERT_EQ(d.count(QStringLiteral("shutdown:")), 1);
    // The id carries Thursday's day number, so this is the new day's note and not Wednesday's
    // arriving late.
    EXPECT_EQ(d.posted.back().identifier,
              QStringLiteral("shutdown:") +
                  QString::number(Calendar::current().dayNumber(coreState(d.model).exactNow)));
}

TEST(DayNotes, InAMeetingEveryDayNoteArrivesQuietly) {
    Day d;
    // The notifier asks this when a note goes, so replacing it is enough and no meeting has to be
    // put into the calendar.
    listState(d.model).notifier->inMeeting = [] { return true; };
    d.lookAt(local(kWednesday, 8, 45));
    d.lookAt(local(kWednesday, 17, 0));
    // Exactly two, the morning note and the wind-down. With no items due and no look in the hour
    // before 17:00, there is no last call among them.
    ASSERT_EQ(d.posted.size(), 2u);
    for (const Notifier::Notification& n : d.posted)
        EXPECT_EQ(n.weight, Notifier::Weight::news) << n.identifier.toStdString();
}

TEST(DayNotes, TheSimpleLookSendsTheSummaryByItsChannelAndPostsTheNoteOnlyWhenItCouldNot) {
    struct Case {
        const char* name;
        // No choice and the choice `off` are separate values, but they lead to the same result: no
        // summary is asked for, and the note goes.
        std::optional<MorningSummaryChannel> channel;
        bool summarySent;
        int notes;
        int summaries;
        int plans;
    };
    // The note and the Slack plan are the fallback. When the summary goes out, neither follows;
    // when it was tried and not sent, the counts are one summary asked for, one note and one plan.
    const Case cases[] = {
        {"no channel", std::nullopt, false, 1, 0, 1},
        {"channel off", MorningSummaryChannel::off, false, 1, 0, 1},
        {"by Slack, sent", MorningSummaryChannel::slack, true, 0, 1, 0},
        {"by e-mail, not sent", MorningSummaryChannel::email, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        // Set before the looks start, since the first one at 08:45 already asks for the summary.
        d.summarySent = c.summarySent;
        coreState(d.model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = true;
            p.morningSummaryChoice = c.channel;
        });
        // This makes 46 looks, so counts of one also show that a summary that failed is not asked
        // for again each minute.
        d.runMinutes(local(kWednesday, 8, 45), local(kWednesday, 9, 30));
        EXPECT_EQ(d.count(QStringLiteral("morning:")), c.notes);
        EXPECT_EQ(d.summariesAsked, c.summaries);
        EXPECT_EQ(d.plansPosted, c.plans);
        // Marked as posted either way: it is never tried again today.
        EXPECT_EQ(dayState(d.model).notified.size(), 1u);
    }
}

TEST(DayNotes, AcrossTheClockChangesTheNoteTakesTheNextExistingOrFirstRepeatedTime) {
    // Set before a Day is built, so that the model's local times and day numbers are worked out in
    // this zone.
    test::ScopedTimeZone zone("America/New_York");
    struct Case {
        const char* name;
        QDate day;
        QTime morning;
        // Given in UTC so that the expected moment does not depend on the local-time conversion
        // being checked.
        Timestamp due; // in UTC
    };
    // In spring 07:00 UTC is 03:00 EDT, the first moment after the gap. In autumn 05:30 UTC is the
    // first 01:30, in EDT, and the second comes at 06:30 UTC in EST.
    const Case cases[] = {
        // 02:30 does not exist on 10 March 2024: the clocks jump to 03:00 EDT.
        {"spring forward", QDate(2024, 3, 10), QTime(2, 30), utc(QDate(2024, 3, 10), 7, 0)},
        // 01:30 happens twice on 3 November 2024: first in EDT.
        {"fall back", QDate(2024, 11, 3), QTime(1, 30), utc(QDate(2024, 11, 3), 5, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day d;
        coreState(d.model).mutatePrefs([&](Preferences& p) {
            // Both dates are Sundays, so the whole week is made working days; otherwise the day
            // off would keep the note back.
            p.workDays = {1, 2, 3, 4, 5, 6, 7};
            p.morningHour = c.morning.hour();
            p.morningMinute = c.morning.minute();
        });
        d.lookAt(c.due - 1);
        EXPECT_TRUE(d.posted.empty());
        d.lookAt(c.due);
        EXPECT_EQ(d.count(QStringLiteral("morning:")), 1);
        // The same local day all along: no second note an hour later.
        d.lookAt(c.due + 3600);
        // In the autumn case the wall clock reads 01:30 again at this look. The day number has not
        // changed, so the id already recorded stops a second note.
        EXPECT_EQ(d.count(QStringLiteral("morning:")), 1);
    }
}

} // namespace
} // namespace brx
