// The panel's footer bar: which status element shows, the dot, the first
// days' hints, the tools in each place and look, the toast's time in the
// bar on the model's clock, the Ask and History toggles, and the bar on a
// real window (its keys, and the short hint in a narrow bar).

#include "panel/PanelFooter.h"

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "panel/PanelViewState.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace brx {
namespace {

using list::FooterStatus;

// Tests the footer in three layers that feed each other. Plain functions turn facts into a status,
// a dot, hints, tools and keys. PanelFooterModel gathers those facts from the app model and the
// panel's view state and offers the results as text. The PanelFooter QML bar shows them and sends
// keys back. Times are seconds from this fixed moment, and most model tests change an input and
// then refresh the footer, while some let the event loop bring the change.
constexpr Timestamp kFooterNow{800000000};

TEST(PanelFooter, StatusElementByPriority) {
    // Facts left out are false. A toast needs both toastUp and glassTwoPane. Agents come next,
    // unless mail is being read. Hints need the first days and a list that is not compact. The
    // status line is what remains. So with reading, agents and first days all true, agents are
    // passed over and the hints show.
    const struct {
        const char* what;
        list::FooterStatusFacts facts;
        FooterStatus status;
    } cases[] = {
        {"a live toast in glass two panes", {.glassTwoPane = true, .toastUp = true, .agentsWorking = true}, FooterStatus::toast},
        {"a live toast elsewhere is the list's", {.toastUp = true}, FooterStatus::statusLine},
        {"a toast gone in glass two panes", {.glassTwoPane = true, .firstDays = true}, FooterStatus::hints},
        {"agents hide the hints", {.agentsWorking = true, .firstDays = true}, FooterStatus::agents},
        {"but not while mail is read", {.reading = true, .agentsWorking = true, .firstDays = true}, FooterStatus::hints},
        {"agents while reading, no hints", {.reading = true, .agentsWorking = true}, FooterStatus::statusLine},
        {"no hints in the compact list", {.firstDays = true, .compact = true}, FooterStatus::statusLine},
        {"nothing else", {}, FooterStatus::statusLine},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::footerStatus(c.facts), c.status) << c.what;
}

TEST(PanelFooter, DotColour) {
    using D = list::FooterDot;
    // Trouble is asked first: a problem, a sync fault or a clock ahead gives dusk, even in the
    // demo or when connected. Seaglass needs a connection outside the demo, and what is left is
    // secondary.
    const struct {
        bool problem, sync, clockAhead, demo, connected;
        D dot;
    } cases[] = {
        {true, false, false, false, true, D::dusk},
        {false, true, false, false, false, D::dusk},
        // The clock ahead is trouble even with no problem recorded.
        {false, false, true, true, false, D::dusk},
        {false, false, false, false, true, D::seaglass},
        {false, false, false, true, true, D::secondary},
        {false, false, false, false, false, D::secondary},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::footerDot(c.problem, c.sync, c.clockAhead, c.demo, c.connected), c.dot)
            << c.problem << c.sync << c.clockAhead << c.demo << c.connected;
}

TEST(PanelFooter, HintsLongShortAndHelp) {
    // Without a key of its own the hint uses the plain return key. The last argument is the day's
    // line, which closes the help text and gets its full stop there.
    const list::FooterHints plain = list::footerHints(std::nullopt, false, QStringLiteral("All caught up"));
    EXPECT_EQ(plain.longText, "↓ next · ↩ do it · D done · S later · Ctrl+K find");
    EXPECT_EQ(plain.shortText, "↓ ↩ D S · Ctrl+K find");
    EXPECT_EQ(plain.help, "↓ or J opens the next card, ↩ does what it offers, D marks it done, S sets it aside for "
                          "an hour, Ctrl+K or / finds a person or anything. All caught up.");

    // With the item panel the look-first key is pressed twice: the short
    // hint joins the two keys.
    const list::FooterHints twice = list::footerHints(QStringLiteral("Ctrl+↩ Ctrl+↩"), true, QStringLiteral("3 need you"));
    EXPECT_EQ(twice.longText, "↓ next · Ctrl+↩ Ctrl+↩ do it · D done · S later · Ctrl+K find");
    EXPECT_EQ(twice.shortText, "↓ Ctrl+↩Ctrl+↩ D S · Ctrl+K find");
    // Two things change in the help: the return key's part explains the look first, and S now
    // picks a time instead of setting the card aside for an hour.
    EXPECT_EQ(twice.help, "↓ or J opens the next card, Ctrl+↩ Ctrl+↩ does what it offers on this one, which needs a "
                          "look first, D marks it done, S picks when it comes back, Ctrl+K or / finds a person or "
                          "anything. 3 need you.");
}

TEST(PanelFooter, AgentsHelp) {
    // Both parts go in without a full stop, since the sentence around them adds it.
    EXPECT_EQ(list::agentsHelp(QStringLiteral("brenvix for 12 minutes"), QStringLiteral("All caught up")),
              "Working: brenvix for 12 minutes. Its card shows here when it needs you or finishes. All caught up.");
}

TEST(PanelFooter, ToolsInEachPlaceAndLook) {
    using F = list::FooterToolFacts;
    // The compact list keeps the window button and gives up Ask and History.
    const list::FooterTools compact = list::footerTools(F{.compact = true});
    EXPECT_TRUE(compact.openWindow);
    EXPECT_FALSE(compact.ask);
    EXPECT_FALSE(compact.history);
    EXPECT_FALSE(compact.glanceTools);
    // The glance tools need the glass look as well as the compact list; neither check above had
    // both.
    EXPECT_TRUE(list::footerTools(F{.compact = true, .glassSea = true}).glanceTools);

    // With no fact set, this is the tray's plain list.
    const list::FooterTools tray = list::footerTools(F{});
    // The bar has no window button here, yet KeysOfTheBar expects the openWindow key for the same
    // facts, so the key must not be derived from the button alone.
    EXPECT_FALSE(tray.openWindow);
    EXPECT_TRUE(tray.ask && tray.askKey && tray.history && tray.windDown && tray.settingsMenu && tray.settingsKey);
    EXPECT_EQ(tray.askHelp, "Ask Brenvix (Ctrl+K)");
    EXPECT_EQ(tray.historyHelp, "History (Ctrl+Y)");
    // An open palette or history turns its button into a closing one, and the help has to say so
    // with the same key.
    const list::FooterTools open = list::footerTools(F{.paletteOpen = true, .historyOpen = true});
    EXPECT_EQ(open.askHelp, "Close Ask Brenvix (Ctrl+K)");
    EXPECT_EQ(open.historyHelp, "Close History (Ctrl+Y)");

    // Glass two panes: Ask without its key, no History, no wind-down.
    const list::FooterTools twoPane = list::footerTools(F{.glassSea = true, .glassTwoPane = true, .inWindow = true});
    EXPECT_TRUE(twoPane.ask);
    EXPECT_FALSE(twoPane.askKey);
    EXPECT_FALSE(twoPane.history);
    EXPECT_FALSE(twoPane.windDown);
    EXPECT_TRUE(twoPane.settingsMenu);
    EXPECT_FALSE(twoPane.settingsKey);
    // Glass one list: no Ask and no settings menu either.
    const list::FooterTools oneList =
        list::footerTools(F{.glassSea = true, .glassTwoPane = true, .glassOneList = true, .inWindow = true});
    // Only glassOneList differs from the case above, so it alone takes away Ask and the settings
    // menu.
    EXPECT_FALSE(oneList.ask);
    EXPECT_FALSE(oneList.settingsMenu);

    // The wind-down toggle in both looks.
    const struct {
        // The plain look changes both symbol and words with the state. The glass look keeps the
        // sunset symbol, so there the words alone tell whether wind-down is on.
        bool glass, windingDown;
        const char* symbol;
        const char* help;
    } toggles[] = {
        {false, false, "sunset", "Start wind-down"},
        {false, true, "sunrise", "Back to today"},
        {true, false, "sunset", "Start wind-down: wrap up the day"},
        {true, true, "sunset", "Wind-down is on: end it and go back to your working day"},
    };
    for (const auto& t : toggles) {
        const list::FooterTools tools = list::footerTools(F{.glassSea = t.glass, .windingDown = t.windingDown});
        EXPECT_EQ(tools.windDownSymbol, t.symbol) << t.help;
        EXPECT_EQ(tools.windDownHelp, t.help);
    }
}

TEST(PanelFooter, KeysOfTheBar) {
    using F = list::FooterToolFacts;
    using K = list::FooterKey;
    // Runs the same two steps for any facts, tools first and then shortcuts from them, and keeps
    // just the keys. The results are compared as vectors, so their order counts too.
    const auto keys = [](const F& f) {
        std::vector<K> out;
        for (const list::FooterShortcut& s : list::footerShortcuts(list::footerTools(f), f.inWindow))
            out.push_back(s.key);
        return out;
    };
    EXPECT_EQ(keys(F{.compact = true}), (std::vector<K>{K::openWindow, K::settings}));
    // The tray's plain list: Ctrl+O is the header's window button's.
    EXPECT_EQ(keys(F{}), (std::vector<K>{K::openWindow, K::ask, K::history, K::settings}));
    // In the window the menu bar has Ctrl+K and Ctrl+,.
    EXPECT_EQ(keys(F{.inWindow = true}), (std::vector<K>{K::history}));
    // Nothing is left: Ask and settings are shown without their keys here, and History is not
    // shown.
    EXPECT_EQ(keys(F{.glassSea = true, .glassTwoPane = true, .inWindow = true}), (std::vector<K>{}));
}

// Holds one app model, one view state and the footer over both. The view state is a set of plain
// fields, so whoever changes it must call refresh() before reading the footer; the helpers do that
// themselves. Member order matters, as the notes on the fields say.
class PanelFooterModelTest : public ::testing::Test {
  protected:
    // Sets the clock before the first refresh, so the footer does not work out its first state
    // from another time.
    PanelFooterModelTest() {
        coreState(model).exactNow = kFooterNow;
        // The plain look: the tray's list is not the compact one.
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
        // The callbacks just count. The counters are declared after the footer, but they are
        // already 0 when this body runs.
        footer.setOpenWindows([this] { ++mainOpened; }, [this] { ++settingsOpened; });
        footer.refresh();
    }
    // A window of the given height holding the bar, its model set later.
    static std::string footerWindow(int height) {
        // The footer property starts as null, so the bar has to load without a model; a test sets
        // it once the window is up. The height is a parameter because the menu test asks for more
        // room than the toast test.
        return R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 600; height: )" + std::to_string(height) + R"(
    visible: true
    property PanelFooterModel footer: null
    PanelFooter { width: win.width; footer: win.footer }
})";
    }
    // These are the view state's fields. The glassSea preference that the constructor turned off
    // is a separate value and stays off.
    void glassTwoPanes() {
        state.twoPanes = true;
        state.glassSea = true;
        state.inWindow = true;
        footer.refresh();
    }
    // Counts from kFooterNow, not from the last call, so at(7) after at(6) is one second later.
    void at(double seconds) {
        coreState(model).exactNow = kFooterNow + seconds;
        footer.refresh();
    }
    // Puts the first day the given number of calendar days before the clock's day: 0 makes today
    // the first day. The other two preferences are set on each call, so an earlier demo or a
    // missing source does not carry over.
    void firstDayAgo(qint64 days, bool demo = false) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.firstDay = Calendar::current().dayNumber(coreState(model).exactNow) - days;
            p.demoMode = demo;
            p.agentHooksSeen = true; // the coding agents count as connected
        });
        footer.refresh();
    }

    // Locale and zone come first so that they are in force before the model is built, and are
    // undone after it is gone. Day numbers and texts would otherwise depend on the machine.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"Europe/Berlin"};
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    PanelViewState state;
    // Built from the model and the state, so it has to be declared after both.
    PanelFooterModel footer{model, state};
    int mainOpened = 0;
    int settingsOpened = 0;
};

