/*
 * Drives the simple window's model, and in some tests the QML drawn over it, by changing the app's
 * state and reading what the window then shows. A fixture builds the app model with three replies,
 * a, b and c, and makes the window over them. The usual path is to change the state, call
 * settle(), which runs the posted events and refreshes the window, and then read the window; where
 * settle() is left out, the change has to take hold at once. Tests that draw load one QML source,
 * hand it the model as "view" and search the item tree by class name.
 */
#include "windows/SimpleWindow.h"

#include "day/WindDown.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/CodingAgent.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "trackers/AutoStartSettings.h"
#include "ui/HorizonHeader.h"
#include "windows/FixSettings.h"
#include "windows/SimpleHistory.h"
#include "windows/SimpleItemCard.h"
#include "windows/SimplePerson.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QQuickItem>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Three replies; the window made over them focuses the first.
struct SimpleWindowWorld : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    // Declared after the model it refers to, so it is destroyed first.
    std::unique_ptr<windows::SimpleWindowModel> window;
    // Runs before each test and is also called by hand for each case of a table. The old window
    // goes first, so it cannot react to the resets, and the new one is made last, so it finds the
    // finished list and an empty focus.
    void SetUp() override {
        // Each case of a table starts over: no page, no setting, no focus.
        window.reset();
        listState(model).setHistoryOpen(false);
        listState(model).setPersonOpen(std::nullopt);
        listState(model).setSimpleSettingsOpen(false);
        coreState(model).mutatePrefs([](Preferences& p) { p.previousItemViewChoice = std::nullopt; });
        coreState(model).setFocusedLoopID(std::nullopt);
        listState(model).setShownLoopID(std::nullopt);
        // A fixed time, so that the header's word and the snooze times do not depend on the hour
        // at which the tests run.
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        // The ranks set the order a, b, c and leave gaps: a later test adds an item at 0.75 to
        // land between b (0.8) and c (0.7).
        coreState(model).setLoops(
            {test::rankedReply(q("a"), 0.9), test::rankedReply(q("b"), 0.8), test::rankedReply(q("c"), 0.7)});
        window = std::make_unique<windows::SimpleWindowModel>(model);
    }
    // What the window reads once the turn's changes are in.
    void settle() {
        // Posted changes must be handled before the refresh, or the window would read a state that
        // is about to change again.
        QCoreApplication::processEvents();
        window->refresh();
    }
    // An empty string stands for no focus here and in shown(), so a failed comparison prints
    // plainly. Tests that must tell an unset focus from an empty one read the optional itself.
    QString focused() const { return coreState(model).focusedLoopID().value_or(QString()); }
    QString shown() const { return listState(model).shownLoopID().value_or(QString()); }
    // Has no value when the header's words are not held to a width.
    std::optional<double> wordsWidth() const { return window->header()->given().wordsWidth; }
};

const Person kAna{q("Ana Lima"), q("ana@example.com"), std::nullopt};

// The simple window shown with the view the test sets as "view".
const char* const kShownWindow = R"(import QtQuick
import Brenvix
Window {
    id: shown
    width: 960; height: 900; visible: true
    property SimpleWindowModel view
    SimpleWindow { anchors.fill: parent; view: shown.view }
})";

