// The midday check-in: when a free stretch of the work day opens one, its
// title and body, and that it goes once a day, also across a restart. New
// York and Berlin time on a fake clock; morning 08:45, wind-down 16:30.

#include "day/DayNotes.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace midday_check_in_test {
namespace {

// 2025-06-11 is a Wednesday, 2025-06-14 a Saturday.
const QDate kDay(2025, 6, 11);

// Wall-clock time in the zone that is current at the call, so the zone has to be set before this
// runs. The same arguments give another moment in New York than in Berlin.
Timestamp at(int h, int mi, int s = 0, QDate day = kDay) {
    return test::local(day, h, mi, s);
}

Loop middayReply(const char* id, const char* name) {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, at(8, 0));
    l.counterpart = QString::fromLatin1(name);
    l.counterpartEmail = QString::fromLatin1(name).toLower() + QStringLiteral("@example.com");
    Judgment judgment;
    judgment.effort = 0.2; // a minute's work
    l.judgment = judgment;
    return l;
}

Meeting middayMeeting(const char* id, Timestamp start, Timestamp end, int guests = 1) {
    Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = m.id;
    m.start = start;
    m.end = end;
    for (int i = 0; i < guests; ++i) {
        Meeting::Attendee a;
        a.email = i == 0 ? QStringLiteral("ann@example.com") : QStringLiteral("guest%1@example.com").arg(i);
        m.attendees.push_back(a);
    }
    return m;
}

// A day with the check-in switched on, no Google account (so the reads
// count as fresh), the morning note gone and the notes it posts recorded.
struct MiddayWorld : test::DayWorld {
    // The base class receives the zone before the body runs, so at(9, 0) is worked out only after
    // that.
    explicit MiddayWorld(const char* zone = "America/New_York") : DayWorld(zone) { start(at(9, 0)); }

    // Belongs to the world and not to the model, so it keeps its entries when start() runs again.
    // A test that restarts has to clear it first.
    std::vector<Notifier::Notification> posted;

    // Can be called again on the same world, which is how a restart is played. The settings and
    // hooks below are applied after the base call each time, so they land on the model that call
    // leaves in place.
    void start(Timestamp now) {
        DayWorld::start(now);
        coreState(*model).mutatePrefs([](Preferences& p) { p.middayCheckInChoice = true; });
        // The callback holds `this`, so the world must stay where it is, neither copied nor moved,
        // while the notifier can still call it.
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
        // Both hand-offs finish at once and report success, so a tick sends no mail and no Slack
        // message.
        tickHandOffs(*model).sendMorningSummary = [](AppModel&) -> QCoro::Task<bool> { co_return true; };
        tickHandOffs(*model).postMorningPlanToSlack = [](AppModel&) -> QCoro::Task<bool> { co_return true; };
        // Marks the morning note as gone for kDay alone, under the key "morning:" plus the day
        // number. Without it that note could turn up in `posted` beside the check-in and upset the
        // counts. The key also shows up in the stored list that the restart test reads.
        dayState(*model).notified.insert(QStringLiteral("morning:") +
                                         QString::number(Calendar::current().dayNumber(at(12, 0))));
    }
    // Moves the clock and asks for the note without posting it. Asking twice at the same moment
    // gives the note both times, which lets a test check that it exists and then read it.
    std::optional<day::DayNote> checkInAt(Timestamp t) {
        test::setNow(*model, t);
        return day::middayCheckInNote(*model);
    }
    // Three replies are enough to say something on their own, where two are not. Tests about time
    // or settings use this so that a missing note cannot be blamed on a lack of content. It
    // replaces the loops already there.
    void threeReplies() {
        coreState(*model).setLoops(
            {middayReply("g:1", "Ann"), middayReply("g:2", "Bo"), middayReply("g:3", "Cy")});
    }
};

// Folds "no note" and "which title" into one value, so a single comparison covers both and a
// missing note never gets dereferenced.
std::optional<QString> titleOf(const std::optional<day::DayNote>& note) {
    return note ? std::optional<QString>(note->title) : std::nullopt;
}

struct MiddayCase {
    const char* name;
    std::vector<Meeting> meetings;
    Timestamp now;
    std::optional<QString> title;
};

