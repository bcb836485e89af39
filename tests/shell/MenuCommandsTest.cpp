/*
 * Checks the menu commands from their fixed table up to their effects on a live model. The first
 * tests need no model: they look at tags, titles, shortcuts and order, and at
 * validateMenuCommand(), which turns a MenuInput snapshot into a title, an enabled state, a check
 * mark and a reason. The fixture tests run commands through shell::runMenuCommand() and read the
 * result from the model's core, list, day and agents state. Where they ask whether an item is
 * enabled, they take the snapshot from the model with shell::menuInput() and validate that.
 */
#include "shell/MenuCommands.h"
#include "people/OpenPerson.h"

#include "chat/ChatHub.h"
#include "foundation/APIError.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/Meeting.h"
#include "model/records/MenuState.h"
#include "model/records/PeopleBook.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using C = MenuCommand;

TEST(MenuCommandsTest, EveryCommandHasItsMenuTitleAndShortcut) {
    struct Row {
        C command;
        MenuOf menu;
        const char* title;
        const char* shortcut; // empty: none
    };
    // A row's position is its command's tag, so the rows must stay in tag order: send is tag 0 and
    // askAboutToday, the last of the 22, is tag 21. A new command needs its row at the place of
    // its tag, and the check for the first tag past the end moves with it.
    const Row rows[] = {
        {C::send, MenuOf::item, "Send or approve", "Ctrl+Return"},
        {C::edit, MenuOf::item, "Edit draft", "E"},
        {C::done, MenuOf::item, "Done", "D"},
        {C::later, MenuOf::item, "Later\u2026", "S"},
        {C::putAway, MenuOf::item, "Not for me", "X"},
        {C::openOriginal, MenuOf::item, "Open where it came from", ""},
        {C::everything, MenuOf::item, "Everything with them", ""},
        {C::today, MenuOf::go, "Today", "Ctrl+1"},
        {C::people, MenuOf::go, "People", "Ctrl+2"},
        {C::book, MenuOf::go, "Zozazo", "Ctrl+3"},
        {C::ask, MenuOf::go, "Ask Brenvix", "Ctrl+K"},
        {C::find, MenuOf::go, "Find", "Ctrl+F"},
        {C::doneForToday, MenuOf::go, "Done for Today\u2026", ""},
        {C::checkForUpdates, MenuOf::application, "Check for Updates\u2026", ""},
        {C::oneList, MenuOf::go, "One-List Window", ""},
        {C::inbox, MenuOf::go, "Email", "Ctrl+4"},
        {C::meetings, MenuOf::go, "Meeting notes", "Ctrl+5"},
        {C::voice, MenuOf::go, "Voice typing", "Ctrl+6"},
        {C::agents, MenuOf::go, "Agents", "Ctrl+7"},
        {C::here, MenuOf::go, "Heads-up", "Ctrl+8"},
        {C::history, MenuOf::go, "History", "Ctrl+Y"},
        {C::askAboutToday, MenuOf::go, "Ask about today", "Ctrl+Shift+K"},
    };
    // The sizes are compared first: with a row too few, the loop would end early and leave a
    // command untested without saying so.
    ASSERT_EQ(allMenuCommands().size(), std::size(rows));
    for (int tag = 0; tag < int(std::size(rows)); ++tag) {
        const Row& row = rows[tag];
        ASSERT_EQ(menuCommandOf(tag), row.command) << tag;
        EXPECT_EQ(menuOf(row.command), row.menu) << tag;
        EXPECT_EQ(menuCommandTitle(row.command), QString::fromUtf8(row.title)) << tag;
        const std::optional<KeyboardShortcut> shortcut = menuCommandShortcut(row.command);
        // A command without a shortcut gives no value, which is turned into an empty string to
        // match the table's empty entry.
        EXPECT_EQ(shortcut ? shortcut->sequence() : QString(), QString::fromUtf8(row.shortcut)) << tag;
    }
    EXPECT_EQ(menuCommandOf(-1), std::nullopt);
    // Tags run from 0 to 21, so 22 is the first one past the end and, like -1, gives no command.
    EXPECT_EQ(menuCommandOf(22), std::nullopt);
    // Putting away is also a key of the list, so the command maps to that key. Sending maps to
    // none: it is asked for through a count of its own, sendAsked.
    EXPECT_EQ(menuCommandListKey(C::putAway), ListKey::of(ListKey::Kind::putAway));
    EXPECT_EQ(menuCommandListKey(C::send), std::nullopt);
}