// When several pages are open at once, history wins over the person, and the person over the
// settings. The item's header shows only with no page and without the previous item view: that
// choice leaves page() empty and still hides the header.
TEST_F(SimpleWindowWorld, PageChoiceAndWhatTheHeaderKeepsTo) {
    struct Case {
        const char* what;
        bool history, person, settings, previousView;
        const char* page;
        bool itemHeader; // the item's sky header shows, the words keep to 360
    };
    const std::vector<Case> cases{
        {"no page", false, false, false, false, "", true},
        {"history over person", true, true, false, false, "history", false},
        {"history over settings", true, false, true, false, "history", false},
        {"person over settings", false, true, true, false, "person", false},
        {"settings", false, false, true, false, "settings", false},
        {"previous item view", false, false, false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand, since the framework runs it once per test and not once per case. It
        // clears the pages that the case before left open.
        SetUp();
        coreState(model).mutatePrefs([&](Preferences& p) { p.previousItemViewChoice = c.previousView; });
        // Settings first: a page opening afterwards would close them.
        listState(model).setSimpleSettingsOpen(c.settings);
        listState(model).setHistoryOpen(c.history);
        if (c.person) listState(model).setPersonOpen(kAna);
        // Set a second time, because opening a page has just closed the settings. In "history over
        // settings" the first call opens them, setHistoryOpen(true) closes them and this call
        // opens them again; without it the case would test history alone.
        listState(model).setSimpleSettingsOpen(c.settings);
        settle();
        EXPECT_EQ(window->page(), q(c.page));
        EXPECT_EQ(!window->shownItemId().isEmpty(), c.itemHeader);
        EXPECT_EQ(wordsWidth(), c.itemHeader ? std::optional<double>(360) : std::nullopt);
        // The title is empty exactly when there is no page, so each page must bring one.
        EXPECT_EQ(window->pageTitle().isEmpty(), window->page().isEmpty());
    }
    // The two panes show the focused item in the pane and in its header.
    SetUp();
    // The last case left the previous item view on, so the fixture is set up afresh before the
    // focused item, a, can show.
    EXPECT_EQ(window->shownItemId(), q("a"));
    EXPECT_EQ(window->itemBody()->loopId(), q("a"));
}

// Wind-down started by hand turns the header's word at once, not at the
// next minute, and ending it turns it back.
TEST_F(SimpleWindowWorld, TheHeadersWordFollowsWindDownByHand) {
    // Taken before the first toggle, to compare with at the end. If the header already said
    // "Wind-down", the first toggle would prove nothing, hence the assert.
    const QString greeting = window->header()->title();
    ASSERT_NE(greeting, q("Wind-down"));
    sending::toggleWindDown(model);
    // There is no settle() between the toggle and this line, so the header has to change within
    // the call.
    EXPECT_EQ(window->header()->title(), q("Wind-down"));
    sending::toggleWindDown(model);
    EXPECT_EQ(window->header()->title(), greeting);
}

TEST_F(SimpleWindowWorld, APageClosesTheSettingsAndClosingAPageGivesTheListTheKeys) {
    for (const bool person : {false, true}) {
        SCOPED_TRACE(person ? "person" : "history");
        SetUp();
        listState(model).setSimpleSettingsOpen(true);
        if (person)
            listState(model).setPersonOpen(kAna);
        else
            listState(model).setHistoryOpen(true);
        // Checked before settle(): the settings must be closed as soon as the setter returns, not
        // at the window's next refresh.
        EXPECT_FALSE(listState(model).simpleSettingsOpen());
        settle();
        EXPECT_EQ(window->page(), q(person ? "person" : "history"));

        int asked = 0;
        // The lambda writes to a local of this pass. The next SetUp() drops the window, and this
        // connection with it, before it changes any state, so no later signal reaches the old
        // counter.
        QObject::connect(window.get(), &windows::SimpleWindowModel::focusListAsked, [&] { ++asked; });
        // The page's own Close.
        if (person)
            window->person()->close();
        else
            window->history()->close();
        settle();
        EXPECT_EQ(window->page(), QString());
        // Closing may ask for the list's focus more than once; what counts is that it asks at all.
        EXPECT_GE(asked, 1);
    }
}

// Help in the menu (and its plain "?") opens this window's own sheet, and the
// full look's sheet state is left closed, so nothing else counts as open.
TEST_F(SimpleWindowWorld, TheMenusHelpOpensTheWindowsOwnSheet) {
    ASSERT_FALSE(window->showsShortcuts());
    listState(model).setShortcutsOpen(true);
    // Read without settle(), so the window has to take the request over, and clear it in the list
    // state, while the setter runs.
    EXPECT_TRUE(window->showsShortcuts());
    EXPECT_FALSE(listState(model).shortcutsOpen());
}

// Ctrl+K's search has its model only while it is open.
TEST_F(SimpleWindowWorld, TheSearchIsMadeAsItOpensAndLetGoAsItCloses) {
    EXPECT_EQ(window->ask(), nullptr);
    // toggleSearch() flips paletteOpen in the list state, and ask() follows that flag: null, then
    // a model, then null again.
    window->toggleSearch();
    ASSERT_TRUE(listState(model).paletteOpen());
    EXPECT_NE(window->ask(), nullptr);
    window->toggleSearch();
    EXPECT_EQ(window->ask(), nullptr);
}

// A page's model is made when the page opens and let go when it closes. A pointer from history()
// or person() must therefore be fetched again after each such change.
TEST_F(SimpleWindowWorld, EachPageStartsAfreshAsItOpens) {
    EXPECT_EQ(window->history(), nullptr);
    window->toggleHistory();
    ASSERT_NE(window->history(), nullptr);
    // The query marks this model: if the closed page were kept and shown again, "budget" would
    // still be there.
    window->history()->setQuery(q("budget"));
    window->toggleHistory();
    EXPECT_EQ(window->history(), nullptr);
    window->toggleHistory();
    ASSERT_NE(window->history(), nullptr);
    EXPECT_EQ(window->history()->query(), QString()) << "History opens again with no query";
    window->toggleHistory();

    // Another person's page is a new page; closing it leaves none.
    listState(model).setPersonOpen(kAna);
    ASSERT_NE(window->person(), nullptr);
    EXPECT_EQ(window->person()->name(), q("Ana Lima"));
    // Ana's page is still open here, so this goes from one person straight to another, with no
    // close between them.
    listState(model).setPersonOpen(Person{q("Tom Reyes"), q("tom@example.com"), std::nullopt});
    ASSERT_NE(window->person(), nullptr);
    EXPECT_EQ(window->person()->name(), q("Tom Reyes"));
    // The page asks for its own removal: person() is null as soon as this returns, so nothing may
    // be read from the page afterwards.
    window->person()->close();
    EXPECT_FALSE(listState(model).personOpen());
    EXPECT_EQ(window->person(), nullptr);
}

// A person's page shows its item in the compact card even while the list's
// pane uses the panel, and Ctrl+Return there is the card's: it first
// chooses the shown item.
TEST_F(SimpleWindowWorld, APersonsPageShowsItsItemInTheCompactCard) {
    coreState(model).mutateLoops([](std::vector<Loop>& loops) {
        for (Loop& l : loops)
            if (l.id == u"b") {
                // The same name and address as kAna, so that b is the item found for her page. The
                // list's focus stays on a, which shows that the page does not simply take the
                // focused item.
                l.counterpart = q("Ana Lima");
                l.counterpartEmail = q("ana@example.com");
                l.draft = q("Thursday works.");
            }
    });
    listState(model).setPersonOpen(kAna);
    settle();
    windows::SimplePersonModel* page = window->person();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->body()->body().panel());
    EXPECT_TRUE(page->card()->hasItem());
    EXPECT_EQ(page->card()->loopId(), q("b"));
    EXPECT_FALSE(page->chosen());
    // The first press counts as handled but only chooses the item: chosen() goes from false to
    // true.
    EXPECT_TRUE(window->key(nullptr, Qt::Key_Return, Qt::ControlModifier, QString(), false));
    settle();
    EXPECT_TRUE(page->chosen());
}

