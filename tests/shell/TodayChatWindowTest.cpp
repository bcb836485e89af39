// The chat about today in the real main window over the sample day: Go →
// Today (and its key) brings back the Today page whose beach holds the chat
// about today, and Go → Ask about today (and its key) puts the keys in its
// box; Return in its box asks, the sample answer streams in with its chips,
// Stop ends it with the stop line; a chip opens its card beside the list, the
// bar under the card opens the chat laid over it, Escape in its empty box
// puts it away, and Ask about today brings it back over the card.
#include "shell/WindowRegistry.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatPaneModel.h"
#include "chat/ChatTranscript.h"
#include "context/ContextIndexState.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "shell/MainWindowState.h"
#include "shell/MenuBar.h"
#include "shell/MenuCommands.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/FakeClock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using chat::ChatTranscript;

class TodayChatWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useSampleDay(model);
        auto index = std::make_shared<ContextIndexState>();
        index->gateOverride = true;
        agentsState(model).contextIndex = index;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp(1000);
            p.dataSharingVersion = 9;
        });
        ChatHub& hub = agentsState(model).chats();
        hub.agentReadiness = {{ChatAgent::claudeCode, chat::ChatAgentReadiness::ready}};
        hub.agentsCheckedAt = envOf(model).clock->now();
        hub.agentChoice = chat::ChatAgentChoice{ChatAgent::claudeCode, ChatAgent::claudeCode, false};
        markPlanStarted(model);
        coreState(model).setFocusedLoopID(std::nullopt);
        window = nullptr;
        ASSERT_TRUE(open());
        window->resize(1280, 860);
        test::settleWindow();
    }
    void TearDown() override { chat::ChatLibrary::flushWrites().waitForFinished(); }

    // Lets the sample answer's pauses run on the fake clock.
    void run(double seconds) {
        auto* clock = dynamic_cast<test::FakeClock*>(envOf(model).clock);
        ASSERT_TRUE(clock);
        for (int i = 0; i < int(seconds * 20); ++i) {
            clock->advance(0.05);
            QCoreApplication::processEvents();
        }
        test::settleWindow();
    }
    // The items named `name` under `under` (the window's content when
    // none), through the items drawn, as views make their rows with no
    // object parent.
    std::vector<QQuickItem*> named(const char* name, QQuickItem* under = nullptr) const {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> left{under ? under : window->contentItem()};
        while (!left.empty()) {
            QQuickItem* item = left.back();
            left.pop_back();
            if (item->objectName() == QLatin1String(name)) found.push_back(item);
            for (QQuickItem* child : item->childItems()) left.push_back(child);
        }
        return found;
    }
    // The first of them that is shown.
    QQuickItem* shownNamed(const char* name, QQuickItem* under = nullptr) const {
        for (QQuickItem* item : named(name, under))
            if (item->isVisible()) return item;
        return nullptr;
    }
    chat::ChatPaneModel* paneAt(const char* spot) {
        auto* places = qobject_cast<chat::ChatPlacesModel*>(state->chatPlaces());
        return places ? places->pane(QString::fromLatin1(spot)) : nullptr;
    }
    QVariant lastRow(chat::ChatPaneModel& pane, int role) {
        ChatTranscript* rows = pane.transcript();
        return rows->data(rows->index(rows->rowCount() - 1), role);
    }
    void typeInto(QQuickItem* field, const QString& text) {
        field->forceActiveFocus();
        test::settleWindow();
        for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
        test::settleWindow();
    }
};