// The cases in the zone of the moment.
std::vector<MiddayCase> middayWindowCases() {
    // Formatted here and not spelled out, so the expected title follows the same time format as
    // the note.
    const QString untilHalfPastTwelve = QStringLiteral("Free until ") + shortTimeText(at(12, 30));
    const QString untilWindDown = QStringLiteral("Free until wind-down");
    // Leaves 11:00 to 12:30 free, well over the hour needed. With that settled, the cases at
    // 11:00, 11:04:59 and 11:05 test only how long after a meeting the check-in may still open:
    // less than five minutes.
    const std::vector<Meeting> endsAtEleven = {middayMeeting("a", at(10, 0), at(11, 0)),
                                               middayMeeting("b", at(12, 30), at(13, 0))};
    const QDate tomorrow = kDay.addDays(1);
    // The edges come from the 08:45 morning and the 16:30 wind-down. Two hours in is 10:45, so a
    // meeting that ended at 10:44 is too early. At 15:30 exactly 60 minutes are left, which is
    // enough; one second later it is 59:59 and no note comes. With no meeting just ended, the note
    // waits for 13:00 and wants no meeting left before wind-down: one at 16:00 blocks it even
    // though two hours are free, one at 16:30 does not.
    return {
        {"a meeting just ended", endsAtEleven, at(11, 0), untilHalfPastTwelve},
        {"4:59 after it ended", endsAtEleven, at(11, 4, 59), untilHalfPastTwelve},
        {"5 minutes after it ended", endsAtEleven, at(11, 5), std::nullopt},
        {"in a meeting", endsAtEleven, at(12, 45), std::nullopt},
        {"too early in the day", {middayMeeting("a", at(10, 0), at(10, 44))}, at(10, 44, 30), std::nullopt},
        {"two hours into the day", {middayMeeting("a", at(10, 0), at(10, 45))}, at(10, 45), untilWindDown},
        {"30 minutes before the next",
         {middayMeeting("a", at(13, 0), at(14, 0)), middayMeeting("b", at(14, 30), at(15, 0))},
         at(14, 0),
         std::nullopt},
        {"12:59 with nothing left", {}, at(12, 59), std::nullopt},
        {"13:00 with nothing left", {}, at(13, 0), untilWindDown},
        {"an hour before wind-down", {}, at(15, 30), untilWindDown},
        {"less than an hour before wind-down", {}, at(15, 30, 1), std::nullopt},
        {"a meeting at wind-down does not count",
         {middayMeeting("a", at(16, 30), at(17, 0))},
         at(14, 0),
         untilWindDown},
        {"a meeting left before wind-down",
         {middayMeeting("a", at(16, 0), at(16, 29))},
         at(14, 0),
         std::nullopt},
        {"tomorrow's meeting does not count",
         {middayMeeting("a", at(14, 0, 0, tomorrow), at(15, 0, 0, tomorrow))},
         at(14, 0),
         untilWindDown},
    };
}

TEST(MiddayCheckIn, OpensAfterAMeetingOrOnAQuietAfternoonWithinItsWindow) {
    for (const char* zone : {"America/New_York", "Europe/Berlin"}) {
        // Has to stand before the call to middayWindowCases(), which turns its clock times into
        // moments as it builds the table.
        test::ScopedTimeZone zoneScope(zone);
        for (const MiddayCase& c : middayWindowCases()) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            // A new world for each case, so that no note, meeting or clock setting carries over
            // from the one before.
            MiddayWorld w(zone);
            w.threeReplies();
            coreState(*w.model).setMeetings(c.meetings);
            EXPECT_EQ(titleOf(w.checkInAt(c.now)), c.title);
        }
    }
}

TEST(MiddayCheckIn, FollowsTheChoiceElseTheLookAndNeverAfterTheDayEnded) {
    struct Case {
        const char* name;
        std::optional<bool> choice;
        bool classicLook;
        std::optional<bool> ended;
        bool due;
    };
    const Case cases[] = {
        {"no choice, full look", std::nullopt, false, std::nullopt, false},
        {"no choice, classic look", std::nullopt, true, std::nullopt, true},
        {"chosen off in the classic look", false, true, std::nullopt, false},
        {"chosen on", true, false, std::nullopt, true},
        {"the day ended early", true, false, true, false},
        {"the day goes on", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiddayWorld w;
        w.threeReplies();
        // Overrides the choice that start() switched on. An unset choice falls back to the look,
        // while a set one wins either way: false keeps the note away even in the classic look.
        coreState(*w.model).mutatePrefs([&](Preferences& p) {
            p.middayCheckInChoice = c.choice;
            p.classicLook = c.classicLook;
        });
        test::setNow(*w.model, at(14, 0));
        // True closes the day at 14:00, long before wind-down, and stops the note. False and unset
        // both leave it open at that hour.
        dayState(*w.model).setShutdownOverride(c.ended);
        EXPECT_EQ(day::middayCheckInNote(*w.model).has_value(), c.due);
    }
    // Kept going past wind-down: still an hour before it is needed.
    MiddayWorld w;
    w.threeReplies();
    // 17:00 is half an hour past wind-down. Keeping the day going does not reopen the check-in,
    // because the free stretch is measured to 16:30.
    test::setNow(*w.model, at(17, 0));
    dayState(*w.model).setShutdownOverride(false);
    EXPECT_FALSE(day::middayCheckInNote(*w.model));
}

TEST(MiddayCheckIn, WantsSomethingToSay) {
    MiddayWorld w;
    coreState(*w.model).setLoops({middayReply("g:1", "Ann"), middayReply("g:2", "Bo")});
    EXPECT_FALSE(w.checkInAt(at(14, 0))) << "two replies and nothing else";
    w.threeReplies();
    // Checked first because the next line dereferences the note.
    ASSERT_TRUE(w.checkInAt(at(14, 0)));
    // The plan for the stretch names what it took; the replies line is left out.
    EXPECT_EQ(w.checkInAt(at(14, 0))->body, QStringLiteral("3 replies for Ann, Bo, and Cy, about 3 min."));

    // A meeting of seven: no card is looked for, so two replies say too little.
    coreState(*w.model).setLoops({middayReply("g:1", "Ann"), middayReply("g:2", "Bo")});
    // Ann is a guest here and in the meeting of six below, and the times are the same, so the
    // number of guests is all that separates no note from a note.
    coreState(*w.model).setMeetings(
        {middayMeeting("a", at(10, 0), at(11, 0)), middayMeeting("big", at(12, 30), at(13, 0), 7)});
    EXPECT_FALSE(w.checkInAt(at(11, 0)));
    // Six: the reply owed to Ann comes first.
    coreState(*w.model).setMeetings(
        {middayMeeting("a", at(10, 0), at(11, 0)), middayMeeting("six", at(12, 30), at(13, 0), 6)});
    // With the same two replies, the meeting now supplies the first sentence and the plan for the
    // stretch the second. Two replies of about a minute each give "about 2 min".
    const std::optional<day::DayNote> owed = w.checkInAt(at(11, 0));
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->title, QStringLiteral("Free until ") + shortTimeText(at(12, 30)));
    EXPECT_EQ(owed->body, QStringLiteral("Reply to Ann before your ") + shortTimeText(at(12, 30)) +
                              QStringLiteral(". 2 replies for Ann and Bo, about 2 min."));
}

