// The glass day card: its rows by the state of the day (before the morning,
// the working day, wind-down by the clock or by hand, the day over), the
// bar's progress, the Join pill's strength, which call links it opens, the
// fold's first state and words, and the pinned meeting's reads, which the
// ticking clock must never start again. Berlin time on a fake clock, the
// working day 8:45 to 16:30.

#include "day/GlassDayCard.h"
#include "day/NextMeetingRow.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/SendReport.h"
#include "platform/UserDefaults.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/OpenedLinks.h"
#include "tests/support/QmlWindow.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::glass_day_card_test {
namespace {

// The day is fixed, so two calls differ only by the time of day and can be subtracted to give the
// seconds between them.
Timestamp at(int h, int mi, int s = 0) { return test::local(test::kWednesday, h, mi, s); }

// The base sets the zone first, and only then does the body ask for 10:00, so that time is read as
// Berlin time. A test that needs another hour moves the clock with now().
struct CardWorld : test::DayWorld {
    CardWorld() : DayWorld("Europe/Berlin") { start(at(10, 0)); }
    // A half hour from 11:00 with Ana and Ben. Without an id it keeps the one the helper gives,
    // and the tick test relies on two such meetings counting as the same one.
    Meeting meeting(std::optional<QString> link = std::nullopt, const char* id = nullptr) const {
        Meeting m = test::halfHourMeeting(QStringLiteral("Pricing review"), at(11, 0),
                                          {QStringLiteral("ana@acme.example"), QStringLiteral("ben@acme.example")});
        if (id)
            m.id = QString::fromLatin1(id);
        if (link)
            m.joinURL = Url(*link);
        return m;
    }
    // Sets the exact and the shown time together so that they can't disagree. The tests that move
    // time this way call refresh() before they read the card; those that use list::advanceClock
    // instead leave it to the card to notice.
    void now(Timestamp t) {
        coreState(*model).exactNow = t;
        coreState(*model).setShownNow(t);
    }
};

using day::DayCardLayout;

// Walks whole days step by step, because what a press of the wind-down button means depends on the
// hour and on earlier presses.
TEST(GlassDayCard, RowsFollowTheDayAndWindDown) {
    struct Step {
        const char* name;
        // Kept as plain numbers because the table is built before a world exists; at() turns them
        // into a time inside the loop.
        int hour; // the time of day, read in the world's zone
        int minute;
        bool toggle; // the wind-down button is pressed at `now` first
        bool pinned;
        DayCardLayout layout;
        bool header;
        bool restOfDay;
        const char* timeLeft;
    };
    // Each run of steps shares one day, so that a choice made for today holds.
    const std::vector<std::vector<Step>> runs{
        {{"before the morning", 8, 0, false, false, DayCardLayout::hidden, false, false, ""},
         {"before the morning, a meeting pinned", 8, 0, false, true, DayCardLayout::meetingOnly, false, false, ""},
         {"the morning time exactly", 8, 45, false, false, DayCardLayout::workingDay, true, false, "7 h 45 min left"},
         {"a minute before wind-down", 16, 29, false, false, DayCardLayout::workingDay, true, false, "1 min left"},
         {"the wind-down time exactly", 16, 30, false, false, DayCardLayout::windDown, false, true, ""}},
        {{"wind-down started at 14:00", 14, 0, true, false, DayCardLayout::windDown, false, true, "2 h 30 min left"},
         {"still on at 14:30", 14, 30, false, false, DayCardLayout::windDown, false, true, "2 h left"},
         {"ended at 15:00", 15, 0, true, false, DayCardLayout::workingDay, true, false, "1 h 30 min left"},
         {"on by the clock at 16:30", 16, 30, false, false, DayCardLayout::windDown, false, true, ""}},
        {{"ended at 17:00", 17, 0, true, false, DayCardLayout::hidden, false, false, ""},
         {"still over at 18:00", 18, 0, false, false, DayCardLayout::hidden, false, false, ""},
         {"over, a meeting pinned", 18, 0, false, true, DayCardLayout::meetingOnly, false, false, ""}},
    };
    for (const std::vector<Step>& run : runs) {
        // A new world for each run keeps a choice made for today out of the next run. It is
        // declared before the card, which works on its model and so must go first.
        CardWorld w;
        GlassDayCardView card(*w.model);
        for (const Step& s : run) {
            SCOPED_TRACE(s.name);
            w.now(at(s.hour, s.minute));
            card.setPinned(s.pinned ? std::optional(w.meeting()) : std::nullopt);
            // Pressed after the clock is set, since the same press starts wind-down at 14:00 and
            // ends it at 17:00.
            if (s.toggle)
                card.toggleWindDown();
            card.refresh();
            const day::DayCardState& st = card.state();
            EXPECT_EQ(st.layout, s.layout);
            EXPECT_EQ(card.shown(), s.layout != DayCardLayout::hidden);
            EXPECT_EQ(st.header, s.header);
            EXPECT_EQ(st.restOfDay, s.restOfDay);
            // The rule belongs to the unfolded day of the working layout. Wind-down shows the rest
            // of the day without it, and no step here opens the fold.
            EXPECT_EQ(st.restRule, false);
            EXPECT_EQ(st.timeLeft, QString::fromUtf8(s.timeLeft));
            EXPECT_EQ(st.meeting.has_value(), s.pinned);
            if (s.pinned) {
                // The pinned steps have the meeting alone on the card. With a header under it the
                // space is 3 instead, as the paddings test shows.
                EXPECT_EQ(st.meetingBottom, 10);
            }
            // The help text is checked just where the card is on show. A card with only a meeting
            // offers to start wind-down, like the working day does.
            if (s.layout != DayCardLayout::hidden) {
                EXPECT_EQ(st.windDownHelp, s.layout == DayCardLayout::windDown
                                               ? QStringLiteral("Wind-down is on: end it and go back to your working day")
                                               : QStringLiteral("Start wind-down: wrap up the day"));
            }
        }
    }
}

// The list area lets a hidden card fade and move out: it keeps drawing what
// it last showed, and takes up what the day gives when it shows again.
TEST(GlassDayCard, AHiddenCardLeavesWithWhatItLastShowed) {
    CardWorld w;
    GlassDayCardView card(*w.model);
    w.now(at(12, 0));
    card.refresh();
    ASSERT_TRUE(card.shown());
    // A copy taken while the card is on show, to compare with once it is gone.
    const QString left = card.timeLeft();
    ASSERT_FALSE(left.isEmpty());
    // By now wind-down is on by the clock, so the press that follows ends it rather than starts
    // it.
    w.now(at(17, 0));
    card.toggleWindDown(); // ended after the wind-down time: the day is over
    card.refresh();
    EXPECT_FALSE(card.shown());
    // The state is already the new one, while header(), timeLeft() and windDownHelp() still give
    // the values from 12:00. Code that needs the truth about the day has to read the state; the
    // other three are what gets drawn.
    EXPECT_EQ(card.state().layout, DayCardLayout::hidden);
    EXPECT_TRUE(card.header());
    EXPECT_EQ(card.timeLeft(), left);
    EXPECT_EQ(card.windDownHelp(), QStringLiteral("Start wind-down: wrap up the day"));
    // A pinned meeting brings the card back even though the day is over. Now the drawn values must
    // catch up: no header and no time left.
    card.setPinned(w.meeting());
    card.refresh();
    EXPECT_TRUE(card.shown());
    EXPECT_FALSE(card.header());
    EXPECT_TRUE(card.timeLeft().isEmpty());
}

TEST(GlassDayCard, ProgressPaddingsFoldAndWontFit) {
    CardWorld w;
    GlassDayCardView card(*w.model);
    w.now(at(8, 45));
    card.refresh();
    EXPECT_EQ(card.state().progress, 0);
    // The fill has a least width, so it isn't simply progress times width: at progress 0 a bar of
    // 200 still gets 4.
    EXPECT_EQ(card.fillWidth(200), 4) << "a dot at the start of the day";
    EXPECT_EQ(card.state().headerTop, 5);
    EXPECT_EQ(card.state().rowInset, 12);

    // The day is 465 minutes long; half of it is 3 h 52 min 30 s, which added to 8:45 gives this
    // time.
    w.now(at(12, 37, 30)); // halfway from 8:45 to 16:30
    // The pinned meeting isn't in this list, so the day line below counts one meeting and not two.
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("Design crit"), at(14, 0))});
    card.setPinned(w.meeting());
    card.setInPane(true);
    card.refresh();
    EXPECT_DOUBLE_EQ(card.state().progress, 0.5);
    EXPECT_DOUBLE_EQ(card.fillWidth(200), 100);
    EXPECT_EQ(card.state().headerTop, 0) << "under a pinned meeting";
    EXPECT_EQ(card.state().meetingBottom, 3) << "above the header";
    EXPECT_EQ(card.state().rowInset, 10);

    // The fold: closed at first (nothing stored), then open with its rule.
    const QString hours = QStringLiteral(". ") + shortTimeText(at(8, 45)) + QStringLiteral(" to ") +
                          shortTimeText(at(16, 30)) + QStringLiteral(". ");
    const QString line = card.state().dayLine;
    // There are really 3 h 52 min 30 s left. The text is coarser than the minute this far from the
    // end, though it still says "1 min left" at 16:29.
    EXPECT_EQ(line, QStringLiteral("3 h 50 min left \u00b7 1 meeting"));
    EXPECT_EQ(card.state().timeLeft, QStringLiteral("3 h 50 min left"));
    EXPECT_FALSE(card.showsDay());
    // The help is put together from the day line, the working hours and what a press will do. Only
    // the last part changes when the fold opens.
    EXPECT_EQ(card.state().foldHelp, line + hours + QStringLiteral("The rest of your day"));
    EXPECT_EQ(card.state().foldHint, QStringLiteral("Shows the rest of your day"));
    // No refresh() follows: the toggle has to bring the state up to date by itself.
    card.toggleDay();
    EXPECT_TRUE(card.state().restOfDay);
    EXPECT_TRUE(card.state().restRule);
    EXPECT_EQ(card.state().foldHelp, line + hours + QStringLiteral("Fold away the rest of your day"));
    EXPECT_EQ(card.state().foldHint, QStringLiteral("Hides the rest of your day"));
    // Too narrow for the day line: the time left.
    EXPECT_EQ(card.foldText(120, 120), line);
    // The first number is the width the line needs and the second the width there is. An exact fit
    // of 120 in 120 keeps the line, and one more gives it up.
    EXPECT_EQ(card.foldText(121, 120), QStringLiteral("3 h 50 min left"));

    // The won't-fit row from two hours before wind-down.
    w.now(at(14, 29, 59));
    card.refresh();
    EXPECT_FALSE(card.state().wontFit);
    // Two hours before 16:30 to the second: 14:29:59 is still too early and 14:30 itself counts.
    w.now(at(14, 30));
    card.refresh();
    EXPECT_TRUE(card.state().wontFit);
}