TEST_F(PanelFooterModelTest, TheToastStaysItsLifetimeInTheBar) {
    glassTwoPanes();
    // A toast stays 5 seconds, or 8 with an offer, and the end itself no longer counts. The time
    // runs from shownFrom when that is set: shown from 3, it lasts until 3 + 5 = 8, so 7.5 still
    // shows it and 8 does not.
    const struct {
        const char* what;
        bool offer;
        std::optional<double> shownFromAfter;
        double at;
        bool shown;
    } cases[] = {
        {"no offer, just before 5 s", false, std::nullopt, 4.9, true},
        {"no offer, at 5 s", false, std::nullopt, 5, false},
        {"no offer, at 5.5 s", false, std::nullopt, 5.5, false},
        {"an offer, at 5.5 s", true, std::nullopt, 5.5, true},
        {"an offer, at 8 s", true, std::nullopt, 8, false},
        {"shown later than made: from then", false, 3, 7.5, true},
        {"shown later than made, at its 5 s", false, 3, 8, false},
    };
    for (const auto& c : cases) {
        // The id holds the row's name, so each row is a new toast and not the last one again.
        Toast toast(QStringLiteral("t:%1").arg(c.what), QStringLiteral("Sent to Ana"), kFooterNow);
        if (c.offer)
            toast.offer = ToastOffer::fewerFrom(QStringLiteral("ana"), QStringLiteral("Ana"));
        if (c.shownFromAfter)
            toast.shownFrom = kFooterNow + *c.shownFromAfter;
        // Set before the clock moves, because at() refreshes the footer and has to find this
        // toast.
        coreState(model).setToast(toast);
        at(c.at);
        EXPECT_EQ(footer.status() == "toast", c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(footer.toastText(), "Sent to Ana");
            EXPECT_EQ(footer.toastId(), toast.id);
            // The offer's title is empty for a toast without an offer.
            EXPECT_EQ(footer.offerTitle().isEmpty(), !c.offer);
        } else {
            // Once its time is over the footer gives no words for the toast, whatever the status
            // turned to.
            EXPECT_EQ(footer.toastText(), "") << c.what;
        }
    }

    // Outside glass two panes the bar never shows a live toast.
    state.twoPanes = false;
    coreState(model).setToast(Toast(QStringLiteral("t:x"), QStringLiteral("Done"), kFooterNow));
    at(1);
    EXPECT_EQ(footer.status(), "statusLine");
}

