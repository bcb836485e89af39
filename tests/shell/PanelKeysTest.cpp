// The list panel's keys, one table: each row sets the list up, presses one
// key in one place of the panel and checks whether the key stopped at the
// list and what it did.
#include "shell/PanelKeys.h"

#include "day/Deck.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/CardStacks.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/Deck.h"
#include "model/records/Person.h"
#include "sending/PutOff.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qnamespace.h>
#include <vector>

namespace brx::panel_keys_test {
namespace {

using test::q;

// The same zone that KeysWorld sets for the process. The two must agree, or ten o'clock here would
// be another hour of the day for the model.
const QTimeZone kZone("America/Los_Angeles");
// A moment on the one day the tests use, told in kZone and not in the machine's own zone:
// tuesdayAt(15) is three in the afternoon there.
Timestamp tuesdayAt(int h, int mi = 0) { return test::inZone(kZone, 2025, 6, 10, h, mi); }

// Four open replies with drafts (a Return sends the focused one), "a"
// focused, the day's plan begun, at ten on a Tuesday morning.
struct KeysWorld {
    // The order of the members matters: the locale and the zone are in force before the model is
    // built and are put back only after it is gone.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/Los_Angeles"};
    test::ActingModel acting{tuesdayAt(10)};
    // Refers into `acting`, so it has to be declared after it and is good for as long as the world
    // lives.
    AppModel& model = *acting.model;

