/*
 * Checks the picker of "later" choices from its plain rules up to the drawn list: the text of a
 * time, the order of the rows, the highlight, the dividers, the place and the size. PickerWorld
 * fixes the zone, the locale, the clock and one card with a meeting the next day. A
 * LaterPickerModel is built from that model, a card's id and the callbacks of a Calls object,
 * which records the choices made and the requests to close. An id without a card, "gone", gives
 * the empty picker. The last tests put the same model behind the QML view and send it real key and
 * mouse events.
 */
#include "itempanel/LaterPicker.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/SendReport.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "ui/LocalOnlyNetwork.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStyleHints>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using list::LaterPickerRow;
using test::q;
using test::str;

// 2024-06-12, a Wednesday, in Berlin.
Timestamp wed(int h, int mi) { return test::local(test::kWednesday, h, mi); }
// The days are added to the calendar date and the hour is set afterwards, so the time on the clock
// is the one asked for. Negative days go back: dayAfter(-1, 16, 0) is Tuesday at 16:00.
Timestamp dayAfter(int days, int h, int mi) { return test::local(test::kWednesday.addDays(days), h, mi); }

// Each of these three helpers fills just the field that its kind needs and leaves the others at
// their defaults, so the result can be compared as a whole with a choice taken from a row.
LaterChoice whenTheyWrite() { return {LaterChoice::Kind::whenTheyWrite, {}, {}}; }
LaterChoice beforeMeeting(const char* id) { return {LaterChoice::Kind::beforeMeeting, QString::fromLatin1(id), {}}; }
LaterChoice until(Timestamp at) { return {LaterChoice::Kind::until, {}, at}; }

Meeting meetingWithAna(const char* id, Timestamp start) {
    Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = QStringLiteral("Weekly sync");
    m.start = start;
    m.end = start + 1800;
    // The attendee has the address that anaCard() gives its counterpart, and this ties the meeting
    // to the card. The title says nothing of Ana.
    m.attendees.push_back(Meeting::Attendee{QString(), QStringLiteral("ana@example.com"), std::nullopt, false});
    return m;
}

Loop anaCard() {
    Loop card = test::loop(QStringLiteral("a"));
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = QStringLiteral("ana@example.com");
    return card;
}

// Members are built in the order written, so the zone and the locale are in force before the model
// and its times exist, and last until the model is gone.
struct PickerWorld {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale english;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    PickerWorld() {
        test::setNow(model, wed(9, 0));
        coreState(model).setLoops({anaCard()});
        coreState(model).setMeetings({meetingWithAna("sync", dayAfter(1, 10, 0))});
    }
};

// What a picker did with its choices and requests to close.
struct Calls {
    std::vector<LaterChoice> chosen;
    int closes = 0;
    // The callbacks hold a pointer to this object, so it has to stay in place and outlive the
    // picker. The tests declare it before the picker for that reason.
    LaterPickerModel::Callbacks callbacks() {
        return {[this](const LaterChoice& c) { chosen.push_back(c); }, [this] { ++closes; }};
    }
};