TEST_F(PanelFooterModelTest, FirstDaysHintsAndTheStatusLine) {
    // Days 0, 1 and 2 show the hints and day 3 does not, which makes three days in all. The demo
    // has none even on its first day.
    const struct {
        qint64 daysAgo;
        bool demo;
        const char* status;
    } cases[] = {
        {0, false, "hints"}, {1, false, "hints"}, {2, false, "hints"},
        {3, false, "statusLine"}, {0, true, "statusLine"},
    };
    for (const auto& c : cases) {
        firstDayAgo(c.daysAgo, c.demo);
        EXPECT_EQ(footer.status(), c.status) << c.daysAgo << " days, demo " << c.demo;
    }
    // Mail being read keeps the hints away, as does no source connected.
    firstDayAgo(1);
    // A default progress is enough: that it exists means mail is being read, and its zeros give
    // the "0 of 0" below.
    listState(model).setReadingProgress(ReadingProgress{});
    footer.refresh();
    EXPECT_EQ(footer.status(), "statusLine");
    // The line is the reading and syncing one, not the day's.
    EXPECT_EQ(footer.statusText(), QStringLiteral("Catching up on your mail… 0 of 0"));
    // Reading ends first, so the missing source is the one reason left for the hints to stay away.
    listState(model).setReadingProgress(std::nullopt);
    coreState(model).mutatePrefs([](Preferences& p) { p.agentHooksSeen = false; });
    footer.refresh();
    EXPECT_EQ(footer.status(), "statusLine");

    // The dot and the line for a clock that runs ahead.
    EXPECT_EQ(footer.dot(), "secondary");
    // Nothing else changes before the next refresh, so both the dusk dot and the line come from
    // the clock.
    syncState(model).setMacClockAhead(true);
    footer.refresh();
    EXPECT_EQ(footer.dot(), "dusk");
    EXPECT_FALSE(footer.statusText().isEmpty());
}

