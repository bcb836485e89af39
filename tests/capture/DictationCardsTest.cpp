/*
 * Checks the dictation cards in two layers. First the pill, rescue and fix views run as plain
 * objects on a fake clock, with callbacks that count what they do. Then the top panel shows them
 * in its real window, where card numbers decide which card a dismissal may close, and QML
 * warnings, sizes and the drawn notch are checked. Countdowns move when a test advances the fake
 * clock, while drawing and entrances need real event processing. The card number and the shared
 * WhereYouArePanel belong to the whole process, so tests count from the current number and unhook
 * the shared panel when done.
 */
#include "capture/AskAnywherePanel.h"
#include "capture/DictationCards.h"
#include "capture/NotchShapeItem.h"
#include "capture/NoteTakerView.h"
#include "capture/WhereYouAre.h"
#include "platform/DesktopAppearance.h"
#include "speech/DictationFixes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedAppearance.h"
#include "tests/support/WindowItems.h"
#include "ui/VoiceWave.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace brx::capture {
namespace {

using Kind = speech::DictationShowing::Kind;

// A table over pillLine(), which works out the whole look of the line from the state, the length
// of the hint and the notch.
TEST(DictationPill, TheLineFollowsTheDictation) {
    struct Row {
        const char* name;
        // Holds what is showing, then the hands-free flag, then the finishing flag. What is
        // showing outranks finishing: the done row has that flag set and still gets the done wave
        // at full width.
        PillState state;
        bool hintShort;
        VoiceWaveMode mode;
        // Unset where a caption stands in the floating line; hanging from a notch, the line keeps
        // its width even with a message.
        std::optional<double> width;
        int bars;
        bool showsHint;
        const char* caption;
        // Hanging from a notch this wide: the open body is 56 wider (24
        // while writing) and the line 28 narrower than that.
        std::optional<double> notch = std::nullopt;
        // Zero for a floating pill. A notch 120 wide opens to 120 + 56 = 176 with a line of 176 -
        // 28 = 148; while writing it opens to 120 + 24 = 144 with a line of 116.
        double openWidth = 0;
    } rows[] = {
        {"listening", {}, false, VoiceWaveMode::live, 88, 18, false, nullptr},
        {"hands-free, long hint", {{}, true, false}, false, VoiceWaveMode::live, 214, 18, true, nullptr},
        {"hands-free, key cap", {{}, true, false}, true, VoiceWaveMode::live, 142, 18, true, nullptr},
        {"hands-free while finishing", {{}, true, true}, false, VoiceWaveMode::working, 52, 11, false, nullptr},
        {"writing", {{Kind::writing, {}}, false, false}, false, VoiceWaveMode::working, 52, 11, false, nullptr},
        {"done", {{Kind::done, {}}, false, true}, false, VoiceWaveMode::done, 88, 18, false, nullptr},
        {"failed", {{Kind::failed, {}}, false, false}, false, VoiceWaveMode::failed, 88, 18, false, nullptr},
        {"said", {speech::DictationShowing::said("No microphone")}, false, VoiceWaveMode::live, std::nullopt, 18,
         false, "No microphone"},
        {"copied", {{Kind::copied, {}}, false, false}, false, VoiceWaveMode::live, std::nullopt, 18, false, "Copied"},
        {"drawn notch", {}, false, VoiceWaveMode::live, 148, 30, false, nullptr, 120, 176},
        {"drawn notch, writing", {{Kind::writing, {}}, false, false}, false, VoiceWaveMode::working, 116, 23, false,
         nullptr, 120, 144},
        {"drawn notch, long hint", {{}, true, false}, false, VoiceWaveMode::live, 148, 5, true, nullptr, 120, 176},
        {"drawn notch, key cap", {{}, true, false}, true, VoiceWaveMode::live, 148, 19, true, nullptr, 120, 176},
        {"drawn notch, a message keeps the width", {speech::DictationShowing::said("No microphone")}, false,
         VoiceWaveMode::live, 148, 30, false, "No microphone", 120, 176},
    };
    for (const Row& row : rows) {
        const PillLine line = pillLine(row.state, row.hintShort, row.notch);
        EXPECT_EQ(line.openWidth, row.openWidth) << row.name;
        EXPECT_EQ(line.mode, row.mode) << row.name;
        EXPECT_EQ(line.width, row.width) << row.name;
        EXPECT_EQ(line.bars, row.bars) << row.name;
        EXPECT_EQ(line.showsHint, row.showsHint) << row.name;
        // A null caption is turned into no value by hand, since a QString made from a null pointer
        // would count as a caption that is set.
        EXPECT_EQ(line.caption, row.caption ? std::optional<QString>(row.caption) : std::nullopt) << row.name;
        EXPECT_EQ(line.showsPasteKey, row.state.showing.kind == Kind::copied) << row.name;
    }
}

TEST(DictationPill, TheHintNamesTheHoldKeyAndShrinksToItsCapAfterASecondAndAHalf) {
    test::FakeClock clock;
    DictationPillView pill(clock);
    pill.setState({{}, true, false, DictationHoldKey::rightOption});
    EXPECT_EQ(pill.hintText(), "Tap right Alt to finish");
    EXPECT_EQ(pill.hintKey(), "right Alt");
    EXPECT_EQ(pill.hintLabel(), "Listening. Tap Right Alt to finish, or press Escape to stop.");
    EXPECT_FALSE(pill.hintShort());
    EXPECT_EQ(pill.lineWidth(), 214);
    clock.advance(1.4);
    EXPECT_FALSE(pill.hintShort());
    clock.advance(0.2);
    EXPECT_TRUE(pill.hintShort());
    EXPECT_EQ(pill.lineWidth(), 142);
    // Leaving hands-free and entering it again shows the long hint first.
    pill.setState({{}, false, false, DictationHoldKey::rightOption});
    pill.setState({{}, true, false, DictationHoldKey::rightOption});
    EXPECT_FALSE(pill.hintShort());
}

// Collects what a card reports back: how often it asked to be closed, and the texts it handed over
// for copying.
struct Closer {
    int closed = 0;
    QStringList copied;
};

// The opening title and hint depend on whether the text is already on the clipboard. After a copy
// both rows read the same.
TEST(DictationRescueCard, TextsCopyAndCountdown) {
    struct Row {
        bool onClipboard;
        const char* title;
        const char* hintBefore;
    } rows[] = {
        {true, "Couldn't type it here, so it's copied", "Paste it with Ctrl+V"},
        {false, "In case it didn't land", "Copy it, then paste with Ctrl+V"},
    };
    for (const Row& row : rows) {
        test::FakeClock clock;
        Closer c;
        DictationRescueView card(clock, QStringLiteral("see you at ten"), row.onClipboard, [&] { ++c.closed; },
                                 [&](const QString& t) { c.copied << t; });
        EXPECT_EQ(card.title(), row.title);
        EXPECT_EQ(card.hint(), row.hintBefore);
        EXPECT_EQ(card.copyLabel(), "Copy");
        // Copying passes on the text, changes the label and hint, and swaps the long countdown for
        // a short one: the card is still there after 1.1 s and gone by 1.3 s.
        card.copy();
        EXPECT_EQ(c.copied, QStringList{"see you at ten"});
        EXPECT_EQ(card.copyLabel(), "Copied");
        EXPECT_EQ(card.hint(), "Paste it with Ctrl+V");
        clock.advance(1.1);
        EXPECT_EQ(c.closed, 0);
        clock.advance(0.2);
        EXPECT_EQ(c.closed, 1);
    }
    // Left alone it closes after 10 s; the pointer over it holds the time,
    // and leaving gives a full 10 s again.
    test::FakeClock clock;
    Closer c;
    DictationRescueView card(clock, QStringLiteral("words"), false, [&] { ++c.closed; }, [](const QString&) {});
    // One second short of closing. Had leaving merely resumed the countdown, the card would close
    // within the 9.9 s checked further down.
    clock.advance(9);
    card.setHovering(true);
    EXPECT_FALSE(card.counting());
    // Far beyond 10 s in one step, to show that the countdown is stopped and not just extended.
    clock.advance(30);
    EXPECT_EQ(c.closed, 0);
    card.setHovering(false);
    clock.advance(9.9);
    EXPECT_EQ(c.closed, 0);
    clock.advance(0.2);
    EXPECT_EQ(c.closed, 1);
}

TEST(DictationFixCard, KeepsAfterSixSecondsWhileCurrentAndRestartsForANewWord) {
    test::FakeClock clock;
    // Stays with the test; the card reads it through a callback, so a change here has to be
    // announced with offerChanged().
    std::optional<DictationWord> offered = DictationWord{"tommorow", "tomorrow", std::nullopt};
    int kept = 0, undone = 0;
    bool current = true;
    // The callbacks give the offered word, keep it and undo it; the last one tells whether the
    // card is still the current one.
    DictationFixView card(clock, {[&] { return offered; }, [&] { ++kept; }, [&] { ++undone; }}, [&] { return current; });
    EXPECT_EQ(card.accessibleLabel(), "Added to your words: tomorrow, for tommorow");
    clock.advance(5);
    // A change of the first letter's case is enough to count as a new word. After it, 5 s pass
    // without keeping, though 10 s have gone by in all, and 6.1 s do keep it.
    offered->write = QStringLiteral("Tomorrow");
    card.offerChanged();
    clock.advance(5);
    EXPECT_EQ(kept, 0);
    clock.advance(1.1);
    EXPECT_EQ(kept, 1);
    // Undo still works after the word was kept, and doesn't keep it a second time.
    card.undo();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(kept, 1);

    // No word: the label alone; a card no longer current keeps nothing.
    offered.reset();
    card.offerChanged();
    EXPECT_EQ(card.accessibleLabel(), "Added to your words");
    current = false;
    // Longer than the six seconds, so a countdown that still counted would have shown.
    clock.advance(7);
    EXPECT_EQ(kept, 1);

    // The width is what the words need plus 36, held between 340 and 620: 400 gives 436, 584 just
    // reaches 620, and 900 stays there.
    struct Width {
        double needed;
        double width;
    } widths[] = {{0, 340}, {304, 340}, {400, 436}, {584, 620}, {900, 620}};
    for (const Width& w : widths) EXPECT_EQ(DictationFixView::widthFor(w.needed), w.width) << w.needed;
}

// Follows one panel through pill, rescue, fix and ask card, each taking the next number.
TEST(TopPanel, NumbersItsCardsClearsItsFlagsAndLetsThePillLeaveFirst) {
    test::FakeClock clock;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(clock, plain);
    AskAnywherePanel panel(ask, [&]() -> speech::DictationFixes& { return fixes; }, clock);
    EXPECT_FALSE(panel.isUp());
    // Card numbers run on for the process, across every card of the panel.
    const int n = int(windows::WhereYouArePanel::shared().cardID());

    panel.showDictationPill(QStringLiteral("Voice typing"));
    EXPECT_EQ(panel.cardID(), n + 1);
    EXPECT_EQ(panel.card(), AskAnywherePanel::Card::pill);
    // Clicks pass through the pill to what lies below it. The rescue card has a button, so the
    // flag is gone again once that card is up.
    EXPECT_TRUE(panel.window()->flags().testFlag(Qt::WindowTransparentForInput));
    // Set by hand to see that dismissing the card clears it.
    panel.holdsLiveCard = true;
    // Three answers: false for the current card while it stays, true while it is leaving, and no
    // value for a number that isn't the current card's.
    EXPECT_EQ(panel.cardIsLeaving(n + 1), false);
    panel.dismissCard(n + 1);
    EXPECT_EQ(panel.cardIsLeaving(n + 1), true);
    EXPECT_FALSE(panel.holdsLiveCard);
    // Dismissing starts the pill's exit, and the window stays up until that is over.
    EXPECT_TRUE(panel.isUp());

    // A new card while the pill leaves: the pill's exit closes nothing.
    panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you"), false);
    EXPECT_EQ(panel.cardID(), n + 2);
    EXPECT_EQ(panel.cardIsLeaving(n + 1), std::nullopt);
    EXPECT_FALSE(panel.window()->flags().testFlag(Qt::WindowTransparentForInput));
    // Lets real time pass beyond the end of the exit, when a late close would hit the rescue card.
    QTest::qWait(AskAnywherePanel::kPillExitMs + 50);
    EXPECT_TRUE(panel.isUp());
    ASSERT_TRUE(panel.rescue());
    // Both are set so the fix card can be seen to reset them.
    panel.showsBrief = panel.isExpanded = true;

    // The rescue card of an older number never closes the newer card.
    DictationRescueView* old = panel.rescue();
    panel.showDictationFix(QStringLiteral("Voice typing"));
    EXPECT_EQ(panel.cardID(), n + 3);
    EXPECT_FALSE(panel.showsBrief || panel.isExpanded);
    Q_UNUSED(old);
    // A dismissal with an outdated number is ignored; without that, a late one could close
    // whatever card came next.
    panel.dismissCard(n + 2);
    EXPECT_TRUE(panel.isUp());
    panel.show(QStringLiteral("Ask Brenvix"));
    EXPECT_EQ(panel.card(), AskAnywherePanel::Card::ask);
    EXPECT_EQ(panel.cardID(), n + 4);
    panel.setVoiceHold(true);
    EXPECT_TRUE(panel.holdsLiveCard);
    // Hiding has no exit: the panel is down at once, the live hold is cleared and the card's
    // number no longer answers.
    panel.hide();
    EXPECT_FALSE(panel.isUp());
    EXPECT_FALSE(panel.holdsLiveCard);
    EXPECT_EQ(panel.cardIsLeaving(n + 4), std::nullopt);
}

// The panel in its real window on an engine of its own, with every QML
// warning the engine reports kept.
struct PanelRig {
    // Declared before the engine, and so destroyed after it: a warning the engine reports while it
    // goes down still has a list to land in.
    QStringList warnings;
    QQmlEngine engine;
    test::FakeClock clock;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes{clock, plain};
    // Comes last because it uses the engine, the clock and the fixes; being destroyed first, it
    // never outlives them.
    AskAnywherePanel panel{ask, [this]() -> speech::DictationFixes& { return fixes; }, clock, &engine};