// Calendar days decide the form, not hours. From Wednesday 23:00 to the next Wednesday 0:30 is 6
// days and an hour and a half, yet it gets month and day, while the longer stretch from Wednesday
// 9:00 to Tuesday 23:00 still gets the weekday. A past date is less than seven days ahead too, so
// even 30 days ago reads as a weekday.
TEST(LaterWhenText, SameDayWeekdayOrMonthAndDay) {
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTimeZone zone("Europe/Berlin");
    struct Case {
        const char* name;
        Timestamp now;
        Timestamp date;
        // UTF-16, because the expected texts hold U+202F, the narrow no-break space that the
        // locale puts before AM and PM. An ordinary space there would not compare equal.
        const char16_t* text;
    };
    const Case cases[] = {
        {"later the same day: the time alone", wed(9, 0), wed(15, 0), u"3:00\u202FPM"},
        {"just after midnight is another day", wed(23, 30), dayAfter(1, 0, 10), u"Thu 12:10\u202FAM"},
        {"three days ahead: weekday and time", wed(9, 0), dayAfter(3, 9, 0), u"Sat 9:00\u202FAM"},
        {"six days ahead, late: still the weekday", wed(9, 0), dayAfter(6, 23, 0), u"Tue 11:00\u202FPM"},
        {"seven days ahead: month and day", wed(23, 0), dayAfter(7, 0, 30), u"Jun 19, 12:30\u202FAM"},
        {"ten days ahead: month and day", wed(9, 0), dayAfter(10, 9, 0), u"Jun 22, 9:00\u202FAM"},
        {"a moment already past: the weekday", wed(9, 0), dayAfter(-1, 16, 0), u"Tue 4:00\u202FPM"},
        {"long past still reads as a weekday", wed(9, 0), dayAfter(-30, 16, 0), u"Mon 4:00\u202FPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list::laterWhenText(c.date, c.now, us, zone), QString::fromUtf16(c.text));
    }
}

TEST(LaterPickerRows, SortedByReturnWithTheUndatedFirstAndTiesInTheBuildersOrder) {
    PickerWorld w;
    // The meeting starts on Jun 22 at 9:15 and its row is expected at 9:00, so the card comes back
    // 15 minutes before the start. At ten days ahead it must move from fourth place in the built
    // list to the last row.
    coreState(w.model).setMeetings({meetingWithAna("sync", dayAfter(10, 9, 15))});
    // The list is out of order on purpose: two entries share 15:00 to show that a tie keeps the
    // built order, and "gone" names a meeting the model does not have. That last choice has no
    // time of return, so it sorts with the undated ones but keeps its calendar symbol.
    const std::vector<sending::LaterChoiceEntry> built{
        {q("This afternoon"), until(wed(15, 0))},
        {q("When Ana next writes"), whenTheyWrite()},
        {q("Saturday morning"), until(dayAfter(3, 9, 0))},
        {q("Before your meeting with Ana"), beforeMeeting("sync")},
        {q("Later today"), until(wed(15, 0))},
        {q("Before the meeting that was moved away"), beforeMeeting("gone")},
    };
    struct Row {
        const char* title;
        const char* symbol;
        const char16_t* time;
    };
    const Row expected[] = {
        {"When Ana next writes", "arrowshape.turn.up.left", u""},
        {"Before the meeting that was moved away", "calendar", u""},
        {"This afternoon", "clock", u"3:00\u202FPM"},
        {"Later today", "clock", u"3:00\u202FPM"},
        {"Saturday morning", "clock", u"Sat 9:00\u202FAM"},
        {"Before your meeting with Ana", "calendar", u"Jun 22, 9:00\u202FAM"},
    };
    const std::vector<LaterPickerRow> rows = list::laterPickerRows(
        w.model, anaCard(), built, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("Europe/Berlin"));
    // The loop indexes both lists by the same number, so a different count has to stop the test
    // first.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        const QString time = QString::fromUtf16(expected[i].time);
        EXPECT_EQ(rows[i].title, q(expected[i].title));
        EXPECT_EQ(rows[i].symbol, q(expected[i].symbol));
        EXPECT_EQ(rows[i].timeText, time);
        // Without a time the label is the title alone, with no trailing comma.
        EXPECT_EQ(rows[i].accessibleLabel, time.isEmpty() ? q(expected[i].title) : q(expected[i].title) + q(", ") + time);
        EXPECT_FALSE(rows[i].tooltip.isEmpty());
    }
    // Each row keeps its own choice, ties included.
    EXPECT_EQ(rows[2].choice, built[0].choice);
    EXPECT_EQ(rows[5].choice, beforeMeeting("sync"));
    // The compared start is 20 characters long, its last space included. The rest of the tooltip
    // is left open here.
    EXPECT_EQ(rows[4].tooltip.left(20), q("Off your list until "));
}

TEST(LaterPickerRows, TheCardsOwnChoicesStartWithWaitingAndFollowTheMeetings) {
    PickerWorld w;
    Calls calls;
    LaterPickerModel picker(w.model, q("a"), calls.callbacks());
    // Three rows are the fewest that give the loop below one pair of dated rows to compare.
    ASSERT_GE(picker.rowList().size(), 3u);
    EXPECT_EQ(picker.rowList().front().choice, whenTheyWrite());
    // Starts at 2 because the front row waits for a message and has no time of return. The first
    // pair compared is rows 1 and 2, and every row after the front one must have a time, since it
    // is read without a check.
    for (std::size_t i = 2; i < picker.rowList().size(); ++i)
        EXPECT_LE(*picker.rowList()[i - 1].returns, *picker.rowList()[i].returns) << i;

    // The meeting goes from the calendar: its row goes with it.
    int changes = 0;
    QObject::connect(&picker, &LaterPickerModel::rowsChanged, [&] { ++changes; });
    coreState(w.model).setMeetings({});
    // The count is read without a turn of the event loop, so the picker has to rebuild its rows
    // within setMeetings, and do so once for one change.
    EXPECT_EQ(changes, 1);
    for (const LaterPickerRow& row : picker.rowList())
        EXPECT_NE(row.choice.kind, LaterChoice::Kind::beforeMeeting);
}

