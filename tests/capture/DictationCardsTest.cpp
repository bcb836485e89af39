#include "capture/AskAnywherePanel.h"
#include "capture/DictationCards.h"
#include "speech/DictationFixes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QmlWindow.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace brx::capture {
namespace {

using Kind = speech::DictationShowing::Kind;

TEST(DictationPill, TheLineFollowsTheDictation) {
    struct Row {
        const char* name;
        PillState state;
        bool hintShort;
        VoiceWaveMode mode;
        std::optional<double> width;
        int bars;
        bool showsHint;
        const char* caption;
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
    };
    for (const Row& row : rows) {
        const PillLine line = pillLine(row.state, row.hintShort);
        EXPECT_EQ(line.mode, row.mode) << row.name;
        EXPECT_EQ(line.width, row.width) << row.name;
        EXPECT_EQ(line.bars, row.bars) << row.name;
        EXPECT_EQ(line.showsHint, row.showsHint) << row.name;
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

struct Closer {
    int closed = 0;
    QStringList copied;
};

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
    clock.advance(9);
    card.setHovering(true);
    EXPECT_FALSE(card.counting());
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
    std::optional<DictationWord> offered = DictationWord{"tommorow", "tomorrow", std::nullopt};
    int kept = 0, undone = 0;
    bool current = true;
    DictationFixView card(clock, {[&] { return offered; }, [&] { ++kept; }, [&] { ++undone; }}, [&] { return current; });
    EXPECT_EQ(card.accessibleLabel(), "Added to your words: tomorrow, for tommorow");
    clock.advance(5);
    offered->write = QStringLiteral("Tomorrow");
    card.offerChanged();
    clock.advance(5);
    EXPECT_EQ(kept, 0);
    clock.advance(1.1);
    EXPECT_EQ(kept, 1);
    card.undo();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(kept, 1);

    // No word: the label alone; a card no longer current keeps nothing.
    offered.reset();
    card.offerChanged();
    EXPECT_EQ(card.accessibleLabel(), "Added to your words");
    current = false;
    clock.advance(7);
    EXPECT_EQ(kept, 1);

    struct Width {
        double needed;
        double width;
    } widths[] = {{0, 340}, {304, 340}, {400, 436}, {584, 620}, {900, 620}};
    for (const Width& w : widths) EXPECT_EQ(DictationFixView::widthFor(w.needed), w.width) << w.needed;
}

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
    EXPECT_TRUE(panel.window()->flags().testFlag(Qt::WindowTransparentForInput));
    panel.holdsLiveCard = true;
    EXPECT_EQ(panel.cardIsLeaving(n + 1), false);
    panel.dismissCard(n + 1);
    EXPECT_EQ(panel.cardIsLeaving(n + 1), true);
    EXPECT_FALSE(panel.holdsLiveCard);
    EXPECT_TRUE(panel.isUp());

    // A new card while the pill leaves: the pill's exit closes nothing.
    panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you"), false);
    EXPECT_EQ(panel.cardID(), n + 2);
    EXPECT_EQ(panel.cardIsLeaving(n + 1), std::nullopt);
    EXPECT_FALSE(panel.window()->flags().testFlag(Qt::WindowTransparentForInput));
    QTest::qWait(AskAnywherePanel::kPillExitMs + 50);
    EXPECT_TRUE(panel.isUp());
    ASSERT_TRUE(panel.rescue());
    panel.showsBrief = panel.isExpanded = true;

    // The rescue card of an older number never closes the newer card.
    DictationRescueView* old = panel.rescue();
    panel.showDictationFix(QStringLiteral("Voice typing"));
    EXPECT_EQ(panel.cardID(), n + 3);
    EXPECT_FALSE(panel.showsBrief || panel.isExpanded);
    Q_UNUSED(old);
    panel.dismissCard(n + 2);
    EXPECT_TRUE(panel.isUp());
    panel.show(QStringLiteral("Ask Brenvix"));
    EXPECT_EQ(panel.card(), AskAnywherePanel::Card::ask);
    EXPECT_EQ(panel.cardID(), n + 4);
    panel.setVoiceHold(true);
    EXPECT_TRUE(panel.holdsLiveCard);
    panel.hide();
    EXPECT_FALSE(panel.isUp());
    EXPECT_FALSE(panel.holdsLiveCard);
    EXPECT_EQ(panel.cardIsLeaving(n + 4), std::nullopt);
}

// Every card of the panel drawn offscreen in the real window: no QML warning.
TEST(TopPanel, EachCardDrawsWithoutAWarning) {
    QStringList warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list) warnings << e.toString();
    });
    test::FakeClock clock;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(clock, plain);
    AskAnywherePanel panel(ask, [&]() -> speech::DictationFixes& { return fixes; }, clock, &engine);

    panel.show(QStringLiteral("Ask Brenvix"));
    ASSERT_TRUE(panel.window());
    EXPECT_EQ(panel.window()->status(), QQuickView::Ready) << panel.window()->errors().value(0).toString().toStdString();
    QCoreApplication::processEvents();
    panel.showDictationPill(QStringLiteral("Voice typing"));
    QCoreApplication::processEvents();
    panel.dismissCard(panel.cardID());
    QCoreApplication::processEvents();
    panel.showDictationRescue(QStringLiteral("Voice typing"), QStringLiteral("see you at ten"), true);
    QCoreApplication::processEvents();
    panel.rescue()->copy();
    QCoreApplication::processEvents();
    panel.showDictationFix(QStringLiteral("Voice typing")); // nothing offered: the label and Undo only
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.window()->width(), int(DictationFixView::kLeastWidth) + 32);
    panel.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::capture