TEST(MenuCommandsTest, MenusHoldTheirItemsInOrder) {
    // An empty entry stands for the line between two groups. The order here is that of the menu,
    // not of the tags: history has a high tag but comes fourth in the Go menu.
    const std::nullopt_t line = std::nullopt;
    EXPECT_EQ(menuEntries(MenuOf::item), (std::vector<std::optional<C>>{C::send, C::edit, line, C::done, C::later,
                                                                         C::putAway, line, C::openOriginal,
                                                                         C::everything}));
    EXPECT_EQ(menuEntries(MenuOf::go),
              (std::vector<std::optional<C>>{C::today, C::people, C::book, C::history, line, C::inbox,
                                             C::meetings, C::voice, C::agents, C::here, line, C::ask,
                                             C::askAboutToday, C::find, line, C::doneForToday, line,
                                             C::oneList}));
}

// The states of every command for a few windows: the title, whether it is
// enabled, and the check mark ("title|on" or "title|off", with "+check").
struct ValidationCase {
    const char* name;
    MenuInput input;
    // Commands left out of the map are not checked for that case, so the later cases name just
    // those that their input is about.
    std::map<C, const char*> expected;
};

// The starting point in which the commands on the card are enabled: glass look, active window,
// panel and sidebar shown, an item in focus and a title for each action. Tests copy it and take
// away or add what they are about, so a new condition for enabling a command has to be met here as
// well.
MenuInput focused() {
    MenuInput in;
    in.glassLook = in.windowKey = in.itemPanel = in.listHasKeys = in.sidebarShown = true;
    in.itemInFocus = true;
    in.sendTitle = QStringLiteral("Send to Ana");
    in.doneTitle = QStringLiteral("Mark done");
    in.putAwayTitle = QStringLiteral("Not mine");
    in.keysWithAction = {ListKey::Kind::edit, ListKey::Kind::done, ListKey::Kind::later, ListKey::Kind::putAway};
    in.openPlace = QStringLiteral("GitHub");
    in.personLabel = QStringLiteral("Ana");
    return in;
}

QString stateText(const MenuItemState& s) {
    return s.title + (s.enabled ? QStringLiteral("|on") : QStringLiteral("|off")) +
           (s.checked ? QStringLiteral("+check") : QString());
}

