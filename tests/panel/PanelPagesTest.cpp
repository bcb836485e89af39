/*
 * Checks what fills the panel's main area. The rule itself, list::mainArea, is tried as a plain
 * function from open flags to a page, and the shortcut tables as plain data. PanelPagesModel then
 * brings the two together over a live model: flags are changed in the list's state, the
 * preferences or the inputs handed in, and the page is read straight after. No event loop runs in
 * between, so the pages model has to follow each change at once.
 */
#include "panel/PanelPages.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/ListKey.h"
#include "model/records/Meeting.h"
#include "tests/support/Text.h"
#include "ui/MenuKey.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using list::AreaTransition;
using list::MainAreaChoice;
using list::MainAreaInputs;
using list::PanelMainArea;
using test::q;

// The order of precedence, each row a situation the panel meets: the
// first rule that holds wins, whatever else is open.
TEST(PanelPagesTest, TheFirstRuleThatHoldsFillsTheMainArea) {
    // Starts from default inputs, so a row names only the flags it turns on. This relies on the
    // defaults meaning nothing is open, which the first row checks by expecting the list.
    const auto in = [](auto change) {
        MainAreaInputs i;
        change(i);
        return i;
    };
    // The panel counts as beside here only with both flags on, so the rows that need it set them
    // together.
    const auto beside = [](MainAreaInputs& i) {
        i.glassSea = true;
        i.detailBeside = true;
    };
    // What is wanted is the area, whether it is drawn as a page card, and where it comes in from.
    const struct {
        const char* what;
        MainAreaInputs inputs;
        MainAreaChoice want;
    } cases[] = {
        {"nothing open", {}, {PanelMainArea::listArea, false, AreaTransition::none}},
        {"beside, history and the palette: the book index",
         in([&](MainAreaInputs& i) {
             // History beats the palette here, and in the next row the palette beats a person, so
             // beside the order is history, palette, person.
             beside(i);
             i.historyOpen = i.paletteOpen = true;
         }),
         {PanelMainArea::bookIndex, false, AreaTransition::fromTop}},
        {"beside, the palette and a person: ask, never the person's page",
         in([&](MainAreaInputs& i) {
             beside(i);
             i.paletteOpen = i.personOpen = true;
         }),
         {PanelMainArea::ask, true, AreaTransition::fromTop}},
        {"beside, a person: the people column",
         in([&](MainAreaInputs& i) {
             // The same flag gives the person page with a page card when the panel is not beside,
             // as the next row shows; here it gives a column without one.
             beside(i);
             i.personOpen = true;
         }),
         {PanelMainArea::peopleColumn, false, AreaTransition::fromTop}},
        {"not beside, a person and history: the person wins",
         in([](MainAreaInputs& i) { i.personOpen = i.historyOpen = true; }),
         {PanelMainArea::person, true, AreaTransition::fromTop}},
        {"history alone", in([](MainAreaInputs& i) { i.historyOpen = true; }),
         {PanelMainArea::history, true, AreaTransition::fromTop}},
        {"people in the glass look",
         in([](MainAreaInputs& i) { i.peopleOpen = i.usesGlassSea = true; }),
         {PanelMainArea::people, true, AreaTransition::fromTop}},
        {"people without the glass look: the list", in([](MainAreaInputs& i) { i.peopleOpen = true; }),
         {PanelMainArea::listArea, false, AreaTransition::none}},
        {"tray in the glass look: pages give way to the shortcuts",
         in([](MainAreaInputs& i) {
             i.menuGlass = true;
             // Of everything opened in this row only the shortcuts may show: menuGlass takes
             // history, the palette, the person and people out of the running.
             i.historyOpen = i.paletteOpen = i.personOpen = i.shortcutsOpen = true;
             // usesGlassSea is needed for the row to prove anything about people, since without it
             // people give way to the list even outside the tray.
             i.peopleOpen = i.usesGlassSea = true;
         }),
         {PanelMainArea::shortcuts, true, AreaTransition::fromTop}},
        {"tray in the glass look, history and a deck: the deck",
         in([](MainAreaInputs& i) { i.menuGlass = i.historyOpen = i.deckOpen = true; }),
         {PanelMainArea::deck, false, AreaTransition::fromTrailing}},
        {"a meeting opened without a plan: the list", in([](MainAreaInputs& i) { i.meetingOpen = true; }),
         {PanelMainArea::listArea, false, AreaTransition::none}},
        {"a meeting opened with a plan, and a deck",
         in([](MainAreaInputs& i) { i.meetingOpen = i.hasPlan = i.deckOpen = true; }),
         {PanelMainArea::meetingWork, false, AreaTransition::fromTrailing}},
        {"a deck walk under the shortcuts", in([](MainAreaInputs& i) { i.deckOpen = i.shortcutsOpen = true; }),
         {PanelMainArea::shortcuts, true, AreaTransition::fromTop}},
    };
    for (const auto& c : cases) {
        const MainAreaChoice got = list::mainArea(c.inputs);
        EXPECT_EQ(got.area, c.want.area) << c.what;
        EXPECT_EQ(got.pageCard, c.want.pageCard) << c.what;
        EXPECT_EQ(got.transition, c.want.transition) << c.what;
    }
}

