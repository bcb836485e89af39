/*
 * Checks the note taker panel's logic and its QML card against a recorder whose state the tests
 * set by hand. The first tests call static functions that turn a recorder state and a few flags
 * into a header, buttons, a warning and texts. The later ones build a recorder, a fake clock and a
 * view together: the test changes the recorder or the clock, then reads the result back from the
 * view, or presses a button and looks at the recorder and the callbacks. The last test loads the
 * card in a window and steps it through the states, collecting QML warnings.
 */
#include "capture/NoteTakerView.h"

#include "tests/support/FakeClock.h"
#include "tests/support/QmlWindow.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace brx::note_taker_view_test {
namespace {

using capture::NoteTakerView;
using meetings::MeetingRecorder;
using C = MeetingRecorder::State::Case;
using H = NoteTakerView::Header;
using State = MeetingRecorder::State;

// Every state gets the same title, id and time of 1000. The time equals the fake clock's start in
// Shown, so a recording begins with no time elapsed, and the fixed id lets a test compare what was
// opened with a freshly built state.
State stateOf(C which, double done = 0) {
    State s{which, QStringLiteral("Design review"), Timestamp{1000}};
    s.id = QStringLiteral("8c7f5a4e-3a39-4c5e-9a55-0b0a4d9a6c11");
    s.done = done;
    return s;
}

// What the header shows and which buttons it holds, by the recorder's
// state, the call looking over and the panel open.
TEST(NoteTakerView, HeaderAndButtonsByState) {
    // The first three fields are the input and the rest is what must come out. In each row
    // trailing is true exactly when buttons is not empty, so a new row should keep the two in
    // step.
    struct Case {
        C which;
        bool callOver;
        bool open;
        H header;
        bool live;
        bool trailing;
        std::vector<const char*> buttons;
    };
    // Only the open recording whose call is not over counts as live, and that is what gives it a
    // stop button; the same recording closed has none. A starting recorder shows the idle header.
    const Case cases[] = {
        {C::recording, false, false, H::recording, false, false, {}},
        {C::recording, false, true, H::recording, true, true, {"stop"}},
        {C::recording, true, false, H::callOver, false, true, {"keepGoing", "stop"}},
        // The question wins over the open card.
        {C::recording, true, true, H::callOver, false, true, {"keepGoing", "stop"}},
        {C::writing, false, true, H::writing, false, false, {}},
        {C::ready, false, false, H::ready, false, true, {"openNotes"}},
        {C::starting, false, true, H::idle, false, false, {}},
        {C::idle, false, true, H::idle, false, false, {}},
    };
    for (const Case& c : cases) {
        const State s = stateOf(c.which);
        // The results feed each other: live and header are worked out first, then both choose the
        // buttons, and live also goes into hasTrailingControl.
        const bool live = NoteTakerView::isLive(c.open, s, c.callOver);
        const H header = NoteTakerView::header(s, c.callOver);
        std::vector<QString> actions;
        for (const NoteTakerView::Button& b : NoteTakerView::buttons(header, live))
            actions.push_back(b.action);
        std::vector<QString> expected(c.buttons.begin(), c.buttons.end());
        const std::string at = "state " + std::to_string(int(c.which)) + " over " + std::to_string(c.callOver) +
                               " open " + std::to_string(c.open);
        EXPECT_EQ(header, c.header) << at;
        EXPECT_EQ(live, c.live) << at;
        EXPECT_EQ(NoteTakerView::hasTrailingControl(s, live, c.callOver), c.trailing) << at;
        EXPECT_EQ(actions, expected) << at;
    }
    // Stop and Open notes are the prominent ones.
    const auto over = NoteTakerView::buttons(H::callOver, false);
    EXPECT_EQ(over[0].text, QStringLiteral("Keep going"));
    EXPECT_FALSE(over[0].prominent);
    EXPECT_EQ(over[1].text, QStringLiteral("Stop"));
    EXPECT_TRUE(over[1].prominent);
    EXPECT_EQ(NoteTakerView::buttons(H::ready, false)[0].text, QStringLiteral("Open notes"));
}

// Not saving wins over no microphone, which wins over a silent call.
TEST(NoteTakerView, WarningsInTheirOrder) {
    struct Case {
        bool notSaving, lostMicrophone, callIsSilent;
        const char* text;
    };
    // Each row clears the highest flag still set, so the next warning down has to appear, until
    // the last row has no flag and expects no warning.
    const Case cases[] = {
        {true, true, true, "Not saving"}, {false, true, true, "No mic"}, {false, false, true, "Only you"},
        {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const auto w = NoteTakerView::warning(c.notSaving, c.lostMicrophone, c.callIsSilent);
        // A null text stands for no warning; moving on here keeps the checks below from reading an
        // empty optional.
        if (!c.text) {
            EXPECT_FALSE(w.has_value());
            continue;
        }
        ASSERT_TRUE(w.has_value()) << c.text;
        EXPECT_EQ(w->text, QString::fromUtf8(c.text));
        EXPECT_FALSE(w->tip.isEmpty()) << c.text;
    }
}

TEST(NoteTakerView, TimerAndProgressTexts) {
    // Fractions are cut, not rounded (7.9 gives 0:07), hours appear once needed (3723 is 3600 +
    // 120 + 3, so 1:02:03), and a negative time is held at zero.
    const std::pair<double, const char*> timers[] = {
        {0, "0:00"}, {7.9, "0:07"}, {59, "0:59"}, {60, "1:00"}, {754, "12:34"}, {3723, "1:02:03"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : timers)
        EXPECT_EQ(NoteTakerView::timerText(seconds), QString::fromUtf8(text)) << seconds;
    // The width is 70 times the share done, so 0.42 gives 29.4, but nothing done still gives 4.
    // The percentage is cut down, so 0.999 reads 99 and 100 appears only at 1.
    const std::tuple<double, const char*, double> progress[] = {
        {0, "Writing up, 0 percent", 4},
        {0.42, "Writing up, 42 percent", 29.4},
        {0.999, "Writing up, 99 percent", 69.93},
        {1, "Writing up, 100 percent", 70},
    };
    for (const auto& [done, label, width] : progress) {
        EXPECT_EQ(NoteTakerView::progressLabel(done), QString::fromUtf8(label)) << done;
        EXPECT_NEAR(NoteTakerView::progressWidth(done), width, 1e-9) << done;
    }
}

// The view is built from the recorder and the clock, so it must stay the last member: members are
// built in this order and destroyed in reverse.
struct Shown {
    test::FakeClock clock{Timestamp{1000}};
    MeetingRecorder recorder;
    NoteTakerView view{recorder, clock};
};

TEST(NoteTakerView, ButtonsActOnTheRecorder) {
    Shown s;
    std::vector<QString> opened;
    std::vector<QString> copied;
    // The view hands opening and copying to these callbacks, so the test can record the id and the
    // text it passes.
    s.view.openNotes = [&](const QString& id) { opened.push_back(id); };
    s.view.copyText = [&](const QString& text) { copied.push_back(text); };

    s.recorder.setState(stateOf(C::recording));
    s.recorder.setCallLooksOver(true);
    // Keep going withdraws the call-over question and leaves the recording running.
    s.view.press(QStringLiteral("keepGoing"));
    EXPECT_FALSE(s.recorder.callLooksOver());
    EXPECT_EQ(s.recorder.state().which, C::recording);

    // Open notes opens the ready meeting only.
    s.view.press(QStringLiteral("openNotes"));
    EXPECT_TRUE(opened.empty());
    s.recorder.setState(stateOf(C::ready));
    s.view.press(QStringLiteral("openNotes"));
    EXPECT_EQ(opened, std::vector<QString>{stateOf(C::ready).id});

    EXPECT_EQ(s.view.headsUpItem(), QStringLiteral("Copy a heads-up for the chat"));
    s.view.copyHeadsUp();
    // The second copy shows that the item still works after its label has changed, hence two
    // entries below.
    s.view.copyHeadsUp();
    EXPECT_EQ(s.view.headsUpItem(), QStringLiteral("Copied the heads-up"));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0], QStringLiteral("Heads up: I'm using Brenvix to take notes on this call."));
    // A new panel has not told yet.
    s.view.reset();
    EXPECT_EQ(s.view.headsUpItem(), QStringLiteral("Copy a heads-up for the chat"));
}

TEST(NoteTakerView, TheStatusAndTheLastFortyLines) {
    Shown s;
    s.recorder.setState(stateOf(C::recording));
    // The recording started at 1000 and the clock now reads 1075, so the status is 75 seconds,
    // 1:15.
    s.clock.advance(75);
    EXPECT_EQ(s.view.status(), QStringLiteral("1:15"));
    EXPECT_FALSE(s.view.statusWarns());

    MeetingTurns turns;
    for (int i = 0; i < 41; ++i)
        turns.push_back(MeetingTurn{i % 2 ? MeetingSpeaker::them : MeetingSpeaker::you, double(i), double(i) + 1,
                                    QStringLiteral("line %1").arg(i)});
    s.recorder.setLiveTurns(turns);
    const std::vector<meetings::BubbleRow>& lines = s.view.transcript()->rows();
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines.front().text, QStringLiteral("line 1"));
    EXPECT_EQ(lines.front().spoken, QStringLiteral("Them: line 1"));
    EXPECT_FALSE(lines.front().mine);
    EXPECT_EQ(lines.back().text, QStringLiteral("line 40"));
}