TEST(MenuCommandsTest, ValidationTitlesEnablesAndChecksEveryCommand) {
    // The glass look stays off here. oneList is on all the same, to show that the window's menu
    // item gets no check mark while it is disabled outside the glass look.
    MenuInput classic;
    classic.windowKey = classic.itemPanel = classic.listHasKeys = classic.sidebarShown = classic.oneList = true;
    MenuInput glassNoItem;
    // Neither the item panel nor the sidebar is shown. The open palette is what changes the title
    // of the ask command to "Close Ask".
    glassNoItem.glassLook = glassNoItem.windowKey = glassNoItem.listHasKeys = glassNoItem.oneList = true;
    glassNoItem.paletteOpen = true;
    MenuInput planDue = focused();
    // A due plan blocks the card's keys but not sending. Done for Today is off in this case too,
    // with its sheet marked as shown already.
    planDue.planDue = true;
    planDue.doneForTodayShown = true;
    planDue.canCheckForUpdates = true;
    MenuInput noKeys = focused();
    // Titles and enabling are separate: doneTitle is kept, so Done still reads "Mark done" while
    // it is off. The titles that are reset fall back to the command's standard ones.
    noKeys.listHasKeys = false;
    noKeys.sendTitle.reset();
    noKeys.putAwayTitle.reset();
    noKeys.openPlace.reset();
    noKeys.personLabel.reset();

    // In the second case the Go items part in two: email, meeting notes, voice typing, agents and
    // heads-up are off because they need the sidebar, while Today, People, the book, Ask and Find
    // are on without it.
    const ValidationCase cases[] = {
        {"outside the glass look every Go item but History is off",
         classic,
         {{C::send, "Send or approve|off"}, {C::edit, "Edit draft|off"}, {C::done, "Done|off"},
          {C::later, "Later\u2026|off"}, {C::putAway, "Not for me|off"},
          {C::openOriginal, "Open where it came from|off"}, {C::everything, "Everything with them|off"},
          {C::today, "Today|off"}, {C::people, "People|off"}, {C::book, "Zozazo|off"},
          {C::ask, "Ask Brenvix|off"}, {C::find, "Find|off"}, {C::doneForToday, "Done for Today\u2026|off"},
          {C::checkForUpdates, "Check for Updates\u2026|off"}, {C::oneList, "One-List Window|off"},
          {C::inbox, "Email|off"}, {C::meetings, "Meeting notes|off"}, {C::voice, "Voice typing|off"},
          {C::agents, "Agents|off"}, {C::here, "Heads-up|off"}, {C::history, "History|on"}}},
        {"glass look, window active, no item panel",
         glassNoItem,
         {{C::send, "Send or approve|off"}, {C::edit, "Edit draft|off"}, {C::done, "Done|off"},
          {C::later, "Later\u2026|off"}, {C::putAway, "Not for me|off"},
          {C::openOriginal, "Open where it came from|off"}, {C::everything, "Everything with them|off"},
          {C::today, "Today|on"}, {C::people, "People|on"}, {C::book, "Zozazo|on"}, {C::ask, "Close Ask|on"},
          {C::find, "Find|on"}, {C::doneForToday, "Done for Today\u2026|on"},
          {C::checkForUpdates, "Check for Updates\u2026|off"}, {C::oneList, "One-List Window|on+check"},
          {C::inbox, "Email|off"}, {C::meetings, "Meeting notes|off"}, {C::voice, "Voice typing|off"},
          {C::agents, "Agents|off"}, {C::here, "Heads-up|off"}, {C::history, "History|off"}}},
        {"an item in focus",
         focused(),
         {{C::send, "Send to Ana|on"}, {C::edit, "Edit draft|on"}, {C::done, "Mark done|on"},
          {C::later, "Later\u2026|on"}, {C::putAway, "Not mine|on"}, {C::openOriginal, "Open in GitHub|on"},
          {C::everything, "Everything with Ana|on"}, {C::today, "Today|on"}, {C::ask, "Ask Brenvix|on"},
          {C::doneForToday, "Done for Today\u2026|on"}, {C::oneList, "One-List Window|on"},
          {C::inbox, "Email|on"}, {C::here, "Heads-up|on"}}},
        {"the plan of the day is due: the card keys are off",
         planDue,
         {{C::send, "Send to Ana|on"}, {C::edit, "Edit draft|off"}, {C::done, "Mark done|off"},
          {C::later, "Later\u2026|off"}, {C::putAway, "Not mine|off"}, {C::doneForToday, "Done for Today\u2026|off"},
          {C::checkForUpdates, "Check for Updates\u2026|on"}}},
        {"the list takes no keys; nothing to send, open or name",
         noKeys,
         {{C::send, "Send or approve|off"}, {C::edit, "Edit draft|off"}, {C::done, "Mark done|off"},
          {C::putAway, "Not for me|off"}, {C::openOriginal, "Open where it came from|off"},
          {C::everything, "Everything with them|off"}}},
    };
    for (const ValidationCase& c : cases)
        for (const auto& [command, expected] : c.expected)
            EXPECT_EQ(stateText(validateMenuCommand(command, c.input)), QString::fromUtf8(expected))
                << c.name << " / " << menuCommandTitle(command).toStdString();
}