    KeysWorld() {
        std::vector<Loop> loops;
        // The four replies differ only in their id. All came at eight, two hours before the
        // world's ten o'clock, and each carries a draft, so a sending key has something to send.
        for (const char* id : {"a", "b", "c", "d"}) {
            Loop l = test::gmailReply(q(id), q("See you then."));
            l.receivedAt = tuesdayAt(8);
            loops.push_back(l);
        }
        coreState(model).setLoops(loops);
        coreState(model).setFocusedLoopID(q("a"));
    }
    // Read from the model on each call: a row that calls it after the key sees the list as the key
    // left it, not as it was before.
    std::vector<QString> shown() { return test::ids(listLoops(model)); }
    // An empty string stands for no focus, so a row can compare the result with QString() without
    // unwrapping an optional.
    QString focused() const { return coreState(model).focusedLoopID().value_or(QString()); }
    // The id must be one of the model's loops, as the result of findLoop is used without a check;
    // the same goes for `snoozed`.
    Loop::Status status(const char* id) const { return findLoop(model, q(id))->status; }
    bool snoozed(const char* id) const { return findLoop(model, q(id))->snoozedUntil.has_value(); }
    // Makes the day's plan due again by forgetting the day it was begun, then makes sure the model
    // agrees. Without that check a row about a due plan could pass while testing an ordinary
    // morning.
    void planDue() {
        dayState(model).setPlanStartedDay(std::nullopt);
        ASSERT_TRUE(isPlanDue(model));
    }
    // Starts a deck over all the cards, not the old ones only. The rows read `deck()->queue`
    // straight away, so a deck that did not start has to fail here first.
    void deck() {
        day::startDeck(model, /*oldOnly=*/false);
        ASSERT_TRUE(listState(model).deck());
    }
    QString deckFirst() { return day::deckCards(model).front().id; }
    // Someone besides the sender is copied on the card's mail.
    void copyTo(const char* id) {
        // Gives the reply a second recipient, so there is someone for the "a" key to drop; the
        // cards start without one.
        changeLoop(model, q(id), [](Loop& l) { l.gmail->cc = EmailAddressList{{q("Bo Lee"), q("bo@acme.com")}}; });
    }
};

// The places of the panel the rows press in.
shell::ListPanel inWindow() {
    // The base of the other places in the window: each of them starts from this and turns on only
    // what sets it apart.
    shell::ListPanel p;
    p.inWindow = true;
    return p;
}
shell::ListPanel withItemPanel(bool holdsSend = false) {
    // With `holdsSend` the item panel has a send waiting, and the rows expect plain Return and d
    // to be taken without any effect on the card.
    shell::ListPanel p = inWindow();
    p.itemPanel = true;
    p.holdsSend = holdsSend;
    return p;
}
shell::ListPanel glassPanes() {
    // Both flags are set together, as the Escape rows for this place are about two panes in the
    // glass look.
    shell::ListPanel p = inWindow();
    p.twoPanes = true;
    p.glassSea = true;
    return p;
}
shell::ListPanel compactTray() {
    // Not built on `inWindow()`: the compact list lies outside the main window, so `inWindow`
    // keeps its default.
    shell::ListPanel p;
    p.compact = true;
    return p;
}
shell::ListPanel dayBeside() {
    // The day stands beside the list here, which changes what a letter does while the plan is due:
    // see the two rows for d with a due plan.
    shell::ListPanel p = inWindow();
    p.dayBeside = true;
    return p;
}

// Plain ints, since KeyCase keeps the modifiers as an int and passes them on that way.
constexpr int kNone = Qt::NoModifier;
constexpr int kCtrl = Qt::ControlModifier;

// One row of a table. `given` prepares a new world, the next four fields are the key press as the
// panel gets it, `handled` is the expected answer and `then` looks at what became of the world.
struct KeyCase {
    const char* name;
    std::function<void(KeysWorld&)> given;
    shell::ListPanel panel;
    int key;
    // The character the key types, empty for keys such as Return, Escape and Down. It is passed
    // next to the key code, so a letter row has to give both and they must match.
    const char* text;
    int modifiers;
    // True when the key stops at the list, even if it then does nothing, as with a held send;
    // false when it goes on to whatever else wants it.
    bool handled;
    std::function<void(KeysWorld&)> then;
};

void nothing(KeysWorld&) {}

// Runs the rows in order, each in a world of its own, so nothing a key changed carries over and
// rows can be added or reordered freely.
void runCases(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        // Puts the row's name into every failure below, including those raised inside `given` and
        // `then`, whose own lines don't tell which row ran.
        SCOPED_TRACE(c.name);
        KeysWorld w;
        c.given(w);
        // A failed ASSERT inside `given` leaves only that function. Without this test the key
        // would be pressed on a half prepared world; with it the rest of the table is dropped. A
        // fatal failure in a row's `then` is noticed here too, on the next row.
        if (::testing::Test::HasFatalFailure()) return;
        // An EXPECT and not an ASSERT, so a wrong answer still lets `then` report what the key
        // did.
        EXPECT_EQ(shell::listPanelKey(w.model, c.panel, c.key, q(c.text), c.modifiers), c.handled);
        c.then(w);
    }
}

TEST(PanelKeys, Return) {
    runCases({
        {"closes the shortcuts, even in a deck with a card edited",
         [](KeysWorld& w) {
             // Deck, editing and shortcuts are all on at once, so the row shows which comes first:
             // Return takes away the shortcuts and leaves the other two for later keys.
             w.deck();
             coreState(w.model).setEditingLoopID(q("a"));
             listState(w.model).setShortcutsOpen(true);
         },
         inWindow(), Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) {
             EXPECT_FALSE(listState(w.model).shortcutsOpen());
             EXPECT_TRUE(listState(w.model).deck());
             EXPECT_EQ(coreState(w.model).editingLoopID(), q("a"));
         }},
        {"in a deck acts on the deck's card",
         [](KeysWorld& w) {
             w.deck();
             // Moves the focus to the last card of the queue, so the deck's card and the focused
             // card differ. If they were the same, the row could not tell which of them Return
             // used.
             coreState(w.model).setFocusedLoopID(listState(w.model).deck()->queue.back());
         },
         inWindow(), Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) {
             // The deck's first card went, not the focused last one.
             const std::vector<QString>& queue = listState(w.model).deck()->queue;
             // Sending and not done, as Return on a reply with a draft starts its send.
             EXPECT_EQ(findLoop(w.model, queue.front())->status, Loop::Status::sending);
             EXPECT_EQ(findLoop(w.model, queue.back())->status, Loop::Status::open);
         }},
        {"in a deck while a card is edited is the editor's",
         [](KeysWorld& w) {
             // The same deck as in the row before, but with an edited card Return is not taken, so
             // it can reach the text being written.
             w.deck();
             coreState(w.model).setEditingLoopID(q("a"));
         },
         inWindow(), Qt::Key_Return, "", kNone, false,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"on a deck with no card left ends it",
         [](KeysWorld& w) {
             // The only id in the queue belongs to no loop, so there is a deck but no card to show
             // from it. Return then has nothing to act on and clears the deck itself.
             listState(w.model).setDeck(Deck{{q("gone")}, {}, coreState(w.model).exactNow});
         },
         inWindow(), Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).deck()); }},
        {"with a card edited and no deck is the editor's",
         [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("b")); }, inWindow(), Qt::Key_Return, "",
         kNone, false, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"with the item panel presses the focused card", nothing, withItemPanel(), Qt::Key_Return, "", kNone,
         true, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::sending); }},
        {"Ctrl+Return with the item panel is left to it", nothing, withItemPanel(), Qt::Key_Return, "", kCtrl,
         false, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"with the item panel holding a send is swallowed", nothing, withItemPanel(/*holdsSend=*/true),
         Qt::Key_Return, "", kNone, true, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"without the item panel does the focused card's main action", nothing, inWindow(), Qt::Key_Enter, "",
         kNone, true, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::sending); }},
        {"while the plan is due starts the day only", [](KeysWorld& w) { w.planDue(); }, withItemPanel(),
         Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) {
             // The key is used up by starting the day. The card stays open, though Return in this
             // same panel sends it once the plan has begun.
             EXPECT_FALSE(isPlanDue(w.model));
             EXPECT_EQ(w.status("a"), Loop::Status::open);
         }},
        {"in the compact list with nothing focused focuses its first card",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(std::nullopt); }, compactTray(),
         Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(w.focused(), list::glanceItems(needsYou(w.model)).front().id); }},
        {"in the compact list opens the focused card in the main window", nothing, compactTray(),
         Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) {
             // Return in the compact list only picks the card for the main window to show. Nothing
             // is sent from here, so the status has to stay open.
             EXPECT_EQ(listState(w.model).shownLoopID(), q("a"));
             EXPECT_EQ(w.status("a"), Loop::Status::open);
         }},
        {"in the compact list starts a due plan first", [](KeysWorld& w) { w.planDue(); }, compactTray(),
         Qt::Key_Return, "", kNone, true,
         [](KeysWorld& w) {
             // Here one press does both: it starts the plan and goes on to open the card. With the
             // item panel, the first Return stops after starting the plan.
             EXPECT_FALSE(isPlanDue(w.model));
             EXPECT_EQ(listState(w.model).shownLoopID(), q("a"));
         }},
    });
}