TEST(GlassDayCard, JoinIsSoftUntilTwoMinutesAndOpensOnlyWebLinks) {
    struct Soft {
        Timestamp now;
        bool soft;
    };
    {
        CardWorld w;
        GlassDayCardView card(*w.model);
        card.setPinned(w.meeting(QStringLiteral("https://meet.example.com/abc")));
        // The start is at 11:00. At 121 seconds before it the pill is soft, at 120 it is strong,
        // and it stays strong after the start, where the number in the message turns negative.
        for (const Soft& c : {Soft{at(10, 57, 59), true}, Soft{at(10, 58), false}, Soft{at(11, 5), false}}) {
            w.now(c.now);
            card.refresh();
            EXPECT_TRUE(card.join());
            EXPECT_EQ(card.joinSoft(), c.soft) << (at(11, 0) - c.now) << " s before the start";
        }
        // Relies on the last time in the loop, 11:05, which lies within the meeting. Putting
        // another time last would change this line.
        EXPECT_EQ(card.timeLine(), QStringLiteral("On now"));
    }

    struct Link {
        const char* name;
        std::optional<QString> link;
        bool join;
    };
    const std::vector<Link> links{
        {"https", QStringLiteral("https://meet.example.com/abc-defg"), true},
        {"no link", std::nullopt, false},
        {"a local file", QStringLiteral("file:///home/ana/.bashrc"), false},
        {"a network share", QStringLiteral("smb://fileserver/share/run.desktop"), false},
        {"script", QStringLiteral("javascript:alert(1)"), false},
    };
    for (const Link& c : links) {
        SCOPED_TRACE(c.name);
        CardWorld lw;
        // Records what is opened from here on, so it has to exist before openJoin() is called.
        const test::OpenedLinks opened;
        GlassDayCardView linkCard(*lw.model);
        linkCard.setPinned(lw.meeting(c.link));
        EXPECT_EQ(linkCard.join(), c.join);
        // Called even when there is no pill to press. The link must be checked in openJoin()
        // itself too, not just where the pill is shown or hidden.
        linkCard.openJoin();
        EXPECT_EQ(opened.opened, c.join ? QStringList{*c.link} : QStringList{});
    }
}