TEST(MenuCommandsTest, ACommandThatIsOffSaysWhyAndOneThatIsOnSaysNothing) {
    // Both the item and the panel are missing here, and the reason expected below is the one about
    // the window's width: without a panel, picking an item would not help. With the panel there,
    // as in nothingPicked, the reason is to pick an item.
    MenuInput noPanel = focused();
    noPanel.itemInFocus = false;
    noPanel.itemPanel = false;
    MenuInput nothingPicked = focused();
    nothingPicked.itemInFocus = false;
    MenuInput planDue = focused();
    planDue.planDue = true;
    // Two things stand in the way of Later: the list has no keys, and the item has no such action.
    // The reason expected is the one about the list's keys, so that condition has to be looked at
    // first.
    MenuInput noKeys = focused();
    noKeys.listHasKeys = false;
    noKeys.keysWithAction.erase(ListKey::Kind::later);
    MenuInput narrow = focused();
    narrow.sidebarShown = false;
    MenuInput classic;
    MenuInput noChat = focused();
    // This text is not made by the validation: it comes with the input and is passed on word for
    // word as the reason.
    noChat.todayChatOff = QStringLiteral("Off, as your organization set it.");
    const struct {
        const char* name;
        // Some rows bind this reference to the temporary that focused() returns. That holds
        // because the array is initialized with braces, which makes such a temporary live as long
        // as the array; a constructor on this struct would end that.
        const MenuInput& input;
        C command;
        const char* reason;
    } cases[] = {
        {"an item in focus", focused(), C::done, ""},
        {"nothing picked", nothingPicked, C::send, "Pick an item in the list first"},
        {"nothing picked", nothingPicked, C::everything, "Pick an item in the list first"},
        {"no item panel", noPanel, C::edit, "Make the window wider to open an item beside the list"},
        {"outside the glass look", classic, C::later, "Works on the item open beside the list, in the glass look"},
        {"outside the glass look", classic, C::today, "Only in the glass look"},
        {"the plan is due", planDue, C::done, "Start your day first"},
        {"the list takes no keys", noKeys, C::later, "Click the list first: its keys are elsewhere"},
        {"a narrow window", narrow, C::inbox, "Make the window wider to show the sidebar"},
        {"the glass look", focused(), C::history, "In the glass look, the days before are in Zozazo"},
        {"outside the glass look", classic, C::history, "Works in the main window"},
        {"the glass look", focused(), C::askAboutToday, ""},
        {"outside the glass look", classic, C::askAboutToday, "Only in the glass look"},
        {"context search not allowed", noChat, C::askAboutToday, "Off, as your organization set it."},
    };
    for (const auto& c : cases) {
        const MenuItemState state = validateMenuCommand(c.command, c.input);
        EXPECT_EQ(state.reason, QString::fromUtf8(c.reason))
            << c.name << " / " << menuCommandTitle(c.command).toStdString();
        // This ties the two fields together in both directions: an enabled command has no reason,
        // and a disabled one has some reason.
        EXPECT_EQ(state.enabled, state.reason.isEmpty()) << c.name;
    }
    // Every command that is off has a reason.
    for (const MenuInput* in : {&classic, &nothingPicked, &noPanel, &planDue, &noKeys, &narrow})
        for (const C command : allMenuCommands()) {
            const MenuItemState state = validateMenuCommand(command, *in);
            EXPECT_EQ(state.enabled, state.reason.isEmpty()) << menuCommandTitle(command).toStdString();
        }
}

// Gives each test a model of its own, set to the glass look. Tests for the other look switch the
// preference themselves. The window's flags, such as windowKey and itemPanel, are not set here, so
// a test that needs an active window has to set them.
class MenuModel : public ::testing::Test {
  protected:
    MenuModel() : modelOwned(test::modelEnv()) {
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    }
    OwnedModel modelOwned;
    // Declared after modelOwned because members are initialized in the order of their declaration
    // and this reference is taken from it.
    AppModel& model = *modelOwned;
};