TEST(PanelKeys, Escape) {
    runCases({
        {"with the shortcuts open only closes them",
         [](KeysWorld& w) {
             // As in the Return table, three things could be closed; the checks on the deck and
             // the editing prove that one Escape takes away one layer only.
             w.deck();
             coreState(w.model).setEditingLoopID(q("a"));
             listState(w.model).setShortcutsOpen(true);
         },
         inWindow(), Qt::Key_Escape, "", kNone, true,
         [](KeysWorld& w) {
             EXPECT_FALSE(listState(w.model).shortcutsOpen());
             EXPECT_TRUE(listState(w.model).deck());
             EXPECT_EQ(coreState(w.model).editingLoopID(), q("a"));
         }},
        {"ends the editing", [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("a")); }, inWindow(),
         Qt::Key_Escape, "", kNone, true,
         [](KeysWorld& w) {
             // Leaving the editor keeps the card focused, so the next key still has the same card
             // to work on.
             EXPECT_FALSE(coreState(w.model).editingLoopID());
             EXPECT_EQ(w.focused(), q("a"));
         }},
        {"in the compact list keeps the editing of a card it does not show",
         [](KeysWorld& w) {
             // Four cards need the user and the compact list shows three, so the last one is
             // hidden. The assertion guards that premise: if all four were shown, the edited card
             // would be in view and the row would test something else.
             ASSERT_EQ(list::glanceItems(needsYou(w.model)).size(), 3u);
             coreState(w.model).setEditingLoopID(needsYou(w.model).back().id);
         },
         compactTray(), Qt::Key_Escape, "", kNone, false,
         [](KeysWorld& w) { EXPECT_TRUE(coreState(w.model).editingLoopID()); }},
        {"closes the open meeting", [](KeysWorld& w) { dayState(w.model).setOpenMeetingID(q("m1")); },
         inWindow(), Qt::Key_Escape, "", kNone, true,
         [](KeysWorld& w) { EXPECT_FALSE(dayState(w.model).openMeetingID()); }},
        // The palette and the person's page close on their own Escape, in
        // their views; the list leaves them and what lies under them.
        {"goes on with the palette open over a meeting",
         [](KeysWorld& w) {
             // The meeting lies under the palette. An Escape that closed it would act on something
             // the user can't reach at that moment, so both have to be left as they are.
             dayState(w.model).setOpenMeetingID(q("m1"));
             listState(w.model).setPaletteOpen(true);
         },
         inWindow(), Qt::Key_Escape, "", kNone, false,
         [](KeysWorld& w) {
             EXPECT_TRUE(listState(w.model).paletteOpen());
             EXPECT_EQ(dayState(w.model).openMeetingID(), q("m1"));
         }},
        {"goes on with the person's page open",
         [](KeysWorld& w) {
             listState(w.model).setPersonOpen(Person{q("Dana"), q("dana@acme.com"), std::nullopt});
         },
         inWindow(), Qt::Key_Escape, "", kNone, false,
         [](KeysWorld& w) { EXPECT_TRUE(listState(w.model).personOpen()); }},
        {"closes History with the keys outside its field",
         [](KeysWorld& w) { listState(w.model).setHistoryOpen(true); }, inWindow(), Qt::Key_Escape, "", kNone,
         true, [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).historyOpen()); }},
        {"ends the deck", [](KeysWorld& w) { w.deck(); }, inWindow(), Qt::Key_Escape, "", kNone, true,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).deck()); }},
        {"in two glass panes lets go of the focused card",
         [](KeysWorld& w) { listState(w.model).setShownLoopID(q("a")); }, glassPanes(), Qt::Key_Escape, "",
         kNone, true,
         [](KeysWorld& w) {
             // The focus and the shown card have to go together. If only the focus went, the
             // second pane would still show a card that no key acts on.
             EXPECT_EQ(w.focused(), QString());
             EXPECT_FALSE(listState(w.model).shownLoopID());
         }},
        {"in two glass panes under History closes History and keeps the focus",
         [](KeysWorld& w) { listState(w.model).setHistoryOpen(true); }, glassPanes(), Qt::Key_Escape, "",
         kNone, true,
         [](KeysWorld& w) {
             // History lies over the panes and is closed first. The focused card is let go only by
             // an Escape pressed with nothing above it.
             EXPECT_FALSE(listState(w.model).historyOpen());
             EXPECT_EQ(w.focused(), q("a"));
         }},
        {"in two glass panes with nothing focused goes on",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(std::nullopt); }, glassPanes(),
         Qt::Key_Escape, "", kNone, false, nothing},
        {"with nothing to back out of goes on", nothing, inWindow(), Qt::Key_Escape, "", kNone, false,
         [](KeysWorld& w) { EXPECT_EQ(w.focused(), q("a")); }},
    });
}