TEST(MiddayCheckIn, WithoutAPlanForTheStretchTheRepliesAndWhatIsDueAreNamed) {
    MiddayWorld w;
    Loop due = middayReply("g:due", "Ann");
    // Already five hours past when the note is asked for at 14:00, yet still named as due today.
    // This is what lets a single reply make a note.
    due.askedBy = at(9, 0);
    coreState(*w.model).setLoops({due});
    // Held time fills the afternoon, so the plan has nothing for it.
    dayState(*w.model).setBusyBlocks(
        {BusyBlock{QStringLiteral("b"), QStringLiteral("Focus"), at(13, 0), at(16, 30)}});
    // The held time runs from 13:00 to wind-down, but it is no meeting, so the afternoon still
    // counts as quiet and the check-in opens. Only the plan sees it as taken.
    const std::optional<day::DayNote> note = w.checkInAt(at(14, 0));
    ASSERT_TRUE(note);
    // The replies line, then what is due.
    EXPECT_EQ(note->body, QStringLiteral("1 reply, about 1 min. Due today: an answer for Ann."));
}

TEST(MiddayCheckIn, PostedOnceADayOnWorkDaysOnlyAndNotAgainAfterARestart) {
    MiddayWorld w;
    w.threeReplies();
    // Ticks once a second from 13:00:00 to 13:05:00, both included. The note is due from the first
    // tick on, so each later one would post it again if the first had not been remembered.
    for (Timestamp t = at(13, 0); t <= at(13, 5); t = t + 1) {
        test::setNow(*w.model, t);
        day::postDayNotifications(*w.model);
    }
    ASSERT_EQ(w.posted.size(), 1u);
    const QString id = QStringLiteral("midday:") + QString::number(Calendar::current().dayNumber(at(13, 0)));
    EXPECT_EQ(w.posted[0].identifier, id);
    EXPECT_EQ(w.posted[0].title, QStringLiteral("Free until wind-down"));
    // "midday:" has seven characters, so mid(7) leaves the bare day number, shared by both keys.
    EXPECT_EQ(ModelDefaults::textList(w.defaults, QStringLiteral("dayNotesPosted")).value_or(TextList{}),
              (TextList{QStringLiteral("midday:") + id.mid(7), QStringLiteral("morning:") + id.mid(7)}));

    // A restart the same afternoon reads what went.
    w.posted.clear();
    // The new start marks only the morning note by hand, so the midday key can come only from what
    // was stored. The replies are set again below; otherwise an empty list could explain the
    // silence.
    w.start(at(14, 0));
    test::setNow(*w.model, at(14, 0));
    w.threeReplies();
    day::postDayNotifications(*w.model);
    EXPECT_TRUE(w.posted.empty());

    // Saturday is no work day; demo mode never reads as fresh.
    MiddayWorld weekend;
    weekend.threeReplies();
    test::setNow(*weekend.model, at(14, 0, 0, QDate(2025, 6, 14)));
    // Shows that the check-in is still switched on, so the silence on Saturday comes from the day
    // and not from the setting.
    EXPECT_TRUE(coreState(*weekend.model).prefs().middayCheckIn());
    day::postDayNotifications(*weekend.model);
    EXPECT_TRUE(weekend.posted.empty());
    MiddayWorld demo;
    demo.threeReplies();
    coreState(*demo.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_FALSE(demo.checkInAt(at(14, 0)));
}

} // namespace
} // namespace midday_check_in_test
} // namespace brx