TEST(GlassDayCard, TimeLineOpensTheReminderFirst) {
    CardWorld w;
    // Tied to the meeting by Ana's address, which is also on the meeting's list of people.
    Loop owed = test::loop(QStringLiteral("r1"), LoopKind::reply);
    owed.counterpart = QStringLiteral("Ana Roca");
    owed.counterpartEmail = QStringLiteral("ana@acme.example");
    owed.title = QStringLiteral("Numbers for the board");
    Loop reminder = test::loop(QStringLiteral("m1"), LoopKind::reminder);
    reminder.counterpart = QStringLiteral("Ana Roca");
    reminder.counterpartEmail = QStringLiteral("ana@acme.example");
    reminder.title = QStringLiteral("Offsite dates");
    GlassDayCardView card(*w.model);
    card.setPinned(w.meeting());
    EXPECT_FALSE(card.timeLineOpens()) << "nothing open with them: plain text";
    // With no card to open, the line still tells the time, as plain text.
    EXPECT_EQ(card.timeLine(), QStringLiteral("At ") + shortTimeText(at(11, 0)));
    // The reply stands first in the list, so the reminder can't win merely by its place.
    coreState(*w.model).setLoops({owed, reminder});
    card.refresh();
    ASSERT_TRUE(card.timeLineOpens());
    // The title's first letter is lowered because it follows a colon in the middle of a sentence,
    // and Ana Roca is called by her first name.
    EXPECT_EQ(card.itemHelp(), QStringLiteral("Bring up with Ana: offsite dates. Open it in the list"));
    EXPECT_EQ(card.meetingSpoken(), QStringLiteral("Next: Pricing review at ") + shortTimeText(at(11, 0)));
    card.openItem();
    // Opening means moving the list's focus to that card; the id shows that it was the reminder
    // and not the reply.
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), std::optional<QString>(QStringLiteral("m1")));

    // The meeting row draws it in the card's form: the time line alone under
    // the title, opening the reminder, on the card's own glass.
    const NextMeetingRowView* row = card.meetingRow();
    ASSERT_TRUE(row);
    // Must hold before front() is read below, as an empty list has no first line.
    ASSERT_EQ(row->lines().size(), 1);
    const QVariantMap line = row->lines().front().toMap();
    EXPECT_EQ(line[QStringLiteral("text")].toString(), card.timeLine());
    EXPECT_EQ(line[QStringLiteral("id")].toString(), QStringLiteral("m1"));
    EXPECT_EQ(line[QStringLiteral("help")].toString(), card.itemHelp());
    EXPECT_TRUE(row->subline().isEmpty());
    EXPECT_EQ(row->titleHelp(), row->title());
    EXPECT_FALSE(row->layout()[QStringLiteral("surface")].toBool());
    // The row takes its left padding from the card, so a change to the card's inset can't leave
    // the meeting out of line with the other rows.
    EXPECT_EQ(row->layout()[QStringLiteral("leftPadding")].toDouble(), card.rowInset());
}