TEST(PanelKeys, LettersAndDigits) {
    runCases({
        {"s in a deck skips its card", [](KeysWorld& w) { w.deck(); }, inWindow(), Qt::Key_S, "s", kNone,
         true,
         [](KeysWorld& w) {
             // Skipping only notes the card in the deck. Outside a deck the same key puts the card
             // off, so the second check makes sure that the deck's meaning won.
             EXPECT_EQ(listState(w.model).deck()->skipped.size(), 1u);
             EXPECT_FALSE(w.snoozed("a"));
         }},
        {"l in a deck puts its card off till tomorrow", [](KeysWorld& w) { w.deck(); }, inWindow(), Qt::Key_L,
         "l", kNone, true,
         [](KeysWorld& w) {
             // Read after the key, which works because the queue keeps the ids of cards already
             // dealt with: its front still names the card just put off. The time is compared with
             // the deck's own idea of tomorrow and not with a fixed hour.
             const QString first = listState(w.model).deck()->queue.front();
             EXPECT_EQ(findLoop(w.model, first)->snoozedUntil, day::deckTomorrowMoment(w.model));
         }},
        {"s without a deck is Later", nothing, inWindow(), Qt::Key_S, "s", kNone, true,
         [](KeysWorld& w) { EXPECT_TRUE(w.snoozed("a")); }},
        {"d marks the focused card done", nothing, inWindow(), Qt::Key_D, "d", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::done); }},
        {"e opens the focused card's draft", nothing, inWindow(), Qt::Key_E, "e", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(coreState(w.model).editingLoopID(), q("a")); }},
        {"a turns a reply to everyone into one to the sender only, also beside the item panel",
         [](KeysWorld& w) { w.copyTo("a"); }, withItemPanel(), Qt::Key_A, "a", kNone, true,
         [](KeysWorld& w) { EXPECT_FALSE(findLoop(w.model, q("a"))->droppedRecipients.value_or(TextList{}).empty()); }},
        {"a on a reply to the sender alone goes on", nothing, inWindow(), Qt::Key_A, "a", kNone, false,
         [](KeysWorld& w) { EXPECT_FALSE(findLoop(w.model, q("a"))->droppedRecipients); }},
        {"d with Alt is not the list's", nothing, inWindow(), Qt::Key_D, "d", Qt::AltModifier, false,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"d with Meta is not the list's", nothing, inWindow(), Qt::Key_D, "d", Qt::MetaModifier, false,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"s with Ctrl is not the list's, not even in a deck", [](KeysWorld& w) { w.deck(); }, inWindow(),
         Qt::Key_S, "s", kCtrl, false,
         [](KeysWorld& w) { EXPECT_TRUE(listState(w.model).deck()->skipped.empty()); }},
        {"a digit with no focused card goes on",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(std::nullopt); }, inWindow(), Qt::Key_1, "1",
         kNone, false, nothing},
        {"x with a card edited is the editor's",
         [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("b")); }, inWindow(), Qt::Key_X, "x", kNone,
         false, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"d with the item panel holding a send is swallowed", nothing, withItemPanel(/*holdsSend=*/true),
         Qt::Key_D, "d", kNone, true, [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::open); }},
        {"d with the item panel marks the card done", nothing, withItemPanel(), Qt::Key_D, "d", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::done); }},
        {"d while the plan is due goes on", [](KeysWorld& w) { w.planDue(); }, inWindow(), Qt::Key_D, "d",
         kNone, false,
         [](KeysWorld& w) {
             // Unlike Return, a letter in the window neither starts a due plan nor reaches the
             // card behind it; the key goes on and both stay as they were.
             EXPECT_TRUE(isPlanDue(w.model));
             EXPECT_EQ(w.status("a"), Loop::Status::open);
         }},
        {"d with the day beside starts a due plan and marks the card done", [](KeysWorld& w) { w.planDue(); },
         dayBeside(), Qt::Key_D, "d", kNone, true,
         [](KeysWorld& w) {
             // With the day beside the list, one d starts the plan and also marks the card done,
             // where the plain window refuses the key.
             EXPECT_FALSE(isPlanDue(w.model));
             EXPECT_EQ(w.status("a"), Loop::Status::done);
         }},
        {"d in the compact list opens a mail card in the window, leaving it open", nothing, compactTray(),
         Qt::Key_D, "d", kNone, true,
         [](KeysWorld& w) {
             // The compact list doesn't finish a mail card from a letter; it shows the card in the
             // window and leaves the decision to be made there.
             EXPECT_EQ(w.status("a"), Loop::Status::open);
             EXPECT_EQ(listState(w.model).shownLoopID(), q("a"));
         }},
        {"d in the compact list presses an agent turn's Done",
         [](KeysWorld& w) {
             // loops[0] is "a", the first card the world adds and the focused one. Changing its
             // source turns the mail card into an agent's turn, which d may finish from the
             // compact list.
             coreState(w.model).mutateLoops(
                 [](std::vector<Loop>& loops) { loops[0].source = Loop::Source::claudeCode; });
         },
         compactTray(), Qt::Key_D, "d", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(w.status("a"), Loop::Status::done); }},
        {"/ opens the palette", nothing, inWindow(), Qt::Key_Slash, "/", kNone, true,
         [](KeysWorld& w) { EXPECT_TRUE(listState(w.model).paletteOpen()); }},
        {"/ in the compact list goes on", nothing, compactTray(), Qt::Key_Slash, "/", kNone, false,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).paletteOpen()); }},
        {"/ over History goes on", [](KeysWorld& w) { listState(w.model).setHistoryOpen(true); }, inWindow(),
         Qt::Key_Slash, "/", kNone, false,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).paletteOpen()); }},
        {"? shows the shortcuts", nothing, inWindow(), Qt::Key_Question, "?", kNone, true,
         [](KeysWorld& w) { EXPECT_TRUE(listState(w.model).shortcutsOpen()); }},
        {"? hides the shortcuts", [](KeysWorld& w) { listState(w.model).setShortcutsOpen(true); }, inWindow(),
         Qt::Key_Question, "?", kNone, true,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).shortcutsOpen()); }},
        {"? over History goes on", [](KeysWorld& w) { listState(w.model).setHistoryOpen(true); }, inWindow(),
         Qt::Key_Question, "?", kNone, false,
         [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).shortcutsOpen()); }},
        {"? over History in the compact list shows the shortcuts",
         [](KeysWorld& w) { listState(w.model).setHistoryOpen(true); }, compactTray(), Qt::Key_Question, "?",
         kNone, true, [](KeysWorld& w) { EXPECT_TRUE(listState(w.model).shortcutsOpen()); }},
        {"? with a card edited is the editor's",
         [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("a")); }, inWindow(), Qt::Key_Question, "?",
         kNone, false, [](KeysWorld& w) { EXPECT_FALSE(listState(w.model).shortcutsOpen()); }},
        {"w with no coding agent waiting says so", nothing, inWindow(), Qt::Key_W, "w", kNone, true,
         [](KeysWorld& w) {
             // Has to be an ASSERT: the next line reads through the toast, which may not be there.
             ASSERT_TRUE(coreState(w.model).toast());
             EXPECT_EQ(coreState(w.model).toast()->text, q("No coding agent is waiting on you"));
         }},
        {"a character that is no list key goes on", nothing, inWindow(), Qt::Key_Q, "q", kNone, false,
         nothing},
    });
}