// The tables name the keys this desktop has: no Mac key symbols, the
// letters the list really takes, Ctrl and Alt for the global keys.
TEST(PanelPagesTest, TheShortcutTablesAreBuiltFromTheKeysTheAppBinds) {
    const std::vector<ShortcutRow> cards = list::panelCardShortcuts();
    const std::vector<ShortcutRow> menu = list::panelMenuShortcuts();
    // Both sizes are asserted, not just expected, because cards.back() and menu[4] below would be
    // out of range on a short table.
    ASSERT_EQ(cards.size(), 19u);
    ASSERT_EQ(menu.size(), 9u);

    // The Mac signs for Command, Option and Control. A row's keys are joined into one string
    // below, so one search covers them all.
    const QRegularExpression mac(QStringLiteral("[\u2318\u2325\u2303]"));
    for (const std::vector<ShortcutRow>* table : {&cards, &menu})
        for (const ShortcutRow& row : *table) {
            EXPECT_FALSE(row.keys.join(u' ').contains(mac)) << row.what.toStdString();
            EXPECT_FALSE(row.what.isEmpty());
        }

    // Finds the first row whose description starts with the given words, so a long description can
    // be named by its opening.
    const auto keysOf = [&cards](const char* what) {
        for (const ShortcutRow& row : cards)
            if (row.what.startsWith(QString::fromUtf8(what)))
                return row.keys;
        // A row that was renamed or dropped then fails the comparison with a readable word in the
        // output.
        return QStringList{QStringLiteral("missing")};
    };
    EXPECT_EQ(keysOf("Move between cards (or J and K)"), (QStringList{q(u"\u2191"), q(u"\u2193")}));
    // Expected keys are read from the binding itself here and for Later, so the table has to
    // follow a change of binding; the rows with literal keys pin the keys themselves.
    EXPECT_EQ(keysOf("Do it anyway"), menuKeyShortcut(MenuKey::send).glyphs());
    EXPECT_EQ(keysOf("Undo a send"), (QStringList{q(u"Ctrl"), q(u"Z")}));
    EXPECT_EQ(keysOf("Later"), QStringList{ListKey::of(ListKey::Kind::later).letter().toUpper()});
    EXPECT_EQ(keysOf("Dismiss"), QStringList{q(u"X")});
    EXPECT_EQ(keysOf("Answer"), (QStringList{q(u"1"), q(u"9")}));
    EXPECT_EQ(keysOf("Ask: find a person, a message, or an action (or /)"), (QStringList{q(u"Ctrl"), q(u"K")}));
    EXPECT_EQ(keysOf("Open Brenvix from anywhere"), (QStringList{q(u"Ctrl"), q(u"Alt"), q(u"Space")}));
    EXPECT_EQ(keysOf("The next coding agent"), (QStringList{q(u"Ctrl"), q(u"Alt"), q(u"W")}));
    EXPECT_EQ(cards.back().keys, QStringList{q(u"?")});
    EXPECT_EQ(menu[4].what, u"Zozazo, in the window");
    // Both tables must give the same keys for this page, whatever those are.
    EXPECT_EQ(menu[4].keys, keysOf("History"));

    // With the second argument true, the first one chooses between the card table and the menu
    // table. With the second false and the first true, the full look's table comes instead.
    EXPECT_EQ(list::panelShortcutRows(false, true), cards);
    EXPECT_EQ(list::panelShortcutRows(true, true), menu);
    EXPECT_EQ(list::panelShortcutRows(true, false), fullLookShortcuts());
}

struct PagesWorld {
    OwnedModel modelOwned;
    // Refers into modelOwned, so it has to be declared after it: members are initialised in the
    // order they are declared.
    AppModel& model = *modelOwned;
    PanelViewState state;
    PagesWorld() {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            // Starts in the plain look, so the first count below is that of the card table, 19
            // rows.
            p.glassSea = false;
        });
    }
};

// The model follows the page flags as they change, shows the table of the
// look in force, and its Close puts the shortcuts away.
TEST(PanelPagesTest, TheModelFollowsThePagesAndClosesTheShortcuts) {
    PagesWorld w;
    // Declared after the world, so it is gone before the model and the state it follows.
    PanelPagesModel pages(w.model, w.state);
    EXPECT_EQ(pages.page(), u"list");

    listState(w.model).setShortcutsOpen(true);
    EXPECT_EQ(pages.page(), u"shortcuts");
    EXPECT_TRUE(pages.pageCard());
    EXPECT_EQ(pages.shortcuts()->rows().size(), 19);

    // The look comes from two places: this preference in the model, and menuGlass, which is handed
    // in through setInputs. The shortcuts stay open across both changes, and only their table goes
    // from 19 rows to 9.
    coreState(w.model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    list::PanelListInputs inputs;
    inputs.menuGlass = true;
    pages.setInputs(inputs);
    EXPECT_EQ(pages.shortcuts()->rows().size(), 9);

    // Closing has to reach the list's own flag, as the next check shows; a change kept inside the
    // pages model would leave the shortcuts open for everything else that reads it.
    pages.closeShortcuts();
    EXPECT_FALSE(listState(w.model).shortcutsOpen());
    EXPECT_EQ(pages.page(), u"list");

    listState(w.model).setHistoryOpen(true);
    EXPECT_EQ(pages.page(), u"list") << "the tray's glass panel shows no history page";
    inputs.menuGlass = false;
    // The history flag stayed on while the tray's glass panel hid its page, so clearing menuGlass
    // is enough to bring the page up, with nothing opened again.
    pages.setInputs(inputs);
    EXPECT_EQ(pages.page(), u"history");
    EXPECT_EQ(pages.pageTitle(), u"Zozazo");
    EXPECT_EQ(pages.transition(), u"top");
}

} // namespace
} // namespace brx