// The pinned meeting's row is kept between ticks; it must still follow the
// cards, a put-off card coming back as its time ends, and the clock going back.
TEST(GlassDayCard, KeptMeetingRowFollowsCardsAndPutOffEnds) {
    CardWorld w;
    Loop later = test::loop(QStringLiteral("r1"), LoopKind::reply);
    later.counterpart = QStringLiteral("Ana Roca");
    later.counterpartEmail = QStringLiteral("ana@acme.example");
    later.title = QStringLiteral("Numbers for the board");
    // Half a minute after the world's starting time, so the steps below can pass it in both
    // directions.
    later.snoozedUntil = at(10, 0, 30);
    coreState(*w.model).setLoops({later});
    GlassDayCardView card(*w.model);
    card.setPinned(w.meeting());
    const QString owed = QStringLiteral("You owe Ana: numbers for the board. Open it in the list");
    const QString reminded = QStringLiteral("Bring up with Ana: offsite dates. Open it in the list");
    Loop reminder = test::loop(QStringLiteral("m1"), LoopKind::reminder);
    reminder.counterpart = QStringLiteral("Ana Roca");
    reminder.counterpartEmail = QStringLiteral("ana@acme.example");
    reminder.title = QStringLiteral("Offsite dates");
    // The steps share one world and build on each other, so their order matters. At 10:00:20 the
    // card is away, at 10:00:31 it is back, and at 10:00:10 it is away again: whether it counts is
    // worked out from the clock and not remembered. The last step runs at 10:00:10 too, with the
    // reply still put off and the reminder free to show.
    const struct {
        const char* what;
        std::function<void()> step;
        QString help;
    } steps[] = {
        {"put off", [] {}, QString()},
        {"still put off", [&] { list::advanceClock(*w.model, at(10, 0, 20)); }, QString()},
        {"back when its time ends", [&] { list::advanceClock(*w.model, at(10, 0, 31)); }, owed},
        {"a second on", [&] { list::advanceClock(*w.model, at(10, 0, 32)); }, owed},
        {"the clock goes back", [&] { list::advanceClock(*w.model, at(10, 0, 10)); }, QString()},
        {"a new card",
         [&] {
             coreState(*w.model).setLoops({later, reminder});
         },
         reminded},
    };
    for (const auto& s : steps) {
        s.step();
        // There is no refresh() here on purpose. The card has to hear of the change itself, and
        // this gives its queued work a chance to run before the help is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(card.itemHelp(), s.help) << s.what;
    }
}

