// The list panel in the real main window: it hands its list's parts the
// items that need the user and has the keyboard (the menus offer the list's
// keys); Escape and Return close what lies over the list and the keys come
// back to it; "?" shows the shortcuts sheet; a deck draws its card, which follows "s" and "l", and the deck ends on Escape or on
// Return once no card is left; "/" opens the palette;
// the list takes back the keys it lost to nothing;
// a list key chosen from the menu acts once, in the active window only.
#include "shell/WindowRegistry.h"

#include "capture/AskView.h"
#include "day/Deck.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/records/MenuPress.h"
#include "model/records/Person.h"
#include "panel/PanelListSections.h"
#include "panel/PanelPages.h"
#include "panel/PanelView.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"
#include "ui/ShortcutsSheet.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

const QString kFirstCard = QStringLiteral("gmail:1");
const QString kSecondCard = QStringLiteral("gmail:2");

// The main window without an item panel beside the list, over two replies,
// the first focused, with the day's plan begun.
class PanelViewWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useFullLook(model, /*previousItemView=*/true);
        addLoop(model, test::rankedReply(kFirstCard, 0.9));
        addLoop(model, test::rankedReply(kSecondCard, 0.5));
        markPlanStarted(model);
        coreState(model).setFocusedLoopID(kFirstCard);
        ASSERT_TRUE(open());
        ASSERT_FALSE(state->itemPanel());
    }
    void key(Qt::Key k) {
        QTest::keyClick(window, k);
        test::settleWindow();
    }
    // The panel's view in the window.
    QQuickItem* panelView() const { return find(window->contentItem()); }
    QQuickItem* find(QQuickItem* item) const {
        if (item->property("panel").value<PanelViewModel*>() == state->listPanel())
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    }
    static QQuickItem* named(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = named(child, name))
                return found;
        return nullptr;
    }
    void press(ListKey::Kind kind) {
        listState(model).mutateMenu([&](MenuState& m) { m.pressAsked = MenuPress::of(ListKey::of(kind)); });
        test::settleWindow();
    }
    QString focused() const { return coreState(model).focusedLoopID().value_or(QString()); }
};

TEST_F(PanelViewWindow, ShowsTheCardsAndHasTheKeys) {
    QQuickItem* view = panelView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(state->listPanel()->inWindow());
    EXPECT_EQ(test::ids(state->listPanel()->inputs().needsYou), (std::vector<QString>{kFirstCard, kSecondCard}));
    EXPECT_GT(state->listPanel()->sections()->rowCount(), 0);
    EXPECT_GE(view->width(), state->listPanel()->minimumWidth());
    EXPECT_TRUE(view->hasActiveFocus());
    EXPECT_TRUE(listState(model).menu().listHasKeys);
    key(Qt::Key_J);
    EXPECT_EQ(focused(), kSecondCard);
}