TEST_F(MenuModel, TheSameCardCommandTwiceAsksTwoPresses) {
    shell::runMenuCommand(model, C::done);
    // Copied out before the command runs again, so that the second press cannot overwrite the
    // first one in the comparison.
    const std::optional<MenuPress> first = listState(model).menu().pressAsked;
    shell::runMenuCommand(model, C::done);
    const std::optional<MenuPress> second = listState(model).menu().pressAsked;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, ListKey::of(ListKey::Kind::done));
    EXPECT_EQ(second->key, first->key);
    // A press is kept as a value in the menu state, so two presses of the same key must still
    // differ; otherwise whoever compares the old value with the new one would miss the second.
    // Sending gets the same effect from a count, which goes from 0 to 2 below.
    EXPECT_NE(*first, *second);

    shell::runMenuCommand(model, C::send);
    shell::runMenuCommand(model, C::send);
    EXPECT_EQ(listState(model).menu().sendAsked, 2);
}

TEST_F(MenuModel, FindSearchesAnOpenBookElseOpensAsk) {
    shell::openRewind(model);
    // With the book open, the search is asked for by raising findAsked from 0 to 1, and Ask stays
    // closed.
    shell::findFromMenu(model);
    EXPECT_EQ(listState(model).menu().findAsked, 1);
    EXPECT_FALSE(listState(model).paletteOpen());

    // Today closes the book, so the same command now takes the other way: Ask opens and findAsked
    // stays at 1.
    shell::runMenuCommand(model, C::today);
    EXPECT_FALSE(listState(model).historyOpen());
    shell::findFromMenu(model);
    EXPECT_EQ(listState(model).menu().findAsked, 1);
    EXPECT_TRUE(listState(model).paletteOpen());
}

// Outside the glass look the Go menu's History opens History over the list
// (closing Ask on the way), then is titled to close it again.
TEST_F(MenuModel, HistoryOutsideTheGlassLookOpensAndCloses) {
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    // Outside the glass look History needs the active window, so the flag is set by hand; no real
    // window is there to set it.
    listState(model).mutateMenu([](MenuState& m) { m.windowKey = true; });
    listState(model).setPaletteOpen(true);
    ASSERT_TRUE(validateMenuCommand(C::history, shell::menuInput(model)).enabled);
    shell::runMenuCommand(model, C::history);
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_FALSE(listState(model).paletteOpen());
    // The snapshot is taken again, because a MenuInput does not follow the model and the earlier
    // one would still say that History is closed.
    const MenuItemState open = validateMenuCommand(C::history, shell::menuInput(model));
    EXPECT_EQ(stateText(open), QStringLiteral("Close History|on"));
    shell::runMenuCommand(model, C::history);
    EXPECT_FALSE(listState(model).historyOpen());
}

TEST_F(MenuModel, PagesAndOneList) {
    shell::runMenuCommand(model, C::meetings);
    EXPECT_EQ(listState(model).productHome(), ProductHome::meetings);
    // People is not a product page: the command brings the home back to today and opens the people
    // view by a flag of its own. Leaving the home at meetings would keep both places chosen at
    // once.
    shell::runMenuCommand(model, C::people);
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_TRUE(listState(model).peopleOpen());
    shell::showShortcuts(model);
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_TRUE(listState(model).shortcutsOpen());
    // The old value is read first since the command flips the preference; the test then holds
    // whatever the default is. Running it also closes the shortcuts.
    const bool before = coreState(model).prefs().oneList;
    shell::runMenuCommand(model, C::oneList);
    EXPECT_EQ(coreState(model).prefs().oneList, !before);
    EXPECT_FALSE(listState(model).shortcutsOpen());
    shell::runMenuCommand(model, C::doneForToday);
    EXPECT_TRUE(dayState(model).doneForTodayShown());
}