TEST(GlassDayCard, FoldStartsFromTheStoredBool) {
    struct Case {
        const char* name;
        std::optional<DefaultsValue> stored;
        bool open;
    };
    // A stored number 1 doesn't count as true: the fold opens for a real bool alone and otherwise
    // starts closed.
    const std::vector<Case> cases{
        {"nothing stored", std::nullopt, false},
        {"true", DefaultsValue(true), true},
        {"false", DefaultsValue(false), false},
        {"a number", DefaultsValue(qint64(1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardWorld w;
        if (c.stored) {
            // Asserted because a value that wasn't stored would let the closed cases pass for the
            // wrong reason.
            ASSERT_TRUE(w.defaults.set(QString::fromLatin1(day::kShowDayKey), *c.stored));
        }
        // The constructor has already started the world once, before the value was stored.
        // Starting it again lets the model come up with the value in place, and the card is made
        // only after that.
        w.start(at(10, 0));
        GlassDayCardView card(*w.model);
        EXPECT_EQ(card.showsDay(), c.open);
        EXPECT_EQ(card.state().restOfDay, c.open);
    }
}

// The reads each pinned row starts, recorded with the token that stops them.
struct CardReads {
    struct Read {
        QString meeting;
        // The test's own copy of the token, so it can still be asked after the row that started
        // the read is gone.
        CancelToken cancel;
    };
    std::vector<Read> reads;
    // Member initialisers run before the constructor's body, so this holds the real reads before
    // the body puts its own in their place.
    MeetingRowWork::Reads saved = MeetingRowWork::reads();
    CardReads() {
        MeetingRowWork::reads() = [this](AppModel&, Meeting m, CancelToken cancel) -> QCoro::Task<> {
            reads.push_back({m.id, cancel});
            co_return;
        };
    }
    // The hook is shared by the whole program; left in place, it would point at a dead recorder in
    // the next test.
    ~CardReads() { MeetingRowWork::reads() = saved; }
    // A copy would put the reads back a second time, and the hook would still write to the first
    // object.
    CardReads(const CardReads&) = delete;
    CardReads& operator=(const CardReads&) = delete;
};

TEST(GlassDayCard, TickingClockReadsOnceAndANewMeetingCancelsTheOld) {
    CardWorld w;
    // Declared before the card, so the hook is in place when the first read starts and is put back
    // only after the card and the window are gone.
    const CardReads recorded;
    const test::LogCapture log;
    GlassDayCardView card(*w.model);
    card.setPinned(w.meeting(QStringLiteral("https://meet.example.com/abc")));
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    required property GlassDayCardView card
    width: 400; height: 300; visible: true
    GlassDayCard { width: 380; card: root.card }
})",
                           {{QStringLiteral("card"), QVariant::fromValue(&card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(recorded.reads.size(), 1u);

    // A minute of the one-second tick, the panel pinning the same meeting
    // afresh at each, its title edited on the way.
    for (int s = 1; s <= 60; ++s) {
        // One second per turn, from 10:00:01 to 10:01:00, which is still well before the meeting
        // starts.
        list::advanceClock(*w.model, at(10, 0) + s);
        Meeting same = w.meeting(QStringLiteral("https://meet.example.com/abc"));
        // A changed title doesn't make another meeting. From the 31st second on it differs, and
        // still the running read must neither stop nor start again.
        if (s > 30)
            same.title = QStringLiteral("Pricing review (moved)");
        card.setPinned(same);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(recorded.reads.size(), 1u);
    EXPECT_FALSE(recorded.reads[0].cancel.isCancelled());

    // Same title, time and link as at first, but another id. That alone makes it a new meeting:
    // the old read is cancelled and a second one starts.
    card.setPinned(w.meeting(QStringLiteral("https://meet.example.com/abc"), "standup"));
    QCoreApplication::processEvents();
    ASSERT_EQ(recorded.reads.size(), 2u);
    EXPECT_TRUE(recorded.reads[0].cancel.isCancelled());
    EXPECT_EQ(recorded.reads[1].meeting, u"standup");

    // No meeting pinned: the row goes, and its reads stop.
    card.setPinned(std::nullopt);
    QCoreApplication::processEvents();
    // An object given to deleteLater() isn't deleted by processEvents() when no event loop is
    // running, so the deferred deletes are sent by hand. Without this the old row could still be
    // alive at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(recorded.reads[1].cancel.isCancelled());
    // The capture began before the card was made, so a warning at any point of the minute or while
    // the rows were swapped fails the test.
    EXPECT_TRUE(log.empty()) << log.all().toStdString();
}

// A window of a column's height holding the card `card`, named "dayCard".
constexpr const char* kTallCardWindow = R"(import QtQuick
import Brenvix
Window {
    id: root
    required property GlassDayCardView card
    width: 400; height: 600; visible: true
    GlassDayCard { objectName: "dayCard"; width: 380; card: root.card }
})";

// Folded, the card makes nothing of the rest of the day; the first unfold
// makes it, and the card grows by it at once.
TEST(GlassDayCard, TheRestOfTheDayIsMadeAtTheFirstUnfold) {
    CardWorld w;
    w.now(at(12, 0));
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("Design crit"), at(14, 0))});
    GlassDayCardView card(*w.model);
    // The same height as the window below.
    card.setColumnHeight(600);
    card.refresh();
    ASSERT_FALSE(card.state().restOfDay);
    test::QmlWindow shown(kTallCardWindow, {{QStringLiteral("card"), QVariant::fromValue(&card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Counts by the start of the class name, because the QML engine ends the names of such types
    // with a number that isn't fixed.
    const auto sections = [&] {
        int n = 0;
        for (QObject* o : shown.window->findChildren<QObject*>())
            n += QByteArray(o->metaObject()->className()).startsWith("DaySection_QMLTYPE_");
        return n;
    };
    auto* view = shown.window->findChild<QQuickItem*>(QStringLiteral("dayCard"));
    ASSERT_TRUE(view);
    EXPECT_EQ(sections(), 0);
    // Lets the layout settle first, as this height is what the later ones are measured against.
    QTest::qWait(50);
    const double folded = view->implicitHeight();

    card.toggleDay();
    // Checked with no event handling in between, so the section must be made within the toggle
    // itself. The height may take a little longer and is waited for.
    EXPECT_EQ(sections(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->implicitHeight() > folded + 40; }, 2000))
        << view->implicitHeight() << " against " << folded << " folded";
    card.toggleDay();
    // Back to exactly the folded height: the section that is kept must not take up room while it
    // is folded away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->implicitHeight() == folded; }, 2000));
    EXPECT_EQ(sections(), 1) << "kept for the next unfold";
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

// Under wind-down the card makes nothing of the working day's header; the
// day going back to work makes it at once, and it stays for the next time.
TEST(GlassDayCard, TheHeaderIsMadeWhenTheCardFirstShowsIt) {
    CardWorld w;
    w.now(at(14, 0));
    GlassDayCardView card(*w.model);
    card.setColumnHeight(600);
    // Started by hand, since at 14:00 the clock wouldn't do it. The window then opens on a card
    // that has never shown its header.
    card.toggleWindDown();
    card.refresh();
    ASSERT_FALSE(card.state().header);
    test::QmlWindow shown(kTallCardWindow, {{QStringLiteral("card"), QVariant::fromValue(&card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Looks the header up afresh at each call, as there is none to hold on to at first.
    const auto header = [&] { return shown.window->findChild<QQuickItem*>(QStringLiteral("dayCardHeader")); };
    EXPECT_FALSE(header());

    // Still before 16:30, so ending wind-down leads back to the working day and its header rather
    // than to a hidden card.
    w.now(at(15, 0));
    card.toggleWindDown();
    card.refresh();
    ASSERT_TRUE(card.state().header);
    ASSERT_TRUE(header());
    EXPECT_TRUE(header()->isVisible());
    // Being visible isn't enough: a header made late could still be left without a height.
    EXPECT_GT(header()->height(), 0);

    card.toggleWindDown();
    card.refresh();
    ASSERT_FALSE(card.state().header);
    // Separates hidden from destroyed: the item must still be found, and only its visibility goes.
    ASSERT_TRUE(header()) << "kept for the next time";
    EXPECT_FALSE(header()->isVisible());
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

// The won't-fit row is made when there first is something that won't fit,
// and shows then even though the card was made without it.
TEST(GlassDayCard, TheWontFitRowComesWhenItFirstHasSomething) {
    CardWorld w;
    // One second before the row may show, so the card is made and drawn without it.
    w.now(at(14, 29, 59));
    std::vector<Loop> reviews;
    // Ten cards and a meeting at 15:00 give the last two hours more than they can hold, so the row
    // has something to say once its time comes.
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        reviews.push_back(test::loop(QString::fromLatin1(id), Loop::Kind::review, Loop::Source::github));
    coreState(*w.model).setLoops(reviews);
    coreState(*w.model).setMeetings({test::halfHourMeeting(QStringLiteral("Design crit"), at(15, 0))});
    GlassDayCardView card(*w.model);
    card.setColumnHeight(600);
    card.refresh();
    ASSERT_FALSE(card.state().wontFit);
    test::QmlWindow shown(kTallCardWindow, {{QStringLiteral("card"), QVariant::fromValue(&card)}});
    ASSERT_TRUE(shown.window) << shown.error;
    // Returns the items and not just their number, because the place of the one row is checked
    // further down.
    const auto rows = [&] {
        std::vector<QQuickItem*> found;
        for (auto* item : shown.window->findChildren<QQuickItem*>())
            if (QByteArray(item->metaObject()->className()).startsWith("WontFitRow_QMLTYPE_"))
                found.push_back(item);
        return found;
    };
    auto* view = shown.window->findChild<QQuickItem*>(QStringLiteral("dayCard"));
    ASSERT_TRUE(view);
    // Time for a row to turn up if it were going to, and for the height to settle before it is
    // taken as the measure.
    QTest::qWait(50);
    EXPECT_TRUE(rows().empty());
    const double without = view->implicitHeight();

    w.now(at(14, 30));
    card.refresh();
    ASSERT_TRUE(card.state().wontFit);
    // The state says that it is time for the row, and the row's own shown() that it has content.
    // Both are needed before the drawn item is looked for.
    ASSERT_TRUE(card.wontFitRow()->shown());
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_TRUE(rows().front()->isVisible());
    // The wait also lets the layout finish, which the exact positions below depend on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->implicitHeight() > without + 10; }, 2000))
        << view->implicitHeight() << " against " << without << " without the row";
    // At the card's row inset, with the card's space under it.
    QQuickItem* row = rows().front();
    const double below = card.sizes().value(QStringLiteral("wontFitBottom")).toDouble();
    // The row's lower edge is mapped into the card's own coordinates. That edge plus the space
    // below must be the full height, which proves that the row comes last and that its space is
    // counted once.
    EXPECT_EQ(view->implicitHeight(), row->mapToItem(view, QPointF(0, row->height())).y() + below);
    EXPECT_EQ(row->mapToItem(view, QPointF()).x(), card.rowInset());
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx::glass_day_card_test