TEST(PanelKeys, ArrowsAndJK) {
    // Declared before the panel and the rows, because the callback keeps a reference to it. Each
    // row copies the panel, yet every copy of the callback still sets this one flag.
    bool letGo = false;
    shell::ListPanel held = withItemPanel(/*holdsSend=*/true);
    // The focused card of a new world is also the one that comes after the held send, so Down has
    // no further to move: it releases the send and the focus stays on "a".
    held.heldNext = q("a");
    held.letGo = [&] { letGo = true; };
    runCases({
        {"Down moves the focus down the shown list",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(w.shown()[0]); }, inWindow(), Qt::Key_Down,
         "", kNone, true, [](KeysWorld& w) { EXPECT_EQ(w.focused(), w.shown().at(1)); }},
        {"k moves it up", [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(w.shown()[1]); }, inWindow(),
         Qt::Key_K, "k", kNone, true, [](KeysWorld& w) { EXPECT_EQ(w.focused(), w.shown().at(0)); }},
        {"the first Down of a due plan in the window only starts the plan", [](KeysWorld& w) { w.planDue(); },
         inWindow(), Qt::Key_Down, "", kNone, true,
         [](KeysWorld& w) {
             // The first Down is spent on the plan, so the focus must not move as well; otherwise
             // the user would begin the day on the second card.
             EXPECT_FALSE(isPlanDue(w.model));
             EXPECT_EQ(w.focused(), q("a"));
         }},
        {"Down in the compact list stays within its cards",
         [](KeysWorld& w) {
             // Starts on the third and last card the compact list shows. A fourth exists in the
             // full list, so a Down that followed that list would move the focus out of sight. The
             // key is still taken, though the focus stays.
             coreState(w.model).setFocusedLoopID(list::glanceItems(needsYou(w.model)).back().id);
         },
         compactTray(), Qt::Key_Down, "", kNone, true,
         [](KeysWorld& w) { EXPECT_EQ(w.focused(), list::glanceItems(needsYou(w.model)).back().id); }},
        {"Down on the held send's next card lets the held send go", nothing, held, Qt::Key_Down, "", kNone,
         true,
         [&](KeysWorld& w) {
             // Both are needed: the flag shows that the send was released, the focus that the same
             // press did not also step past the next card.
             EXPECT_TRUE(letGo);
             EXPECT_EQ(w.focused(), q("a"));
         }},
        {"j with a card edited is the editor's",
         [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("b")); }, inWindow(), Qt::Key_J, "j", kNone,
         false, [](KeysWorld& w) { EXPECT_EQ(w.focused(), q("a")); }},
    });
}