TEST_F(PanelFooterModelTest, TheHintShortensWhenTheLongOneDoesNotFit) {
    firstDayAgo(0);
    ASSERT_EQ(footer.status(), "hints");
    EXPECT_EQ(footer.hintText(), footer.hintLong());
    // In a window the bar keeps this flag up to date from its width; here it is set by hand. The
    // hint text follows without a refresh.
    footer.setHintFits(false);
    EXPECT_EQ(footer.hintText(), "↓ ↩ D S · Ctrl+K find");
}

TEST_F(PanelFooterModelTest, AgentsAtWorkShowTheirLine) {
    firstDayAgo(0);
    // Replaces where the footer gets its agent lines. The first string is the bar's line, and the
    // second goes into the help after "Working:". The status changes at once, without a refresh.
    footer.setAgentLines([](const AppModel&) {
        return std::optional<list::AgentLines>({QStringLiteral("Claude Code working in brenvix"),
                                                QStringLiteral("brenvix for 4 minutes")});
    });
    EXPECT_EQ(footer.status(), "agents");
    EXPECT_EQ(footer.agentsLine(), "Claude Code working in brenvix");
    EXPECT_TRUE(footer.agentsHelpText().startsWith("Working: brenvix for 4 minutes. Its card shows here"));
    // The app's own agents' words are not there yet: none at work.
    PanelFooterModel app(model, state);
    // Same model and same state as the other footer, so the different answer comes from the
    // replaced source alone.
    EXPECT_EQ(app.status(), "hints");
}