TEST_F(MenuModel, AskAboutTodayOpensTodaysChatOnlyWhileContextSearchIsAllowed) {
    coreState(model).mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    EXPECT_EQ(shell::menuInput(model).todayChatOff,
              QString::fromUtf8("Turn on \u201CLet agents search your context\u201D in Settings \u2192 Agents first"));
    // Moving to meetings first makes a refusal visible: the command leads to today when it is
    // allowed, so staying at meetings shows that it did nothing.
    shell::runMenuCommand(model, C::meetings);
    shell::runMenuCommand(model, C::askAboutToday);
    EXPECT_EQ(listState(model).productHome(), ProductHome::meetings);

    coreState(model).mutatePrefs([](Preferences& p) {
        p.contextSearch = true;
        p.dataSharingAgreedAt = Timestamp(1000);
        p.dataSharingVersion = 9;
    });
    EXPECT_EQ(shell::menuInput(model).todayChatOff, QString());
    // Without an item open the chat beside the beach is the one; with one,
    // the chat comes over it.
    shell::runMenuCommand(model, C::askAboutToday);
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    EXPECT_FALSE(agentsState(model).chats().todayExpanded);
    // The item is added before it gets the focus, so that the focused id names a card on the list.
    addLoop(model, test::loop(QStringLiteral("a")));
    coreState(model).setFocusedLoopID(QStringLiteral("a"));
    // Opened so that the test can see the command close it again: the chat would otherwise come up
    // beneath another view.
    listState(model).setPeopleOpen(true);
    shell::runMenuCommand(model, C::askAboutToday);
    EXPECT_FALSE(listState(model).peopleOpen());
    EXPECT_TRUE(agentsState(model).chats().todayExpanded);
}

// The one-list window chosen from the menu is still chosen at the next start.
TEST(MenuCommandsTest, TheOneListWindowIsKeptForTheNextStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The model gets a pointer to this object through the environment, so it is declared before
    // the model and is destroyed after it.
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.json"));
    AppModelEnv env = test::modelEnv();
    env.defaults = &defaults;
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    shell::runMenuCommand(model, C::oneList);
    // A new UserDefaults is made on the same path, as the next start would do. It shares no memory
    // with the first one, so the choice has to be in the file by the time the command returns.
    EXPECT_TRUE(Preferences::load(UserDefaults(home.path() + QStringLiteral("/defaults.json"))).oneList);
    shell::runMenuCommand(model, C::oneList);
    EXPECT_FALSE(Preferences::load(UserDefaults(home.path() + QStringLiteral("/defaults.json"))).oneList);
}

TEST_F(MenuModel, TheItemInFocusNeedsTheActiveWindowAndItsPanel) {
    Loop a = test::loop(QStringLiteral("a"));
    // The spaces and the surname are there on purpose: the label expected below is "Ana", the
    // first name with the spaces trimmed.
    a.counterpart = QStringLiteral("  Ana Lopez ");
    a.link = Url(QStringLiteral("https://mail.google.com/x"));
    coreState(model).setLoops({a});
    coreState(model).setFocusedLoopID(QStringLiteral("a"));
    // The item has the focus in the core state, but no window is marked as active and no panel as
    // shown, so for the menu there is none yet.
    EXPECT_FALSE(shell::menuItemInFocus(model));
    listState(model).mutateMenu([](MenuState& m) { m.windowKey = m.itemPanel = m.listHasKeys = true; });
    ASSERT_TRUE(shell::menuItemInFocus(model));
    const MenuInput in = shell::menuInput(model);
    EXPECT_EQ(in.personLabel, QStringLiteral("Ana"));
    EXPECT_EQ(stateText(validateMenuCommand(C::everything, in)), QStringLiteral("Everything with Ana|on"));
    EXPECT_EQ(stateText(validateMenuCommand(C::openOriginal, in)), QStringLiteral("Open in Gmail|on"));
    // The fixture's glassSea is still on and the window's flags are unchanged, so this shows that
    // classicLook alone is enough to take the item from the menu.
    coreState(model).mutatePrefs([](Preferences& p) { p.classicLook = true; });
    EXPECT_FALSE(shell::menuItemInFocus(model));
}