TEST_F(PanelViewWindow, EscapeAndReturnCloseWhatLiesOverTheListAndTheKeysComeBack) {
    struct Case {
        const char* name;
        Qt::Key key;
        std::function<void(bool)> open;
        std::function<bool()> isOpen;
        // The book's index puts the keys in its search field: a letter
        // searches, and the first Escape empties the search.
        bool searches = false;
    };
    ListState& list = listState(model);
    const Case cases[] = {
        {"Escape, History", Qt::Key_Escape, [&](bool on) { list.setHistoryOpen(on); }, [&] { return list.historyOpen(); },
         true},
        {"Escape, the palette", Qt::Key_Escape, [&](bool on) { list.setPaletteOpen(on); },
         [&] { return list.paletteOpen(); }},
        // The person's page takes the keys, and its own Escape.
        {"Escape, the person's page", Qt::Key_Escape,
         [&](bool on) {
             list.setPersonOpen(on ? std::optional(Person{QStringLiteral("Dana Whitfield"),
                                                          QStringLiteral("dana@acme.com"), std::nullopt})
                                   : std::nullopt);
         },
         [&] { return list.personOpen().has_value(); }},
        {"Escape, the shortcuts", Qt::Key_Escape, [&](bool on) { list.setShortcutsOpen(on); },
         [&] { return list.shortcutsOpen(); }},
        {"Return, the shortcuts", Qt::Key_Return, [&](bool on) { list.setShortcutsOpen(on); },
         [&] { return list.shortcutsOpen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coreState(model).setFocusedLoopID(kFirstCard);
        c.open(true);
        test::settleWindow();
        key(Qt::Key_J);
        EXPECT_EQ(focused(), kFirstCard) << "what lies over the list keeps the list's keys";
        if (c.searches) {
            key(c.key);
            EXPECT_TRUE(c.isOpen());
        }
        key(c.key);
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(panelView()->hasActiveFocus());
        key(Qt::Key_J);
        EXPECT_EQ(focused(), kSecondCard);
        c.open(false);
    }
    // With nothing over the list, Escape in the two glass panes lets go of
    // the focused card; with none focused it is not the list's.
    ASSERT_TRUE(state->listPanel()->twoPanes() && state->listPanel()->glassSea());
    EXPECT_TRUE(state->listKeyPressed(Qt::Key_Escape, QString(), 0));
    EXPECT_EQ(focused(), QString());
    EXPECT_FALSE(state->listKeyPressed(Qt::Key_Escape, QString(), 0));
}

TEST_F(PanelViewWindow, QuestionMarkShowsTheShortcutsSheet) {
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_Question, QStringLiteral("?"), Qt::NoModifier);
    test::settleWindow();
    ASSERT_TRUE(listState(model).shortcutsOpen());
    EXPECT_EQ(state->listPanel()->pages()->page(), QStringLiteral("shortcuts"));
    // The full look's table, not the simple look's.
    EXPECT_EQ(state->listPanel()->pages()->shortcuts()->rows().size(), qsizetype(fullLookShortcuts().size()));
    // Without the glass look the sheet is the card table, of nineteen rows.
    key(Qt::Key_Escape);
    ASSERT_FALSE(listState(model).shortcutsOpen());
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    test::settleWindow();
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_Question, QStringLiteral("?"), Qt::NoModifier);
    test::settleWindow();
    ASSERT_TRUE(listState(model).shortcutsOpen());
    EXPECT_EQ(state->listPanel()->pages()->shortcuts()->rows().size(), 19);
    // While a draft is being edited "?" is the editor's.
    listState(model).setShortcutsOpen(false);
    coreState(model).setEditingLoopID(kFirstCard);
    EXPECT_FALSE(state->listKeyPressed(Qt::Key_Question, QStringLiteral("?"), 0));
    EXPECT_FALSE(listState(model).shortcutsOpen());
}

TEST_F(PanelViewWindow, TheListTakesBackTheKeysItLostToNothing) {
    ASSERT_TRUE(panelView()->hasActiveFocus());
    // Another item of the window takes the keyboard: it keeps it.
    auto* other = new QQuickItem(window->contentItem());
    other->forceActiveFocus();
    test::settleWindow();
    EXPECT_TRUE(other->hasActiveFocus());
    EXPECT_FALSE(panelView()->hasActiveFocus());
    EXPECT_FALSE(listState(model).menu().listHasKeys);
    // That item goes, and the keyboard with it: the list takes it back.
    delete other;
    test::settleWindow();
    EXPECT_TRUE(panelView()->hasActiveFocus());
    EXPECT_TRUE(listState(model).menu().listHasKeys);
    // Likewise when the keyboard is only taken away.
    window->contentItem()->forceActiveFocus();
    test::settleWindow();
    EXPECT_TRUE(panelView()->hasActiveFocus());
    key(Qt::Key_J);
    EXPECT_EQ(focused(), kSecondCard);
}