TEST_F(PanelFooterModelTest, TheAgentsAtWorkAreNamedAndLeaveWhenTheyAsk) {
    firstDayAgo(0);
    ASSERT_EQ(footer.status(), "hints");
    // Keyed by session id. The earlier of the two times is 12 * 60 seconds before the clock, and
    // that is the 12 min in the line.
    coreState(model).setAgentsWorking(
        {{QStringLiteral("s1"),
          AgentWork{LoopSource::claudeCode, QStringLiteral("api"), kFooterNow - 12 * 60, kFooterNow - 30}}});
    // No refresh here: the footer has to take the change from the model itself, which happens as
    // events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(footer.status(), "agents");
    EXPECT_EQ(footer.agentsLine(), "Claude Code is working in api \u00B7 12 min");
    EXPECT_TRUE(footer.agentsHelpText().startsWith("Working: api for 12 min. Its card shows here")) << test::str(footer.agentsHelpText());
    // The session asks something on a card: it is no longer at work.
    Loop ask = test::loop(QStringLiteral("agent:s1:1"), LoopKind::approval, LoopSource::claudeCode);
    AgentRef agent;
    // The same id as the working entry, which stays in the model. This link is what lets the
    // footer leave the session out while its card is waiting.
    agent.sessionId = QStringLiteral("s1");
    ask.agent = agent;
    coreState(model).setLoops({ask});
    QCoreApplication::processEvents();
    EXPECT_EQ(footer.status(), "hints");
}

TEST_F(PanelFooterModelTest, TheLookFirstKeyOfTheFocusedCard) {
    // The two cards differ in id and draft alone, so the dollar amount in the second draft is what
    // asks for a look first.
    Loop plain = test::loop(QStringLiteral("gmail:plain"));
    plain.draft = QStringLiteral("Sounds good, see you then.");
    Loop amount = test::loop(QStringLiteral("gmail:amount"));
    amount.draft = QStringLiteral("Yes, the $5,000 deposit went out.");
    coreState(model).setLoops({plain, amount});
    EXPECT_EQ(list::lookFirstKeys(model, false), std::nullopt) << "nothing focused";
    coreState(model).setFocusedLoopID(plain.id);
    EXPECT_EQ(list::lookFirstKeys(model, false), std::nullopt);
    coreState(model).setFocusedLoopID(amount.id);
    EXPECT_EQ(list::lookFirstKeys(model, false), QStringLiteral("Ctrl+↩"));
    // With the flag set the key is given twice, the form that footerHints joins in its short hint.
    EXPECT_EQ(list::lookFirstKeys(model, true), QStringLiteral("Ctrl+↩ Ctrl+↩"));
}