// Moves of the highlight among `n` rows.
TEST(LaterPickerHighlight, MovesClampAndNeverWrap) {
    // With no highlight, a step down lands on row 0 and a step up on row n - 1. Otherwise the step
    // is added and the result is held within 0 and n - 1: from 7 with four rows, 7 + 1 = 8 becomes
    // 3. With no rows there is no last row to hold it to, so the highlight comes back unchanged,
    // be it empty or stale.
    struct Case {
        const char* name;
        std::optional<int> from;
        int d;
        int n;
        std::optional<int> to;
    };
    const Case cases[] = {
        {"down from nothing: the first row", std::nullopt, +1, 4, 0},
        {"up from nothing: the last row", std::nullopt, -1, 4, 3},
        {"down", 1, +1, 4, 2},
        {"up", 2, -1, 4, 1},
        {"down on the last row stays", 3, +1, 4, 3},
        {"up on the first row stays", 0, -1, 4, 0},
        {"a highlight past the end comes back to the last row", 7, +1, 4, 3},
        {"no rows: nothing changes", std::nullopt, +1, 0, std::nullopt},
        {"no rows keep a stale highlight as it is", 2, -1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list::movedHighlight(c.from, c.d, c.n), c.to);
    }
}

enum class Step { down, up, ret, esc, tab, digit, enter, letter };

// Qt has separate codes for the main Return key and the keypad's Enter, and the picker answers
// just the first, so the two are separate steps.
int keyOf(Step s) {
    switch (s) {
    case Step::down: return Qt::Key_Down;
    case Step::up: return Qt::Key_Up;
    case Step::ret: return Qt::Key_Return;
    case Step::esc: return Qt::Key_Escape;
    case Step::tab: return Qt::Key_Tab;
    case Step::digit: return Qt::Key_1;
    case Step::enter: return Qt::Key_Enter;
    case Step::letter: return Qt::Key_L;
    }
    // No Step gets here. The line is there because a switch over an enum does not count as
    // returning on every path.
    return 0;
}