TEST_F(TodayChatWindow, GoTodayAsksStreamsStopsAndTheChatOverTheItemPutsItselfAway) {
    // From the day book, the Go menu's Today, then from the book again its
    // key.
    listState(model).setHistoryOpen(true);
    test::settleWindow();
    ASSERT_TRUE(MenuBar::shared().trigger(int(MenuCommand::today)));
    test::settleWindow();
    EXPECT_FALSE(listState(model).historyOpen());
    listState(model).setHistoryOpen(true);
    test::settleWindow();
    QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
    test::settleWindow();
    EXPECT_FALSE(listState(model).historyOpen());
    ASSERT_EQ(state->paneShows(), "glassBeach");
    ASSERT_TRUE(state->chatOverBeach());

    // Ask about today, from the book by the menu and by its key: Today, with
    // the keys in the box of the chat beside the beach.
    for (const bool byKey : {false, true}) {
        listState(model).setHistoryOpen(true);
        test::settleWindow();
        if (byKey) {
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            ASSERT_TRUE(MenuBar::shared().trigger(int(MenuCommand::askAboutToday)));
        }
        test::settleWindow();
        EXPECT_FALSE(listState(model).historyOpen()) << byKey;
        ASSERT_EQ(state->paneShows(), "glassBeach") << byKey;
        QQuickItem* asked = shownNamed("chatComposerField");
        ASSERT_TRUE(asked) << byKey;
        EXPECT_TRUE(asked->hasActiveFocus()) << byKey;
        asked->setFocus(false);
        test::settleWindow();
    }

    // The chat about today stands on the beach; Return in its box asks.
    QQuickItem* field = shownNamed("chatComposerField");
    ASSERT_TRUE(field);
    chat::ChatPaneModel* beside = paneAt("todayBeside");
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->headerSubtitle(), "About today");
    typeInto(field, QStringLiteral("What do I owe today?"));
    EXPECT_EQ(beside->draft(), "What do I owe today?");
    EXPECT_TRUE(listState(model).typingInList());
    QTest::keyClick(window, Qt::Key_Return);
    test::settleWindow();
    ASSERT_TRUE(beside->running());
    EXPECT_EQ(beside->draft(), "");

    // The answer streams in, a piece at a time, then ends with its chips and
    // no marker left in its text.
    run(1.0);
    const int early = lastRow(*beside, ChatTranscript::blocksRole).toList().size();
    run(60);
    EXPECT_FALSE(beside->running());
    EXPECT_EQ(beside->transcript()->resets(), 0u);
    const QVariantList blocks = lastRow(*beside, ChatTranscript::blocksRole).toList();
    EXPECT_GT(blocks.size(), early);
    for (const QVariant& block : blocks)
        EXPECT_FALSE(block.toMap().value("text").toString().contains("[[")) << block.toMap().value("text").toString().toStdString();
    EXPECT_FALSE(lastRow(*beside, ChatTranscript::chipsRole).toList().isEmpty());

    // Another question, stopped with the box's button: the stop line.
    field = shownNamed("chatComposerField");
    ASSERT_TRUE(field);
    typeInto(field, QStringLiteral("Who's waiting on me?"));
    QTest::keyClick(window, Qt::Key_Return);
    test::settleWindow();
    ASSERT_TRUE(beside->running());
    QQuickItem* stop = shownNamed("chatComposerAction");
    ASSERT_TRUE(stop);
    QTest::mouseClick(window, Qt::LeftButton, {}, stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
    run(1);
    EXPECT_FALSE(beside->running());
    EXPECT_EQ(lastRow(*beside, ChatTranscript::errorSymbolRole), "stop.circle");

    // A chip of a card opens it beside the list, as a click on its row does;
    // the bar under it opens the chat over it, the same chat with its
    // answers; Escape in its empty box puts it away.
    QQuickItem* card = nullptr;
    for (QQuickItem* chip : named("citationChip"))
        if (chip->isVisible() && chip->property("chip").toMap().value("key").toString().startsWith("card:")) card = chip;
    ASSERT_TRUE(card);
    const QString cardID = card->property("chip").toMap().value("key").toString().mid(5);
    QTest::mouseClick(window, Qt::LeftButton, {}, card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
    run(1);
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(cardID));
    ASSERT_EQ(state->paneShows(), "glassItem");
    QQuickItem* bar = shownNamed("todayChatBar");
    ASSERT_TRUE(bar);
    QTest::mouseClick(window, Qt::LeftButton, {}, bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2)).toPoint());
    // The chat comes over the card with its animation, on the real clock.
    QTest::qWait(450);
    EXPECT_TRUE(agentsState(model).chats().todayExpanded);
    QQuickItem* over = shownNamed("todayChatOverItem");
    ASSERT_TRUE(over);
    EXPECT_FALSE(shownNamed("todayChatBar"));
    chat::ChatPaneModel* overItem = paneAt("todayOverItem");
    ASSERT_TRUE(overItem);
    EXPECT_EQ(overItem->transcript()->rowCount(), beside->transcript()->rowCount());
    field = shownNamed("chatComposerField", over);
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    test::settleWindow();
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::qWait(450);
    EXPECT_FALSE(agentsState(model).chats().todayExpanded);
    EXPECT_TRUE(shownNamed("todayChatBar"));

    // Ask about today with the card open brings the chat back over it, with
    // the keys in its box.
    ASSERT_TRUE(MenuBar::shared().trigger(int(MenuCommand::askAboutToday)));
    QTest::qWait(450);
    EXPECT_TRUE(agentsState(model).chats().todayExpanded);
    over = shownNamed("todayChatOverItem");
    ASSERT_TRUE(over);
    field = shownNamed("chatComposerField", over);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
}

} // namespace
} // namespace brx