    PanelRig() {
        // Lets the engine find the app's QML module in the resources, and has to be in place
        // before the first card is shown.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list) warnings << e.toString();
        });
    }
};

// The dictation pill's wave and the note taker's stand still under the
// desktop's reduce motion: their live bars stand level, whatever the sound
// kept, and nothing ticks.
TEST(VoiceWaveHosts, TheirWavesStandStillUnderReduceMotion) {
    // In force before the views and windows are made, and for the whole test.
    const test::ScopedAppearance reduced(AppearanceSettings{.reduceMotion = true});
    test::FakeClock clock;
    DictationPillView pill(clock);
    // Gives the pill some sound, so level bars can't be put down to silence.
    pill.setLevel(0.6);
    meetings::MeetingRecorder recorder;
    // The recorder is put into recording so that the note taker shows a live wave.
    recorder.setState({meetings::MeetingRecorder::State::Case::recording, QStringLiteral("Design review"),
                       Timestamp{1000}});
    NoteTakerView noteTaker(recorder, clock);
    const std::pair<const char*, QObject*> hosts[] = {
        {"DictationPill { pill: root.view }", &pill},
        {"NoteTakerCard { view: root.view }", &noteTaker},
    };
    for (const auto& [host, view] : hosts) {
        // Builds a small window around each card, which reaches its view through the root's
        // property.
        const QByteArray qml = QByteArray("import QtQuick\nimport Brenvix\nWindow { id: root; property var view; "
                                          "width: 440; height: 300; visible: true\n") +
                               host + "\n}";
        test::QmlWindow w(qml.constData(), {{QStringLiteral("view"), QVariant::fromValue(view)}});
        ASSERT_TRUE(w.window) << w.error;
        VoiceWaveBars* wave = nullptr;
        // Takes the first wave found and keeps it; later ones don't replace it.
        for (QObject* o : test::objectsOf(w.window))
            wave = wave ? wave : qobject_cast<VoiceWaveBars*>(o);
        ASSERT_TRUE(wave) << host;
        // Live is the mode that would move. Without this check, a wave still for another reason
        // could pass.
        ASSERT_EQ(wave->mode(), VoiceWaveBars::Live) << host;
        // Sound heard a while: the moving wave would spread it from the middle.
        wave->setSamples({0.9, 0.6, 0.3, 0.9});
        const QList<qreal> heights = wave->heights();
        ASSERT_FALSE(heights.isEmpty()) << host;
        // The bars are level when each one equals the first.
        EXPECT_EQ(std::ranges::count(heights, heights.front()), heights.size()) << host;
        // Standing still must also mean that no frames are being run.
        EXPECT_FALSE(wave->framesRunning()) << host;
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
    }
}