TEST_F(PanelFooterModelTest, AskAndHistoryToggles) {
    ListState& list = listState(model);
    // History and people both start open, to show that opening Ask closes the two of them.
    list.setHistoryOpen(true);
    list.setPeopleOpen(true);
    footer.toggleAsk();
    EXPECT_TRUE(list.paletteOpen());
    EXPECT_FALSE(list.historyOpen());
    EXPECT_FALSE(list.peopleOpen());
    footer.toggleAsk();
    EXPECT_FALSE(list.paletteOpen());

    // The same from the other side: opening History closes the palette, so the two are not open
    // together.
    list.setPaletteOpen(true);
    footer.toggleHistory();
    EXPECT_TRUE(list.historyOpen());
    EXPECT_FALSE(list.paletteOpen());
    footer.toggleHistory();
    EXPECT_FALSE(list.historyOpen());

    // Ctrl+O in the tray's plain list is the header's window button's.
    footer.shortcut(int(list::FooterKey::openWindow));
    // The window callback ran although this look has no window button in the bar, so the shortcut
    // does not depend on a visible tool.
    EXPECT_EQ(mainOpened, 1);
    EXPECT_EQ(footer.openWindowHelp(), "Open the Brenvix window (Ctrl+O)");
    footer.shortcut(int(list::FooterKey::settings));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(PanelFooterModelTest, OnTheWindowTheKeysWorkAndANarrowBarTakesTheShortHint) {
    firstDayAgo(0);
    // The window starts too narrow on purpose, and its footer is still null while it loads.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 200; height: 60
    visible: true
    property PanelFooterModel footer: null
    property alias bar: bar
    PanelFooter { id: bar; width: win.width; footer: win.footer }
})");
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("footer", QVariant::fromValue(&footer));
    // Lets the bar lay itself out with the new model before the flag is read.
    QCoreApplication::processEvents();
    // 200 wide minus the tools leaves no room for the long line.
    EXPECT_FALSE(footer.hintFits());
    EXPECT_EQ(footer.hintText(), footer.hintShort());
    // The flag has to recover, so that a bar once squeezed is not stuck with the short hint.
    w.window->setWidth(900);
    QCoreApplication::processEvents();
    EXPECT_TRUE(footer.hintFits());

    // Ctrl+K opens the Ask palette.
    QTest::keyClick(w.window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(listState(model).paletteOpen());
    QTest::keyClick(w.window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settingsOpened, 1);
    // Pressed while the palette from Ctrl+K is still open, so the key must work there too and
    // close the palette on the way.
    QTest::keyClick(w.window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_FALSE(listState(model).paletteOpen());
}


// The gear makes its menu only as the menu first opens, with its entries.
TEST_F(PanelFooterModelTest, TheGearMakesItsMenuAsItFirstOpens) {
    glassTwoPanes();
    // The string is a temporary that lasts to the end of this statement, so its characters may be
    // used during construction and not later.
    test::QmlWindow w(footerWindow(240).c_str());
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("footer", QVariant::fromValue(&footer));
    QCoreApplication::processEvents();
    QQuickItem* gear = nullptr;
    // A type written in QML gets a generated class name, its own name with a numbered ending, so
    // the search compares the beginning. The last match wins.
    for (auto* item : w.window->findChildren<QQuickItem*>())
        if (QByteArray(item->metaObject()->className()).startsWith("SettingsMenu_QMLTYPE_"))
            gear = item;
    ASSERT_TRUE(gear);
    ASSERT_TRUE(gear->isVisible());
    // Nothing has been opened yet, so a popup found here would mean the menu was made too early.
    EXPECT_FALSE(qvariant_cast<QObject*>(gear->property("popup")));

    // The function belongs to the QML type and has no C++ declaration, so it is called by name.
    QMetaObject::invokeMethod(gear, "openMenu");
    QObject* popup = qvariant_cast<QObject*>(gear->property("popup"));
    ASSERT_TRUE(popup);
    // The popup counts as opened once its entry transition is over, so the test waits for it
    // instead of reading the property once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    EXPECT_GT(popup->property("count").toInt(), 0);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

// The bar makes the toast's view only when a toast first shows in it: the
// toast then fades in and comes up from the bar's bottom edge, and fades out
// as it goes; its view stays for the next one.
TEST_F(PanelFooterModelTest, TheBarMakesTheToastWhenOneFirstShowsAndBringsItIn) {
    glassTwoPanes();
    test::QmlWindow w(footerWindow(60).c_str());
    ASSERT_TRUE(w.window) << w.error;
    w.window->setProperty("footer", QVariant::fromValue(&footer));
    // Finds the toast views in the window anew on each call. It climbs the class chain because an
    // item extended where it is used can carry a class name of its own, with the toast type
    // further up.
    const auto toasts = [&] {
        std::vector<QQuickItem*> found;
        // The toast view, made from its own file or from the bar's.
        for (auto* item : w.window->findChildren<QQuickItem*>())
            for (const QMetaObject* type = item->metaObject(); type; type = type->superClass())
                if (QByteArray(type->className()).startsWith("ToastView_QMLTYPE_")) {
                    found.push_back(item);
                    // Stops the climb at the first match, so one item is not counted twice.
                    break;
                }
        return found;
    };
    // Gives a view made too early the time to appear; without the wait, an empty result would
    // prove little.
    QTest::qWait(50);
    EXPECT_TRUE(toasts().empty());

    coreState(model).setToast(Toast(QStringLiteral("t:1"), QStringLiteral("Sent to Ana"), kFooterNow));
    at(1);
    ASSERT_EQ(footer.status(), "toast");
    // Asserted because front() on an empty vector is undefined.
    ASSERT_EQ(toasts().size(), 1u);
    QQuickItem* toast = toasts().front();
    // Two levels up is the item that holds the toast's place in the bar. Half its height is where
    // the toast's middle comes to rest, and it is also what is hidden once the toast is over.
    auto* slot = toast->parentItem()->parentItem();
    const double rest = slot->height() / 2;
    // Read before the event loop has run again, so the fade must still be at its beginning.
    EXPECT_LT(toast->opacity(), 1) << "fades in";
    // Where its middle stands while it comes in, lowest first.
    double lowest = 0;
    const auto middle = [&] { return toast->mapToItem(slot, QPointF(0, toast->height() / 2)).y(); };
    // The wait calls this again and again, so it also samples the way up. It ends when the toast
    // is fully opaque and within half a pixel of its rest.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            lowest = std::max(lowest, middle());
            return toast->opacity() == 1 && std::abs(middle() - rest) < 0.5;
        },
        2000));
    // More than a pixel below the rest, so a toast that merely fades in on the spot fails here.
    EXPECT_GT(lowest, rest + 1) << "comes up from below";
    EXPECT_TRUE(toast->isVisible());

    at(6); // its five seconds are over
    ASSERT_NE(footer.status(), "toast");
    // The slot has to stay visible during the fade, so it is waited for and not checked at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !slot->isVisible(); }, 2000));
    EXPECT_EQ(toasts().size(), 1u) << "kept for the next toast";

    // A toast taken back (its Undo clears it) goes with its words: the
    // capsule that fades out is not an empty one.
    coreState(model).setToast(Toast(QStringLiteral("t:2"), QStringLiteral("Archived"), kFooterNow + 6));
    // This toast was made at second 6, so it is one second old here and far from its own end.
    at(7);
    ASSERT_EQ(footer.status(), "toast");
    // Waits for full opacity, so that the fade out starts from a toast in full view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast->opacity() == 1; }, 2000));
    // Compared exactly later on: a toast that lost its words would shrink, and any change of width
    // is a failure.
    const double width = toast->width();
    coreState(model).setToast(std::nullopt);
    // The clock stays at 7, so the toast goes because it was cleared and not because its time ran
    // out.
    at(7);
    ASSERT_NE(footer.status(), "toast");
    // Collects the texts that are visible in the toast at this moment; hidden ones do not count as
    // words still shown.
    const auto words = [&] {
        QStringList shown;
        for (auto* text : toast->findChildren<QQuickItem*>())
            if (text->inherits("QQuickText") && text->isVisible()) shown << text->property("text").toString();
        return shown;
    };
    // Once false it stays false, so a single bad moment during the fade is remembered to the end.
    bool kept = true;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks while the toast can still be seen, since what it holds after that does not
            // matter.
            if (toast->opacity() > 0 && toast->isVisible())
                kept = kept && words().contains(u"Archived") && toast->width() == width;
            return !slot->isVisible() || toast->opacity() == 0;
        },
        2000));
    EXPECT_TRUE(kept) << "the words stay while it fades";
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
} // namespace brx
