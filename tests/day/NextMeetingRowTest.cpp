// The next meeting row: the line under the start time as the clock runs,
// the item lines (reminders first, two at most), which links "Join" opens,
// and its reads, started as the row shows and stopped as it goes; the pill's
// fill, the surfaces' fills and the shells of the window's sky. Berlin time
// on a fake clock.

#include "day/NextMeetingRow.h"
#include "day/WindowBackdrop.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Pill.h"
#include "model/SourcesState.h"
#include "model/records/DemoDay.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/QmlWindow.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::next_meeting_row_test {
namespace {

Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

// Starts the clock at 10:00, an hour before the meeting that the tests show.
struct RowWorld : test::DayWorld {
    RowWorld() : DayWorld("Europe/Berlin") { start(at(10, 0)); }
    // The meeting with Ana and Ben at 11:00.
    Meeting meeting(std::optional<QString> link = std::nullopt) const {
        // The guests are given by address alone. The item lines are matched to the meeting through
        // those addresses.
        Meeting m = test::halfHourMeeting(QStringLiteral("Pricing review"), at(11, 0),
                                          {QStringLiteral("ana@acme.example"), QStringLiteral("ben@acme.example")});
        // Any text is taken as the link, also one that is no web address, so the tests can see
        // what the row makes of it.
        if (link)
            m.joinURL = Url(*link);
        return m;
    }
    void now(Timestamp t) {
        // The exact and the shown time are set together, so the row sees one moment whichever of
        // the two it reads.
        coreState(*model).exactNow = t;
        coreState(*model).setShownNow(t);
    }
};

Loop item(const char* id, LoopKind kind, const char* who, const char* email, const char* title) {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.counterpart = QString::fromUtf8(who);
    l.counterpartEmail = QString::fromLatin1(email);
    l.title = QString::fromUtf8(title);
    return l;
}

// One view is kept while the clock moves, so the line has to follow the model and cannot be fixed
// when the row is made.
TEST(NextMeetingRow, LineUnderTheStartFollowsTheClock) {
    RowWorld w;
    NextMeetingRowView row(*w.model, w.meeting());
    struct Case {
        double ahead; // seconds from now to the start
        const char* line;
    };
    // Minutes are rounded down, but not below one before the start: 3599 seconds give 59 minutes,
    // and 0.2 seconds still give one. A full hour ahead shows nothing. "now" lasts from the start
    // until just short of a minute later; at exactly 60 seconds it becomes "on now".
    const std::vector<Case> cases{
        {3600, ""},         {3599, "in 59 min"}, {120, "in 2 min"}, {119, "in 1 min"}, {59, "in 1 min"},
        {1, "in 1 min"},    {0.2, "in 1 min"},   {0, "now"},        {-59, "now"},       {-59.5, "now"},
        {-60, "on now"},    {-1800, "on now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        // Turns the distance back into a clock time: 120 ahead is 10:58, and -1800 is 11:30.
        w.now(at(11, 0) - c.ahead);
        EXPECT_EQ(row.subline(), QString::fromLatin1(c.line));
    }
    EXPECT_EQ(row.startText(), u"11:00");
    EXPECT_EQ(row.spoken(), QStringLiteral("Next: Pricing review at ") + shortTimeText(at(11, 0)));
}

// The meeting has three matching items and one about somebody else. The reminder comes first
// although it is third in the list, then the reply; the follow-up falls to the limit of two.
TEST(NextMeetingRow, ShowsTwoItemsWithRemindersFirst) {
    RowWorld w;
    coreState(*w.model).setLoops(
        {item("r1", LoopKind::reply, "Ana Roca", "ana@acme.example", "Numbers for the board"),
         item("f1", LoopKind::followUp, "Ben Ortiz", "ben@acme.example", "Signed lease"),
         item("m1", LoopKind::reminder, "Ana Roca", "ana@acme.example", "Offsite dates"),
         item("x1", LoopKind::reply, "Zed Quinn", "zed@other.example", "Not about this meeting")});
    NextMeetingRowView row(*w.model, w.meeting());
    // A line uses the first name only and starts the title in lower case, so "Numbers for the
    // board" by Ana Roca becomes "You owe Ana: numbers for the board". The last value is true for
    // reminders and follow-ups and false for replies.
    const std::vector<day::MeetingItemLine> expected{
        {QStringLiteral("m1"), QStringLiteral("Bring up with Ana: offsite dates"), true},
        {QStringLiteral("r1"), QStringLiteral("You owe Ana: numbers for the board"), false}};
    EXPECT_EQ(day::nextMeetingRow(*w.model, w.meeting()).lines, expected);

    // The prefix of each kind and its colour, and a counterpart without a
    // first name.
    const std::vector<day::MeetingItemLine> lines = day::meetingItemLines(
        {item("f", LoopKind::followUp, "Ben Ortiz", "", "Signed lease"),
         item("n", LoopKind::reply, "", "", "Budget")});
    EXPECT_EQ(lines, (std::vector<day::MeetingItemLine>{
                         {QStringLiteral("f"), QStringLiteral("Waiting on Ben: signed lease"), true},
                         {QStringLiteral("n"), QStringLiteral("You owe : budget"), false}}));
}

// Only http and https links with a host count as something to join. The button's state and the
// opening itself are tested apart.
TEST(NextMeetingRow, JoinOpensOnlyWebLinksOnce) {
    struct Case {
        const char* name;
        std::optional<QString> link;
        bool join;
    };
    const std::vector<Case> cases{
        {"https", QStringLiteral("https://meet.example.com/abc-defg"), true},
        {"plain http", QStringLiteral("http://meet.example.com/x"), true},
        {"no link", std::nullopt, false},
        {"a local file", QStringLiteral("file:///etc/passwd"), false},
        {"script", QStringLiteral("javascript:alert(1)"), false},
        {"an app's own scheme", QStringLiteral("zoommtg://zoom.us/join?confno=1"), false},
        {"a web scheme without a host", QStringLiteral("https:///nohost"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowWorld w;
        // Has to exist before openJoin is called, so that the link is recorded here.
        const test::OpenedLinks links;
        NextMeetingRowView row(*w.model, w.meeting(c.link));
        EXPECT_EQ(row.join(), c.join);
        // Called also when the row shows no Join, so the refusal has to be in the opening and not
        // just in a hidden button.
        row.openJoin();
        // Comparing the whole list also catches a link that was opened twice.
        EXPECT_EQ(links.opened, c.join ? QStringList{*c.link} : QStringList{});
    }
}

// The sample day's meeting shows its Join, but a sample's call is no real
// call: it opens nothing and says so. A real meeting's Join says nothing.
TEST(NextMeetingRow, JoinOnASampleMeetingOpensNothingAndSaysSo) {
    RowWorld w;
    const test::OpenedLinks links;
    const Meeting sample = demoMeetings(at(10, 0)).front();
    // Without a link the row would open nothing anyway, and the test would say nothing about
    // samples.
    ASSERT_TRUE(sample.joinURL);
    NextMeetingRowView row(*w.model, sample);
    EXPECT_TRUE(row.join());
    row.openJoin();
    EXPECT_EQ(links.opened, QStringList{});
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text, u"Sample only. There's no call to join.");

    // Takes the sample's message away, so a toast found at the end could only come from the real
    // meeting.
    coreState(*w.model).setToast(std::nullopt);
    NextMeetingRowView real(*w.model, w.meeting(QStringLiteral("https://meet.example.com/abc-defg")));
    real.openJoin();
    EXPECT_EQ(links.opened, QStringList{QStringLiteral("https://meet.example.com/abc-defg")});
    EXPECT_FALSE(coreState(*w.model).toast());
}

// The reads each row starts, recorded with the token that stops them.
struct RecordedReads {
    struct Read {
        QString meeting;
        // A copy of the token that the read was given. It shows a later cancel, so a test can ask
        // it long after the read has returned.
        CancelToken cancel;
    };
    std::vector<Read> reads;
    // Member initializers run before the constructor's body, so this keeps the former reads before
    // they are replaced.
    MeetingRowWork::Reads saved = MeetingRowWork::reads();
    RecordedReads() {
        // Ends at once without reading anything; the tests need only the start and the token. The
        // lambda holds this object's address, which is why the type cannot be copied.
        MeetingRowWork::reads() = [this](AppModel&, Meeting m, CancelToken cancel) -> QCoro::Task<> {
            reads.push_back({m.id, cancel});
            co_return;
        };
    }
    // The replaced function is shared by all rows, so it is put back for the tests that follow.
    ~RecordedReads() { MeetingRowWork::reads() = saved; }
    RecordedReads(const RecordedReads&) = delete;
    RecordedReads& operator=(const RecordedReads&) = delete;
};

// Goes through the life of the reads without a window: one start per meeting id, and a cancel when
// the meeting changes or the worker is destroyed.
TEST(NextMeetingRow, ReadsStartWithTheRowAgainForAnotherMeetingAndStopWithIt) {
    RowWorld w;
    const RecordedReads recorded;
    NextMeetingRowView row(*w.model, w.meeting());
    // Held by pointer so that the worker can be destroyed while the row lives on.
    auto work = std::make_unique<MeetingRowWork>();
    // The same order as in QML, where properties are set before the component is complete. The
    // reads wait for that second step.
    work->setRow(&row);
    EXPECT_TRUE(recorded.reads.empty()) << "nothing before the row is complete";
    work->componentComplete();
    ASSERT_EQ(recorded.reads.size(), 1u);
    EXPECT_EQ(recorded.reads[0].meeting, u"Pricing review");

    row.setMeeting(w.meeting()); // the same meeting drawn again
    EXPECT_EQ(recorded.reads.size(), 1u);

    Meeting other = w.meeting();
    // Everything but the id stays the same, so it is the id that makes this another meeting.
    other.id = QStringLiteral("standup");
    row.setMeeting(other);
    ASSERT_EQ(recorded.reads.size(), 2u);
    // The old read is stopped when the new one starts, so two meetings are not read for one row.
    EXPECT_TRUE(recorded.reads[0].cancel.isCancelled());
    EXPECT_EQ(recorded.reads[1].meeting, u"standup");
    EXPECT_FALSE(recorded.reads[1].cancel.isCancelled());

    // Destroying the worker is the only thing that happens here, so it must cancel its own read.
    work.reset();
    EXPECT_TRUE(recorded.reads[1].cancel.isCancelled());
}

// The same rule through the real QML component: showing it starts one read, and unloading it stops
// that read.
TEST(NextMeetingRow, RowOnScreenReadsAndStopsWhenItLeaves) {
    RowWorld w;
    const RecordedReads recorded;
    const test::LogCapture log;
    // Declared before the window, so it is still there when the window that refers to it is
    // destroyed.
    NextMeetingRowView row(*w.model, w.meeting(QStringLiteral("https://meet.example.com/abc")));
    // The Loader's active flag is exposed as "shown", which lets the test remove the row while the
    // window stays open.
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    required property NextMeetingRowView row
    property alias shown: loader.active
    width: 420; height: 120; visible: true
    Loader {
        id: loader
        width: 400
        sourceComponent: NextMeetingRow { view: root.row }
    }
})",
                           {{QStringLiteral("row"), QVariant::fromValue(&row)}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickWindow* window = shown.window;
    ASSERT_EQ(recorded.reads.size(), 1u);
    EXPECT_FALSE(recorded.reads[0].cancel.isCancelled());
    window->setProperty("shown", false);
    // The Loader's item is deleted later, not at once. Sending the deferred deletes here destroys
    // the row, and its worker with it, before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(recorded.reads[0].cancel.isCancelled());
    // Warnings from QML, such as a failed binding, would not fail the test by themselves, so the
    // log has to be empty.
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

TEST(WindowBackdrop, PillFillsAndSurfaceFills) {
    struct Pill {
        bool soft, pressed, hovered;
        double opacity;
    };
    // Pressed wins over hovered: a soft pill that is both has 0.14, not 0.11. Soft pills grow
    // stronger when touched, while solid ones fade from 1.0.
    for (const Pill& p : std::vector<Pill>{{true, false, false, 0.07},
                                           {true, false, true, 0.11},
                                           {true, true, false, 0.14},
                                           {true, true, true, 0.14},
                                           {false, false, false, 1.0},
                                           {false, false, true, 0.92},
                                           {false, true, true, 0.82}})
        EXPECT_EQ(day::pillOpacity(p.soft, p.pressed, p.hovered), p.opacity)
            << p.soft << p.pressed << p.hovered;

    using S = Paper::Surface;
    const Paper::Look light;
    // With the last argument true the list and the panel have no fill of their own, while the
    // message keeps the one it has otherwise.
    EXPECT_EQ(day::paperFill(S::list, light, true).alpha, 0);
    EXPECT_EQ(day::paperFill(S::panel, light, true).alpha, 0);
    EXPECT_EQ(day::paperFill(S::message, light, true), day::paperFill(S::message, light, false));
    EXPECT_EQ(day::paperFill(S::list, light, false), Paper::RGBA::bytes(244, 242, 237, 0.86));
    EXPECT_EQ(day::paperFill(S::list, {.dark = true}, false), Paper::RGBA::bytes(34, 32, 31, 0.70));
    // For every surface, high contrast alone leaves the light fill as it is, and reduced
    // transparency makes it fully opaque.
    for (S s : Paper::kSurfaces) {
        EXPECT_EQ(day::paperFill(s, {.highContrast = true}, false), day::paperFill(s, light, false));
        EXPECT_EQ(day::paperFill(s, {.reduceTransparency = true}, false).alpha, 1);
    }
}

// The shells disappear only while both hold: a Google account is connected and its first inbox is
// being read. The steps below turn on one condition after the other.
TEST(WindowBackdrop, SkyHasNoShellsWhileTheFirstInboxIsRead) {
    RowWorld w;
    Loop closed = item("closed", LoopKind::reply, "Zed Quinn", "zed@other.example", "Budget");
    closed.status = Loop::Status::done;
    // Closed half an hour before the world's 10:00 start, so this one item accounts for the single
    // shell expected below.
    closed.closedAt = at(9, 30);
    closed.resolution = QStringLiteral("Sent");
    coreState(*w.model).setLoops({closed});
    sourcesState(*w.model).setReadingFirstInbox(true);
    EXPECT_EQ(day::windowSkyState(*w.model, false).shells.size(), 1u) << "no Google account: shells";
    GoogleAccount account;
    account.email = QStringLiteral("me@acme.example");
    sourcesState(*w.model).setGoogleAccounts({account});
    const day::WindowSkyState reading = day::windowSkyState(*w.model, false);
    EXPECT_TRUE(reading.shells.empty());
    // Only the shells are left out during the read; the sky still has its colours.
    EXPECT_EQ(reading.colors.size(), 13u);
    // The account stays connected, so the shell's return is due to the finished read alone.
    sourcesState(*w.model).setReadingFirstInbox(false);
    EXPECT_EQ(day::windowSkyState(*w.model, false).shells.size(), 1u);
}

} // namespace
} // namespace brx::next_meeting_row_test