// The shown list is kept between keys: a change made by another path
// between two keys is seen by the next key.
TEST(PanelKeys, KeysSeeChangesMadeBetweenThem) {
    {
        SCOPED_TRACE("the last card put off elsewhere: s on the one before moves the focus up");
        KeysWorld w;
        // Asks for the list before anything changes, so that a kept copy exists which the next
        // lines can make out of date.
        const std::vector<QString> before = w.shown();
        // Guards the reads of before[3] and before[2] below.
        ASSERT_EQ(before.size(), 4u);
        // Three in the afternoon is five hours after the world's ten o'clock, so the card leaves
        // the list. Three remain, and before[2] is now the last.
        sending::snoozeLoop(w.model, before[3], tuesdayAt(15));
        coreState(w.model).setFocusedLoopID(before[2]);
        EXPECT_TRUE(shell::listPanelKey(w.model, inWindow(), Qt::Key_S, q("s"), kNone));
        EXPECT_TRUE(findLoop(w.model, before[2])->snoozedUntil.has_value());
        // With before[2] put off as well, nothing follows it and the focus goes up to before[1]. A
        // key that used the old list of four would have taken before[3], a card no longer shown.
        EXPECT_EQ(w.focused(), before[1]);
    }
    {
        SCOPED_TRACE("the focused card closed elsewhere: d goes on");
        KeysWorld w;
        (void)w.shown();
        // Closes the card without going through a key, so nothing moves the focus on to another
        // one.
        changeLoop(w.model, q("a"), [](Loop& l) { l.status = Loop::Status::done; });
        // The case rests on the focus still naming the closed card; had it moved to an open one, d
        // would rightly be taken.
        ASSERT_EQ(w.focused(), q("a"));
        EXPECT_FALSE(shell::listPanelKey(w.model, inWindow(), Qt::Key_D, q("d"), kNone));
    }
}

} // namespace
} // namespace brx::panel_keys_test