// The page of QML type `type` shown in the window, or none.
QQuickItem* shownPage(QQuickWindow& window, const char* type) {
    // QML names the class of a type as its name, "_QMLTYPE" and a number. With the marker in the
    // prefix, "SimpleSettings" does not match a type whose name merely begins that way.
    const QString prefix = QString::fromLatin1(type) + q("_QMLTYPE");
    // Searches the visual tree, not what can be seen: a page that is fading or fully transparent
    // is still found until it is removed. The fade tests rely on this.
    std::vector<QQuickItem*> walk{window.contentItem()};
    while (!walk.empty()) {
        QQuickItem* item = walk.back();
        walk.pop_back();
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(prefix))
            return item;
        for (QQuickItem* child : item->childItems())
            walk.push_back(child);
    }
    return nullptr;
}

// The person's page shown in the window, or none.
QQuickItem* shownPersonPage(QQuickWindow& window) { return shownPage(window, "SimplePerson"); }

// A closed person's page stays on screen, out of reach, while it fades out.
TEST_F(SimpleWindowWorld, APersonsPageFadesOutAsItCloses) {
    // A local of the test, so it is destroyed before the fixture's window model that it draws.
    test::QmlWindow w(kShownWindow);
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(window.get()));
    listState(model).setPersonOpen(kAna);
    // The page fades in; under load its motion may end later than its time.
    QQuickItem* page = nullptr;
    // Polls every 20 ms for up to two seconds. The fade runs on the page's parent, so that is the
    // opacity read, and exactly 1.0 means that the fade in has ended.
    for (int waited = 0; waited < 2000 && !(page && page->parentItem()->opacity() == 1.0); waited += 20) {
        QTest::qWait(20);
        // Looked up again on each pass, because the page may not exist yet when the wait begins.
        page = shownPersonPage(*w.window);
    }
    ASSERT_NE(page, nullptr);
    QQuickItem* place = page->parentItem();
    EXPECT_DOUBLE_EQ(place->opacity(), 1.0);

    window->person()->close();
    // Has to fall inside the fade: the opacity must then lie strictly between 0 and 1. A fade of
    // 100 ms or less would fail here.
    QTest::qWait(100);
    ASSERT_EQ(shownPersonPage(*w.window), page) << "The page is kept while it fades";
    EXPECT_GT(place->opacity(), 0.0);
    EXPECT_LT(place->opacity(), 1.0);
    EXPECT_FALSE(place->isEnabled()) << "A closing page takes no clicks or keys";
    // Ends as soon as the page has left the tree, or after two seconds, in which case the next
    // check fails.
    for (int waited = 0; shownPersonPage(*w.window) && waited < 2000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(shownPersonPage(*w.window), nullptr) << "The page goes once it has faded";
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// The history and the compact settings fade out too as they close: each
// stays on screen, out of reach, until its fade ends.
TEST_F(SimpleWindowWorld, TheHistoryAndTheSettingsFadeOutAsTheyClose) {
    test::QmlWindow w(kShownWindow);
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(window.get()));
    // Pairs the QML type to look for with the setter that opens and closes its page, so both pages
    // go through the same steps.
    const struct {
        const char* type;
        std::function<void(bool)> open;
    } pages[] = {
        {"SimpleHistory", [&](bool on) { listState(model).setHistoryOpen(on); }},
        {"SimpleSettings", [&](bool on) { listState(model).setSimpleSettingsOpen(on); }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.type);
        p.open(true);
        QQuickItem* page = nullptr;
        for (int waited = 0; waited < 2000 && !(page && page->parentItem()->opacity() == 1.0); waited += 20) {
            QTest::qWait(20);
            page = shownPage(*w.window, p.type);
        }
        ASSERT_NE(page, nullptr);
        QQuickItem* place = page->parentItem();
        p.open(false);
        QTest::qWait(50);
        if (place->opacity() > 0.0) {
            EXPECT_EQ(shownPage(*w.window, p.type), page) << "kept while it fades";
            EXPECT_FALSE(place->isEnabled()) << "a closing page takes no clicks or keys";
        }
        // Waiting for the page to go also keeps the passes apart: the history has left the tree
        // before the settings open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage(*w.window, p.type) == nullptr; }, 2000))
            << "it goes once it has faded";
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// A row that leaves the list washes out (it fades and drifts away) before
// it goes.
TEST_F(SimpleWindowWorld, ARowThatLeavesTheListWashesOut) {
    test::QmlWindow w(kShownWindow);
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(window.get()));
    QTest::qWait(50);
    // Walks the tree anew at each call, since rows come and go, and also finds rows that are on
    // their way out.
    const auto washRows = [&] {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> walk{w.window->contentItem()};
        while (!walk.empty()) {
            QQuickItem* item = walk.back();
            walk.pop_back();
            if (QByteArray(item->metaObject()->className()).startsWith("WashRow_QMLTYPE"))
                found.push_back(item);
            for (QQuickItem* child : item->childItems())
                walk.push_back(child);
        }
        return found;
    };
    ASSERT_EQ(washRows().size(), 3u);
    // all[1] is b, in the order SetUp() gave the items. Once done it leaves the list, and its row
    // has to wash out.
    coreState(model).mutateLoops([](std::vector<Loop>& all) { all[1].status = Loop::Status::done; });
    settle();
    bool washing = false;
    // Samples every 10 ms and stops at the first value strictly between 0 and 1. A row that jumped
    // from 0 to 1, or was simply removed, would never give one.
    for (int waited = 0; !washing && waited < 1000; waited += 10) {
        QTest::qWait(10);
        for (QQuickItem* row : washRows()) {
            const double wash = row->property("wash").toDouble();
            washing = washing || (wash > 0 && wash < 1);
        }
    }
    EXPECT_TRUE(washing);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// When the focused item closes, focus goes to the first item of the list and not to its neighbour:
// b closes and a is focused, not c.
TEST_F(SimpleWindowWorld, TheFirstItemTakesAFocusThatWentAndAnEmptyListFocusesNothing) {
    ASSERT_EQ(focused(), q("a"));
    coreState(model).setFocusedLoopID(q("b"));
    settle();
    coreState(model).mutateLoops([](std::vector<Loop>& all) {
        for (Loop& l : all)
            if (l.id == q("b"))
                l.status = Loop::Status::done;
    });
    settle();
    EXPECT_EQ(focused(), q("a"));
    EXPECT_EQ(shown(), q("a"));
    EXPECT_EQ(window->shownItemId(), q("a"));

    coreState(model).setLoops({});
    settle();
    EXPECT_EQ(window->shownItemId(), QString());
    EXPECT_EQ(window->itemBody()->loopId(), QString());
    // The focus is cleared by hand and the window refreshed, to show that it does not set one when
    // there is no item to take it.
    coreState(model).setFocusedLoopID(std::nullopt);
    settle();
    EXPECT_FALSE(coreState(model).focusedLoopID());
}

// The window keeps the list it read for its steps; a change within the
// same turn (before anything refreshes) must still be walked as it is now.
TEST_F(SimpleWindowWorld, AStepWalksTheListAsItIsNowNotAsItWasKept) {
    // Returns whether the window used the key. It does not settle first, so the step has to see
    // changes that no refresh has read yet.
    const auto step = [this] { return window->key(nullptr, Qt::Key_J, 0, q("j"), false); };
    ASSERT_EQ(focused(), q("a"));
    ASSERT_TRUE(step());
    ASSERT_EQ(focused(), q("b"));
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* from;
        const char* want;
    };
    const Timestamp now = coreState(model).exactNow;
    const Case cases[] = {
        {"an item added between",
         [this] {
             // Rank 0.75 puts n between b (0.8) and c (0.7), so a step from b must reach n. With
             // the list kept from before it would reach c.
             coreState(model).mutateLoops(
                 [](std::vector<Loop>& all) { all.push_back(test::rankedReply(q("n"), 0.75)); });
         },
         "b", "n"},
        {"the next item closed",
         [this] {
             // Builds on the case above: n is still in the list and closes only now, so the step
             // from b has to pass over it to c.
             coreState(model).mutateLoops([](std::vector<Loop>& all) {
                 for (Loop& l : all)
                     if (l.id == q("n"))
                         l.status = Loop::Status::done;
             });
         },
         "b", "c"},
        {"a snoozed item back with the minute",
         [this, now, &step] {
             coreState(model).mutateLoops([now](std::vector<Loop>& all) {
                 Loop back = test::rankedReply(q("s"), 0.6);
                 back.snoozedUntil = Timestamp{now.seconds + 60};
                 all.push_back(back);
             });
             // Makes the window read the list while s is still snoozed. The clock then moves to 61
             // seconds, past the 60 of the snooze, with no settle() after it, so only a fresh
             // reading lets the step go from c to s.
             settle();
             ASSERT_TRUE(step()); // c is the last: held there, s is not back yet
             ASSERT_EQ(focused(), q("c"));
             list::advanceClock(model, Timestamp{now.seconds + 61});
         },
         "c", "s"},
    };
    // The cases share one list, with no SetUp() between them, and must stay in this order.
    for (const Case& c : cases) {
        coreState(model).setFocusedLoopID(q(c.from));
        // Refreshes before the change and not after it, so that the list the window keeps is out
        // of date when the step is made.
        settle();
        c.change();
        EXPECT_TRUE(step()) << c.what;
        EXPECT_EQ(focused(), q(c.want)) << c.what;
    }
}

TEST_F(SimpleWindowWorld, AnInboxReadForTheFirstTimeHidesTheShells) {
    // An item closed today leaves a shell on the header's sea.
    Loop closed = test::rankedReply(q("d"), 0.6);
    closed.status = Loop::Status::done;
    closed.closedAt = coreState(model).exactNow - 60;
    closed.resolution = q("Sent");
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    coreState(model).mutateLoops([&](std::vector<Loop>& all) { all.push_back(closed); });
    GoogleAccount account;
    account.email = q("me@example.com");
    sourcesState(model).setGoogleAccounts({account});
    // The check with the flag off comes first: it proves that the closed item does leave a shell,
    // so that the empty result later can only come from the flag.
    sourcesState(model).setReadingFirstInbox(false);
    settle();
    EXPECT_FALSE(window->header()->given().shells.empty());

    sourcesState(model).setReadingFirstInbox(true);
    settle();
    EXPECT_TRUE(window->header()->given().shells.empty());
}

TEST_F(SimpleWindowWorld, LetterKeysTypedIntoThePanesFieldStayTheFields) {
    // The draft gives the pane of a, the focused item, a text field to type into.
    coreState(model).mutateLoops([](std::vector<Loop>& all) { all.front().draft = q("Thanks"); });
    settle();
    test::QmlWindow w(kShownWindow);
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(window.get()));
    QTest::qWait(50);
    QQuickItem* field = nullptr;
    std::vector<QQuickItem*> walk{w.window->contentItem()};
    while (!walk.empty() && !field) {
        QQuickItem* item = walk.back();
        walk.pop_back();
        // Compared by class name, because the type behind QML's TextEdit is in Qt's private
        // headers. Hidden fields are passed over.
        if (item->inherits("QQuickTextEdit") && item->isVisible())
            field = item;
        for (QQuickItem* child : item->childItems())
            walk.push_back(child);
    }
    ASSERT_TRUE(field) << "the pane shows no draft field: " << window->itemBody()->hasItem() << " "
                       << window->itemBody()->replySlot().toStdString() << " "
                       << window->itemBody()->loopId().toStdString();

    // With the window's own content focused, "j" and Down move on.
    window->focusListAsked();
    QTest::keyClick(w.window, Qt::Key_J);
    EXPECT_EQ(focused(), q("b"));
    QTest::keyClick(w.window, Qt::Key_Down);
    EXPECT_EQ(focused(), q("c")) << qPrintable(w.window->activeFocusItem()->metaObject()->className());
    // Back to a, so that a letter that leaked to the list would show as a moved focus.
    coreState(model).setFocusedLoopID(q("a"));
    settle();

    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());
    const QString before = field->property("text").toString();
    // Eleven characters, "j" among them, which moved the list a moment ago. The checks below look
    // for what a leaked key could do: move the focus, ask for a later time, open the shortcuts,
    // start an edit or close an item.
    for (const char c : std::string_view("jkesdxalcw1"))
        QTest::keyClick(w.window, c);
    // In the field, Down belongs to the caret: it must neither move the list nor add text.
    QTest::keyClick(w.window, Qt::Key_Down);
    EXPECT_EQ(focused(), q("a"));
    EXPECT_EQ(window->laterAsked(), 0);
    EXPECT_FALSE(window->showsShortcuts());
    EXPECT_FALSE(coreState(model).editingLoopID());
    EXPECT_EQ(std::ranges::count_if(coreState(model).loops(),
                                    [](const Loop& l) { return l.status == Loop::Status::open; }),
              3);
    // Only the length is compared, as the place of the caret is not fixed by the test: each of the
    // eleven characters must have gone in, and nothing else.
    EXPECT_EQ(field->property("text").toString().size(), before.size() + 11);
}