// The card drawn offscreen in each of its states, closed and open: no QML
// warning.
TEST(NoteTakerCardView, EachStateDrawsWithoutAWarning) {
    Shown s;
    // The window reads the view through this property, so the Shown above must be declared first
    // and outlive it.
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    property var view
    width: 420; height: 400; visible: true
    NoteTakerCard { anchors.fill: parent; view: root.view }
})",
                          {{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(&s.view))}});
    ASSERT_TRUE(shown.window) << shown.error;
    s.recorder.setState(stateOf(C::recording));
    QCoreApplication::processEvents();
    // The card casts its shadow: black at 18 %, 14 wide, 6 down.
    QQuickItem* shadow = shown.named("noteTakerShadow");
    ASSERT_TRUE(shadow);
    EXPECT_DOUBLE_EQ(shadow->property("shadowOpacity").toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(shadow->property("shadowRadius").toDouble(), 14);
    EXPECT_DOUBLE_EQ(shadow->property("shadowY").toDouble(), 6);
    EXPECT_DOUBLE_EQ(shadow->property("cornerRadius").toDouble(), 18);
    // Opening fits the panel to the open card at once; the card grows to it
    // with the panel's motion.
    QQuickItem* card = shown.named("noteTakerCard");
    ASSERT_TRUE(card);
    const double closedWidth = card->width();
    s.view.setOpen(true);
    // The panel leaves 16 on either side of the 380 wide card, 412 in all.
    EXPECT_DOUBLE_EQ(card->parentItem()->implicitWidth(), 380 + 2 * 16);
    // No events are processed between opening and this check, so the card is caught before it
    // reaches its full width.
    EXPECT_LT(card->width(), 380);
    EXPECT_GE(card->width(), closedWidth);
    // One turn contains markup characters, so the transcript is also drawn with text that looks
    // like HTML.
    s.recorder.setLiveTurns({MeetingTurn{MeetingSpeaker::them, 0, 2, QStringLiteral("<b>Hello</b> all")},
                             MeetingTurn{MeetingSpeaker::you, 2, 3, QStringLiteral("Hi")}});
    s.recorder.setNotes(QStringLiteral("Ask about the budget"));
    QCoreApplication::processEvents();
    // Events are processed after each change so that the card reacts to that state before the next
    // one replaces it.
    s.recorder.setCallLooksOver(true);
    QCoreApplication::processEvents();
    s.recorder.setCallLooksOver(false);
    State writing = stateOf(C::writing, 0.4);
    s.recorder.setState(writing);
    QCoreApplication::processEvents();
    s.recorder.setState(stateOf(C::ready));
    QCoreApplication::processEvents();
    s.recorder.setState(stateOf(C::idle));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::note_taker_view_test