// Each case plays its keys on a new picker and checks four results: the answer to every key, the
// highlight, the choice made and the requests to close. In "down twice, up once" the highlight
// goes from none to 0, 1 and back to 0.
TEST(LaterPickerKeys, SequencesOnACardAndOnAnEmptyPicker) {
    struct Case {
        const char* name;
        bool empty;
        std::vector<Step> keys;
        // One answer for each key, in order. False means the picker left the key for the window.
        std::vector<bool> handled;
        int highlighted;     // -1: none; -2: the last row
        int chosenRow;       // the row whose choice was chosen, -1: none
        int closes;
    };
    const Case cases[] = {
        {"down then return picks the first row", false, {Step::down, Step::ret}, {true, true}, 0, 0, 0},
        {"up from nothing then return picks the last row", false, {Step::up, Step::ret}, {true, true}, -2, -2, 0},
        {"down twice, up once", false, {Step::down, Step::down, Step::up}, {true, true, true}, 0, -1, 0},
        {"return with nothing highlighted goes on to the window", false, {Step::ret}, {false}, -1, -1, 0},
        {"escape closes and is handled", false, {Step::down, Step::esc}, {true, true}, 0, -1, 1},
        {"choosing keeps the highlight and does not close", false, {Step::down, Step::down, Step::ret},
         {true, true, true}, 1, 1, 0},
        {"no tab, digits, keypad enter or letters", false, {Step::down, Step::tab, Step::digit, Step::enter, Step::letter},
         {true, false, false, false, false}, 0, -1, 0},
        {"empty: arrows and return go on", true, {Step::down, Step::up, Step::ret}, {false, false, false}, -1, -1, 0},
        {"empty: escape still closes", true, {Step::esc}, {true}, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world and new records for each case, so no highlight or choice carries over into
        // the next.
        PickerWorld w;
        Calls calls;
        LaterPickerModel picker(w.model, c.empty ? q("gone") : q("a"), calls.callbacks());
        const int n = int(picker.rowList().size());
        // Makes sure the case runs on the kind of picker it names: an empty one for the unknown
        // id, one with rows for the card.
        ASSERT_EQ(n == 0, c.empty);
        // The number of rows depends on the choices the card gets, so the table writes -2 for the
        // last row and it becomes n - 1 here. The -1 for none passes through, which is also what
        // highlighted() returns without a highlight.
        const auto row = [n](int r) { return r == -2 ? n - 1 : r; };
        std::vector<bool> handled;
        for (Step s : c.keys)
            handled.push_back(picker.pressKey(keyOf(s)));
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(picker.highlighted(), row(c.highlighted));
        if (c.chosenRow == -1) {
            EXPECT_TRUE(calls.chosen.empty());
        } else {
            ASSERT_EQ(calls.chosen.size(), 1u);
            EXPECT_EQ(calls.chosen[0], picker.rowList()[std::size_t(row(c.chosenRow))].choice);
        }
        EXPECT_EQ(calls.closes, c.closes);
    }
}

enum class Hover { enter, leave, down, up };

// Leaving a row clears the highlight just when that row still has it. Enter row 2, press down,
// leave row 2: the highlight is on 3 by then and stays. The same rule lets the pointer enter a new
// row before the old one reports that it was left.
TEST(LaterPickerHover, ThePointerHighlightsAndLeavingClearsOnlyItsOwnRow) {
    struct Event {
        Hover what;
        int row = 0;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        int highlighted;
    };
    const Case cases[] = {
        {"entering a row highlights it", {{Hover::enter, 2}}, 2},
        {"leaving it clears the highlight", {{Hover::enter, 2}, {Hover::leave, 2}}, -1},
        {"a row moved to by the keys keeps its highlight when the pointer leaves",
         {{Hover::enter, 2}, {Hover::down}, {Hover::leave, 2}}, 3},
        {"entering the next row before leaving the last", {{Hover::enter, 1}, {Hover::enter, 2}, {Hover::leave, 1}}, 2},
        {"the keys go on from where the pointer is", {{Hover::down}, {Hover::enter, 3}, {Hover::up}}, 2},
        {"leaving a row that never had it changes nothing", {{Hover::down}, {Hover::leave, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerWorld w;
        Calls calls;
        LaterPickerModel picker(w.model, q("a"), calls.callbacks());
        // The cases reach row 3. With fewer rows a step down from 2 would stop at the last row and
        // the expected numbers would no longer hold.
        ASSERT_GE(picker.rowList().size(), 4u);
        for (const Event& e : c.events) {
            switch (e.what) {
            case Hover::enter: picker.hoverEnter(e.row); break;
            case Hover::leave: picker.hoverLeave(e.row); break;
            case Hover::down: picker.move(+1); break;
            case Hover::up: picker.move(-1); break;
            }
        }
        EXPECT_EQ(picker.highlighted(), c.highlighted);
    }
}

TEST(LaterPickerHover, AClickChoosesThatRowWithoutMovingTheHighlight) {
    PickerWorld w;
    Calls calls;
    LaterPickerModel picker(w.model, q("a"), calls.callbacks());
    // Puts the highlight on row 0, so that a click that moved it would show.
    picker.move(+1);
    picker.click(2);
    // No such row: the click must be ignored, which is why one choice is expected after two
    // clicks.
    picker.click(99);
    ASSERT_EQ(calls.chosen.size(), 1u);
    EXPECT_EQ(calls.chosen[0], picker.rowList()[2].choice);
    EXPECT_EQ(picker.highlighted(), 0);
}

// Divider i lies between rows i and i + 1 and disappears when either has the highlight. Highlight
// 1 hides dividers 0 and 1, while the first and the last row touch a single divider each.
TEST(LaterPickerDividers, OnlyThoseNextToTheHighlightedRowDisappear) {
    struct Case {
        std::optional<int> highlighted;
        std::vector<double> opacities; // of the dividers under rows 0, 1 and 2 of four
    };
    const Case cases[] = {
        {std::nullopt, {1, 1, 1}},
        {0, {0, 1, 1}},
        {1, {0, 0, 1}},
        {2, {1, 0, 0}},
        {3, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highlighted.value_or(-1));
        std::vector<double> opacities;
        for (int i = 0; i < 3; ++i)
            opacities.push_back(list::dividerOpacity(i, c.highlighted));
        EXPECT_EQ(opacities, c.opacities);
    }

    // The view's list has one divider fewer than the rows.
    PickerWorld w;
    // Nothing is chosen or closed here, so the picker gets no callbacks.
    LaterPickerModel picker(w.model, q("a"), {});
    // A step up from nothing lands on the last row, so the last divider has to be the hidden one
    // and the first stays drawn.
    picker.move(-1);
    const QVariantList shown = picker.dividerOpacities();
    ASSERT_EQ(shown.size(), qsizetype(picker.rowList().size()) - 1);
    EXPECT_EQ(shown.back().toDouble(), 0.0);
    EXPECT_EQ(shown.front().toDouble(), 1.0);
}

// The top is first tried 6 below the button: 100 + 28 + 6 = 134. It may reach 8 from the panel's
// bottom, so 358 gives 392 + 200 = 592 and just fits, while 359 gives 593 and goes above, to 359 -
// 6 - 200 = 153. If that would pass the top margin of 8, the picker is pinned at 600 - 8 - height,
// which is 32 for 560, and at 8 when even that is negative.
TEST(LaterPickerOrigin, BelowAboveOrPinnedAndShiftedLeft) {
    struct Case {
        const char* name;
        QRectF anchor;
        QSizeF picker;
        QPointF origin;
    };
    // Sideways the same margin of 8 holds in a panel 400 wide: a picker 330 wide may start at 400
    // - 8 - 330 = 62 at most, so a button at 300 gets 62. At 450 wide that limit is negative, and
    // the left margin of 8 wins.
    const QSizeF panel(400, 600);
    const Case cases[] = {
        {"below the button, at its left edge", {20, 100, 60, 28}, {330, 200}, {20, 134}},
        {"below when it just fits above the bottom margin", {20, 358, 60, 28}, {330, 200}, {20, 392}},
        {"above when there is no room below", {20, 359, 60, 28}, {330, 200}, {20, 153}},
        {"above when it just fits under the top margin", {20, 414, 60, 28}, {330, 400}, {20, 8}},
        {"pinned 8 from the bottom when neither fits", {20, 100, 60, 28}, {330, 560}, {20, 32}},
        {"but never above 8 from the top", {20, 100, 60, 28}, {330, 700}, {20, 8}},
        {"shifted left so that 8 remain on the right", {300, 100, 60, 28}, {330, 200}, {62, 134}},
        {"but never left of 8", {20, 100, 60, 28}, {450, 200}, {8, 134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list::laterPickerOrigin(c.anchor, c.picker, panel), c.origin);
    }
}

TEST(LaterPickerSize, AnEmptyPickerIsItsFrameAndAWideRowWidensIt) {
    EXPECT_EQ(list::laterPickerWidth(0), 330);
    // The frame takes 5 above and 5 below. Each row adds 36 and each divider between two rows adds
    // 1, so three rows make 120.
    EXPECT_EQ(list::laterPickerHeight(0), 10);
    EXPECT_EQ(list::laterPickerHeight(3), 10 + 3 * 36 + 2);
    // Symbol, title, the least gap and the time, 10 apart, inset 10 each side.
    EXPECT_EQ(list::laterRowWidth(200, 80, true), 10 + 20 + 10 + 200 + 10 + 12 + 10 + 80 + 10);
    // Without a time its 80 and one spacing of 10 go, but the least gap of 12 stays: 272 instead
    // of 362.
    EXPECT_EQ(list::laterRowWidth(200, 80, false), 10 + 20 + 10 + 200 + 10 + 12 + 10);
    // This row is 312 wide and with the frame 322, still under the least width of 330. The 400
    // below passes it and gives 410.
    EXPECT_EQ(list::laterPickerWidth(list::laterRowWidth(150, 80, true)), 330);
    EXPECT_EQ(list::laterPickerWidth(400), 410);
}

// The view, offscreen: its size, its keys (an ignored key reaches the
// window's own handler) and its clicks.
class LaterPickerViewTest : public ::testing::Test {
  protected:
    // Collects what the QML engine complains about from here on. The destructor turns each warning
    // into a failure, so a broken binding fails a test whose own checks pass.
    LaterPickerViewTest() {
        QObject::connect(&window.engine, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& w) { warnings += w; });
    }
    ~LaterPickerViewTest() override {
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << str(w.toString());
    }
    // The model is made before the window gets it, and the view is looked up after the layout,
    // when its size can be read. Keys go to the item with the active focus, so the view must have
    // it before a test presses any.
    void show(const QString& loopId) {
        ASSERT_TRUE(window.window) << window.error;
        picker = std::make_unique<LaterPickerModel>(world.model, loopId, calls.callbacks());
        window.window->setProperty("picker", QVariant::fromValue(picker.get()));
        window.layOut();
        view = window.item("view");
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->hasActiveFocus());
    }

    // The world and the records stand before the picker, so both still exist when it is destroyed.
    PickerWorld world;
    Calls calls;
    // The Item round the picker stands in for the rest of the window. Qt Quick hands a key that
    // the focused item did not accept to its parent, where it is counted in "passed" and goes no
    // further.
    test::QmlWindow window{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 500; height: 400; visible: true
    property var picker: null
    property alias view: view
    property int passed: 0
    Item {
        anchors.fill: parent
        Keys.onPressed: (event) => { passed++; event.accepted = true }
        LaterPicker { id: view; x: 20; y: 20; picker: win.picker }
    }
})"};
    std::unique_ptr<LaterPickerModel> picker;
    QQuickItem* view = nullptr;
    QList<QQmlError> warnings;
};

TEST_F(LaterPickerViewTest, EmptyIsA330By10FrameThatOnlyClosesOnEscape) {
    show(q("gone"));
    EXPECT_EQ(view->width(), 330);
    EXPECT_EQ(view->height(), 10);
    QTest::keyClick(window.window, Qt::Key_Down);
    QTest::keyClick(window.window, Qt::Key_Return);
    QTest::keyClick(window.window, Qt::Key_Escape);
    // Down and Return were passed on. Escape was used by the picker and so is missing from the
    // count.
    EXPECT_EQ(window.number("passed"), 2);
    EXPECT_EQ(calls.closes, 1);
}

TEST_F(LaterPickerViewTest, KeysAndAClickChooseRowsAndAnIgnoredReturnGoesOn) {
    show(q("a"));
    const int n = int(picker->rowList().size());
    ASSERT_GE(n, 3);
    EXPECT_GE(view->width(), 330);
    // The frame, the rows and one divider fewer than rows: four rows would give 10 + 144 + 3 =
    // 157.
    EXPECT_EQ(view->height(), 10 + 36 * n + (n - 1));

    QTest::keyClick(window.window, Qt::Key_Return);
    EXPECT_EQ(window.number("passed"), 1);
    EXPECT_TRUE(calls.chosen.empty());

    // Up from no highlight goes to the last row, so the Return that follows has something to
    // choose.
    QTest::keyClick(window.window, Qt::Key_Up);
    QTest::keyClick(window.window, Qt::Key_Return);
    ASSERT_EQ(calls.chosen.size(), 1u);
    EXPECT_EQ(calls.chosen[0], picker->rowList().back().choice);

    // A click in the middle of the second row, away from its text.
    const QPoint second(int(view->x() + view->width() / 2), int(view->y() + 5 + 36 + 1 + 18));
    // The pointer comes to the row first, as a hand's would; the click waits
    // out the double-click time of the presses of the tests before.
    QTest::mouseMove(window.window, second);
    // The point lies 60 below the top of the view: 5 of frame, 36 for the first row, 1 for the
    // divider and 18 to the middle of the second.
    QTest::mouseClick(window.window, Qt::LeftButton, {}, second,
                      QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
    ASSERT_EQ(calls.chosen.size(), 2u);
    EXPECT_EQ(calls.chosen[1], picker->rowList()[1].choice);
    // Still the one Return from the start: the picker used the later Up and Return itself.
    EXPECT_EQ(window.number("passed"), 1);
}

} // namespace
} // namespace brx