namespace brx::panel_keys_test {
namespace {

// Glance items: the first three, or every item while four or more are coding
// agents' turns (hand-offs not counted).
TEST(GlanceKeys, TheGlanceItemsGrowWithTheAgentsTurns) {
    // Makes `size` replies numbered from 0, of which the first `agents` are agents' turns and the
    // rest mail: listOf(10, 2) has turns at 0 and 1.
    const auto listOf = [](int size, int agents) {
        std::vector<Loop> items;
        for (int i = 0; i < size; ++i)
            items.push_back(test::loop(QString::number(i), Loop::Kind::reply,
                                       i < agents ? Loop::Source::claudeCode : Loop::Source::gmail));
        return items;
    };
    // Among ten items, two turns leave the count at three, while four and five turns raise it to
    // four and five, not to ten. A list shorter than three gives what it has, down to none.
    const struct {
        int size, agents;
        std::size_t shown;
    } cases[] = {{10, 2, 3}, {10, 5, 5}, {10, 4, 4}, {2, 0, 2}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(list::glanceItems(listOf(c.size, c.agents)).size(), c.shown) << c.size << " " << c.agents;
    // Five of the ten come from an agent, but two are made hand-offs, which leaves three turns.
    // That is below four, so the count falls back to three.
    std::vector<Loop> handoffs = listOf(10, 5);
    handoffs[0].kind = Loop::Kind::handoff;
    handoffs[1].kind = Loop::Kind::handoff;
    EXPECT_EQ(list::glanceItems(handoffs).size(), 3u);
}

// Asks what a key would do and does not carry it out, so the rows check the answer and not the
// model afterwards.
TEST(GlanceKeys, WhatAListKeyDoesInTheFloatingPanel) {
    using K = shell::GlanceKey::Kind;
    // The same key in each row; only the state of the world decides between the answers.
    const ListKey done = ListKey::of(ListKey::Kind::done);
    const struct {
        const char* name;
        std::function<void(KeysWorld&)> setUp;
        // No value means the key does nothing in the floating panel. `id` is then not looked at.
        std::optional<K> kind;
        // The item to open in the window. The two rows for an agent's turn expect it empty, though
        // "a" is focused in both.
        QString id;
    } cases[] = {
        {"a mail item opens in the window", [](KeysWorld&) {}, K::openInWindow, q("a")},
        {"not while a draft is edited",
         [](KeysWorld& w) { coreState(w.model).setEditingLoopID(q("b")); },
         {},
         {}},
        {"not while the list is typed in",
         [](KeysWorld& w) { listState(w.model).setTypingInList(true); },
         {},
         {}},
        {"not with the shortcuts open",
         [](KeysWorld& w) { listState(w.model).setShortcutsOpen(true); },
         {},
         {}},
        {"not on an item past the glance items",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(q("d")); },
         {},
         {}},
        {"not with nothing focused",
         [](KeysWorld& w) { coreState(w.model).setFocusedLoopID(std::nullopt); },
         {},
         {}},
        {"an agent's turn focused but not shown is acted on",
         [](KeysWorld& w) {
             // Only the source of "a" changes. It is focused from the start but not shown in the
             // window, and that is what makes the key act on it directly.
             coreState(w.model).mutateLoops(
                 [](std::vector<Loop>& loops) { loops[0].source = Loop::Source::claudeCode; });
         },
         K::perform,
         {}},
        {"an agent's turn shown and focused is opened again",
         [](KeysWorld& w) {
             coreState(w.model).mutateLoops(
                 [](std::vector<Loop>& loops) { loops[0].source = Loop::Source::claudeCode; });
             // The one difference from the row before: with the card already shown, the same key
             // chooses it again and does not perform its action.
             listState(w.model).setShownLoopID(q("a"));
         },
         K::chose,
         {}},
    };
    for (const auto& c : cases) {
        KeysWorld w;
        c.setUp(w);
        const std::optional<shell::GlanceKey> got = shell::glanceKey(w.model, done);
        // Stops the whole test when the answer and the row disagree on whether there is one, so
        // `c.kind` is read below only where it holds a value.
        ASSERT_EQ(got.has_value(), c.kind.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->kind, *c.kind) << c.name;
            EXPECT_EQ(got->id, c.id) << c.name;
        }
    }
}

} // namespace
} // namespace brx::panel_keys_test