// Every card of the panel drawn offscreen in the real window: no QML warning.
TEST(TopPanel, EachCardDrawsWithoutAWarning) {
    PanelRig rig;
    QStringList& warnings = rig.warnings;
    AskAnywherePanel& panel = rig.panel;

    // The first show loads the panel's QML, which the status check below confirms.
    panel.show(QStringLiteral("Ask Brenvix"));
    ASSERT_TRUE(panel.window());
    EXPECT_EQ(panel.window()->status(), QQuickView::Ready) << panel.window()->errors().value(0).toString().toStdString();
    // Events are processed after each step so that bindings and drawing run, and their warnings
    // arrive, while that card is up.
    QCoreApplication::processEvents();
    panel.showDictationPill(QStringLiteral("Voice typing"));
    QCoreApplication::processEvents();
    // Starts the pill's exit; the rescue card then follows at once, so the change of card in
    // mid-exit is drawn too.
    panel.dismissCard(panel.cardID());
    QCoreApplication::processEvents();
    panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you at ten"), true);
    QCoreApplication::processEvents();
    // Changes the label and the hint while the card is on screen, so the bindings have to update.
    panel.rescue()->copy();
    QCoreApplication::processEvents();
    panel.showDictationFix(QStringLiteral("Voice typing")); // nothing offered: the label and Undo only
    QCoreApplication::processEvents();
    panel.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// Each card's window takes the card's own size: the floating pill 380 × 150
// for good, the rescue card 340 wide and the fix card as wide as its words
// need (340 to 620), each with its shadow's margin round it; the floating
// pill draws no window shadow.
TEST(TopPanel, EachCardTakesItsOwnSize) {
    PanelRig rig;
    QStringList& warnings = rig.warnings;
    test::FakeClock& clock = rig.clock;
    AskAnywherePanel& panel = rig.panel;
    // The shadow's margin lies on both sides, hence twice.
    const int margin = int(2 * AskAnywherePanel::kShadowMargin);
    struct Case {
        const char* what;
        std::function<void()> show;
        int width;
        // Unset where the content decides the height; the check then only asks for more than the
        // margins plus 40.
        std::optional<int> height;
    };
    const std::vector<Case> cases{
        {"floating pill", [&] { panel.showDictationPill(QStringLiteral("Voice typing")); }, 380, 150},
        {"rescue card",
         [&] { panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you at ten"), false); },
         340 + margin, std::nullopt},
    };
    for (const Case& c : cases) {
        c.show();
        // A few turns, so that layout and the window's resizing that follows from it can settle
        // before the size is read.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        ASSERT_TRUE(panel.window()) << c.what;
        EXPECT_EQ(panel.window()->width(), c.width) << c.what;
        if (c.height) {
            EXPECT_EQ(panel.window()->height(), *c.height) << c.what;
        } else {
            EXPECT_GT(panel.window()->height(), margin + 40) << c.what;
        }
    }
    // The rescue card moves into place once it is on screen.
    ASSERT_TRUE(panel.rescue());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.rescue()->arrived(); }, 3000));
    panel.hide();

    // The fix card, floating, as wide as its words need.
    struct Fix {
        const char* heard;
        const char* write;
        int width;
    };
    // Short words fit the smallest width of 340, and the long pair runs into the cap of 620.
    const Fix fixesShown[] = {
        {"cooper", "Kubernetes", 340},
        {"the quarterly planning offsite with the whole leadership team",
         "The Quarterly Planning Offsite With The Whole Leadership Team", 620},
    };
    for (const Fix& f : fixesShown) {
        const DictationWord word{QString::fromUtf8(f.heard), QString::fromUtf8(f.write), std::nullopt};
        // Made for this word alone, with keep and undo doing nothing, as only the width matters
        // here.
        DictationFixView view(clock, {[word] { return std::optional<DictationWord>(word); }, [] {}, [] {}},
                              [] { return true; });
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    required property var card
    width: 700; height: 200; visible: true
    DictationFixCard { objectName: "fix"; card: root.card; dark: false }
})",
                               {{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(&view))}});
        ASSERT_TRUE(shown.window) << shown.error;
        QCoreApplication::processEvents();
        auto* card = shown.window->findChild<QQuickItem*>(QStringLiteral("fix"));
        ASSERT_TRUE(card);
        // The view gives the width of the card itself; the QML item adds the shadow's margin to
        // it.
        EXPECT_EQ(view.cardWidth(), f.width) << f.heard;
        EXPECT_EQ(card->implicitWidth(), f.width + margin) << f.heard;
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// With no camera notch, the pill hangs from one it draws, 120 wide and as
// high as the top bar (24 at least): the window starts 140 wide at the top
// edge, centred, and grows to the open pill once it arrives; other cards
// float.
TEST(TopPanel, ThePillHangsFromADrawnNotch) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    test::FakeClock clock;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(clock, plain);
    AskAnywherePanel panel(ask, [&]() -> speech::DictationFixes& { return fixes; }, clock, &engine);
    // One object for the whole process. It is pointed at this test's panel and clock, both locals,
    // so the end of the test has to clear them again.
    windows::WhereYouArePanel& shared = windows::WhereYouArePanel::shared();
    shared.setWindow(&panel);
    shared.setClock(&clock);
    const std::optional<windows::PanelScreen> screen = panel.screen();
    ASSERT_TRUE(screen);
    // The gap between the top of the screen and the top of its usable area is the top bar's
    // height. A screen without a bar has no gap, so the least height of 24 applies.
    const double bar = std::max(24.0, screen->visible.top() - screen->frame.top());

    panel.showDictationPill(QStringLiteral("Voice typing"));
    ASSERT_EQ(shared.notch(), (windows::PanelNotch{120, bar, true}));
    // Lets the window sit at the very top edge over the bar, without the window manager placing
    // it; the floating rescue card doesn't need that and drops the flag.
    EXPECT_TRUE(panel.window()->flags().testFlag(Qt::BypassWindowManagerHint));
    ASSERT_TRUE(panel.pill().notch());
    // The notch opens once the pill is on screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.pill().notch()->property("arrived").toBool(); }, 3000));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    const QRect frame = panel.window()->geometry();
    EXPECT_EQ(frame.top(), int(screen->frame.top()));
    // The notch's 120 plus 56 for the open body, and the same 20 of extra window width that made
    // the start 140: 196 in all.
    EXPECT_EQ(frame.width(), 120 + 56 + 20);
    EXPECT_EQ(frame.x() + frame.width() / 2, int(screen->frame.center().x()));
    EXPECT_GT(frame.height(), bar);

    panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you"), false);
    // A floating card gives up the drawn notch, so later cards aren't laid out around it.
    EXPECT_EQ(shared.notch(), std::nullopt);
    EXPECT_FALSE(panel.window()->flags().testFlag(Qt::BypassWindowManagerHint));

    // Under reduced motion the pill goes at once, without its exit.
    panel.reducesMotion = [] { return true; };
    panel.showDictationPill(QStringLiteral("Voice typing"));
    // Kept before the dismissal so the number can be asked about afterwards. There is no leaving
    // phase here: the answer is no value at once, where a pill with its exit would say true.
    const int pill = panel.cardID();
    panel.dismissCard(pill);
    EXPECT_FALSE(panel.isUp());
    EXPECT_EQ(panel.cardIsLeaving(pill), std::nullopt);

    // Hidden first and then unhooked, while the panel and the clock it points to still exist.
    shared.hide();
    shared.setWindow(nullptr);
    shared.setClock(nullptr);
}

} // namespace
} // namespace brx::capture