// The settings page holds the compact settings, and no item of it holds the
// stored Cursor key.
TEST_F(SimpleWindowWorld, TheSettingsPageShowsTheCompactSettingsWithoutTheKey) {
    const QString key = q("cursor-secret-4711");
    const FixTracker repo{FiledIssue::Tracker::github, q("acme/app"), q("acme/app")};
    sourcesState(model).mutateSecrets(
        [&](TextMap<QString>& all) { all[QString(Keychain::cursorApiKey)] = key; });
    // Turns automatic start on with the Cursor agent for the chosen tracker, so the settings that
    // concern the key are in use while the page is searched for it. The entry is stored under the
    // key made from that same tracker and id.
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.fixTracker = repo;
        FixAutoStart s;
        s.isOn = true;
        s.agent = CodingAgent::cursor;
        p.fixAutoStart[trackers::autoStartKey(repo.tracker, repo.id)] = s;
    });
    listState(model).setSimpleSettingsOpen(true);
    settle();
    ASSERT_EQ(window->page(), q("settings"));
    test::QmlWindow w(kShownWindow);
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("view", QVariant::fromValue(window.get()));
    QTest::qWait(50);
    QStringList texts;
    std::vector<QQuickItem*> walk{w.window->contentItem()};
    while (!walk.empty()) {
        QQuickItem* item = walk.back();
        walk.pop_back();
        const QMetaObject* meta = item->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            // Every item is read, visible or not, since a hidden item could hold the key as well;
            // the section titles below are taken only from text that is visible.
            const QVariant value = meta->property(i).read(item);
            if (value.metaType() == QMetaType::fromType<QString>()) {
                EXPECT_FALSE(value.toString().contains(key))
                    << meta->className() << "." << meta->property(i).name();
            }
        }
        if (item->isVisible() && item->inherits("QQuickText"))
            texts << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            walk.push_back(child);
    }
    // contains() on the list compares whole strings, so each title must be a text of its own and
    // not a part of a longer one.
    for (const char* section : {"Settings", "Accounts", "Your day", "Agents", "Advanced"}) {
        EXPECT_TRUE(texts.contains(q(section))) << section;
    }
}

} // namespace
} // namespace brx