TEST_F(PanelViewWindow, ADeckTakesSAndLAndEndsOnEscape) {
    // Three cards, the deck over all of them, as "Go through them" starts it.
    const QString third = QStringLiteral("gmail:3");
    addLoop(model, test::rankedReply(third, 0.2));
    test::settleWindow();
    day::startDeck(model, /*oldOnly=*/false);
    test::settleWindow();
    ASSERT_TRUE(listState(model).deck());
    ASSERT_EQ(state->listPanel()->pages()->page(), QStringLiteral("deck"));
    const std::vector<QString> queue = listState(model).deck()->queue;
    ASSERT_EQ(queue.size(), 3u);
    // The card in front is drawn open, and follows the keys.
    const auto drawnCard = [&] {
        QQuickItem* card = named(window->contentItem(), QStringLiteral("deckCard"));
        return card && card->isVisible() && card->height() > 0 ? card->property("loopId").toString() : QString();
    };
    EXPECT_EQ(drawnCard(), queue[0]);

    key(Qt::Key_S);
    EXPECT_EQ(listState(model).deck()->skipped, TextSet{queue[0]});
    EXPECT_FALSE(findLoop(model, queue[0])->snoozedUntil) << "s in a deck skips, it is not Later";
    EXPECT_EQ(focused(), queue[1]);
    EXPECT_EQ(drawnCard(), queue[1]);
    key(Qt::Key_L);
    EXPECT_EQ(findLoop(model, queue[1])->snoozedUntil, day::deckTomorrowMoment(model));
    EXPECT_EQ(focused(), queue[2]);
    EXPECT_EQ(drawnCard(), queue[2]);

    key(Qt::Key_Escape);
    EXPECT_FALSE(listState(model).deck());
    EXPECT_EQ(state->listPanel()->pages()->page(), QStringLiteral("list"));
    EXPECT_TRUE(panelView()->hasActiveFocus());

    // Once no card is left the view shows how the run went, and Return goes
    // back to the list.
    day::startDeck(model, /*oldOnly=*/false);
    test::settleWindow();
    ASSERT_TRUE(listState(model).deck());
    for (const QString& id : listState(model).deck()->queue)
        changeLoop(model, id, [](Loop& l) { l.status = Loop::Status::done; });
    test::settleWindow();
    EXPECT_EQ(drawnCard(), QString());
    key(Qt::Key_Return);
    EXPECT_FALSE(listState(model).deck());
    EXPECT_EQ(state->listPanel()->pages()->page(), QStringLiteral("list"));
}

TEST_F(PanelViewWindow, SlashOpensThePalette) {
    listState(model).setHistoryOpen(false);
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_Slash, QStringLiteral("/"), Qt::NoModifier);
    test::settleWindow();
    EXPECT_TRUE(listState(model).paletteOpen());
    EXPECT_EQ(state->listPanel()->pages()->page(), QStringLiteral("ask"));
    // Its field has the keys.
    auto* ask = qobject_cast<capture::AskViewModel*>(state->listPanel()->pages()->ask());
    ASSERT_TRUE(ask);
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_D, QStringLiteral("d"), Qt::NoModifier);
    test::settleWindow();
    EXPECT_EQ(ask->query(), QStringLiteral("d"));
    // Escape closes it and the keys come back to the list.
    key(Qt::Key_Escape);
    EXPECT_FALSE(listState(model).paletteOpen());
    EXPECT_TRUE(panelView()->hasActiveFocus());
}

TEST_F(PanelViewWindow, AMenuPressActsOnceAndOnlyInTheActiveWindow) {
    // Another window in front: the press is not this window's.
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    test::settleWindow();
    press(ListKey::Kind::done);
    EXPECT_EQ(findLoop(model, kFirstCard)->status, Loop::Status::open);

    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    test::settleWindow();
    press(ListKey::Kind::done);
    EXPECT_EQ(findLoop(model, kFirstCard)->status, Loop::Status::done);
    EXPECT_EQ(findLoop(model, kSecondCard)->status, Loop::Status::open) << "one press, one card";
}

} // namespace
} // namespace brx