TEST_F(MenuModel, SendAndTheClosingCommandsTakeThePanelsButtonsOfEveryKindOfCard) {
    const auto make = [](const char* id, Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(QString::fromLatin1(id), kind, source);
        l.counterpart = QStringLiteral("Ana Lopez");
        l.counterpartEmail = QStringLiteral("ana@acme.test");
        return l;
    };
    Loop reply = make("r", Loop::Kind::reply);
    reply.draft = QStringLiteral("Sure.");
    reply.gmail = GmailRef{};
    reply.gmail->replyTo = QStringLiteral("Ana Lopez <ana@acme.test>");
    Loop approval = make("a", Loop::Kind::approval, Loop::Source::claudeCode);
    Loop invite = make("i", Loop::Kind::review, Loop::Source::calendar);
    Loop agentDraft = make("d", Loop::Kind::handoff, Loop::Source::claudeCode);
    agentDraft.agentDraft = AgentDraft{};
    Loop reminder = make("m", Loop::Kind::reminder, Loop::Source::added);
    coreState(model).setLoops({reply, approval, invite, agentDraft, reminder});

    const struct {
        const Loop& card;
        // No value means that the command has no button to stand for on that card. On a reminder
        // Done is what the send command does, so the done command has nothing left there, and
        // putting away reads "Dismiss". On an approval the send command reads "Allow" and neither
        // closing command applies.
        std::optional<QString> send, done, putAway;
    } cases[] = {
        {reply, QStringLiteral("Send"), QStringLiteral("Done"), QStringLiteral("Not for me")},
        {approval, QStringLiteral("Allow"), std::nullopt, std::nullopt},
        {invite, std::nullopt, QStringLiteral("Done"), QStringLiteral("Not for me")}, // answered by a click
        {agentDraft, std::nullopt, std::nullopt, std::nullopt}, // sent by a click; no key closes it
        {reminder, QStringLiteral("Done"), std::nullopt, QStringLiteral("Dismiss")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::sendTitle(model, c.card), c.send) << c.card.id.toStdString();
        EXPECT_EQ(shell::closingTitle(model, ListKey::of(ListKey::Kind::done), c.card), c.done)
            << c.card.id.toStdString();
        EXPECT_EQ(shell::closingTitle(model, ListKey::of(ListKey::Kind::putAway), c.card), c.putAway)
            << c.card.id.toStdString();
    }
    EXPECT_EQ(shell::closingTitle(model, ListKey::of(ListKey::Kind::later), reply), QStringLiteral("Later…"));
}

TEST_F(MenuModel, UndoTakesBackTheReplyDueLastBeforeANotice) {
    Loop a = test::loop(QStringLiteral("a"));
    Loop b = test::loop(QStringLiteral("b"));
    Loop c = test::loop(QStringLiteral("c"));
    a.status = b.status = Loop::Status::sending;
    a.sendAt = Timestamp{100};
    b.sendAt = Timestamp{200};
    c.status = Loop::Status::sending; // no send time: not counting down
    // With send times of 100 and 200, b is due last and so is the one to take back, though a
    // stands first in the list.
    coreState(model).setLoops({a, b, c});
    EXPECT_EQ(shell::editUndo(model), EditUndo::send(QStringLiteral("b")));

    b.sendAt = Timestamp{100};
    // The list is set again because the change was made to the local b, not to the model's copy of
    // it.
    coreState(model).setLoops({a, b, c});
    EXPECT_EQ(shell::editUndo(model), EditUndo::send(QStringLiteral("a"))); // equal times: the earlier in the list

    // The reply left is being sent but has no send time, so there is no countdown to stop and
    // nothing to undo.
    coreState(model).setLoops({c});
    EXPECT_EQ(shell::editUndo(model), std::nullopt);
    // An undo registered for a reply that has since gone out changes nothing.
    shell::undoEdit(model, EditUndo::send(QStringLiteral("a")));
    // The undo names a, which is no longer on the list. Both the number of cards and the status of
    // c are checked, so an undo that falls on another card would show.
    EXPECT_EQ(coreState(model).loops().size(), 1u);
    EXPECT_EQ(coreState(model).loops()[0].status, Loop::Status::sending);
}

} // namespace
} // namespace brx
