// The body of an item in a pane: where the typed reply starts and what
// replaces it, when it is written back, the look-first requests it takes,
// the Later request, what a new item resets, and a send that goes once.
#include "itempanel/ItemBody.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/AgentDraft.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using windows::ItemBody;

// Builds an ItemBody on a model held in memory, drives it as a pane would, and checks three
// places: the body's own getters, the loop stored in the model, and the signals sent out. The
// fixture is declared before the body, so the body is destroyed first, while its model still
// exists. Edits to the stored item go through change(), which sets the list again under a live
// body, and loop() reads back what the body wrote. The thread-reading tests further down use a
// served model instead, with a clock moved by hand and a record of requests.
struct World : test::ActingModel {
    World() { coreState(*model).setLoops({test::gmailReply(q("gmail:1"), q("Thanks Ann, see you then."))}); }
    // Looks the item up again on every call, so an expectation sees the model as it is now. The
    // result of the lookup is dereferenced unchecked: the id has to be in the list. Copy a value
    // out of it, as the tests do with the draft, if it must survive a later change.
    const Loop& loop(const char* id = "gmail:1") const { return *findLoop(*model, q(id)); }
    // Edits a copy of the whole list and hands it back in one setLoops, so a body on this model
    // sees a finished change and not a half-made one. An id that matches nothing still sets the
    // list, with its contents unaltered.
    void change(const std::function<void(Loop&)>& f, const char* id = "gmail:1") {
        std::vector<Loop> loops = coreState(*model).loops();
        for (Loop& l : loops)
            if (l.id == q(id))
                f(l);
        coreState(*model).setLoops(loops);
    }
};

// The text and the composer are checked apart because they can disagree: a draft of only white
// space is kept letter for letter yet shows no composer, and a recap whose mail went keeps its
// text with no composer either.
TEST(ItemBody, StartsFromTheAgentDraftElseTheDraftElseNothing) {
    struct Case {
        const char* name;
        std::function<void(Loop&)> change;
        const char* draft;
        bool composer;
    } cases[] = {
        {"draft", [](Loop&) {}, "Thanks Ann, see you then.", true},
        {"agent draft wins", [](Loop& l) { l.agentDraft = AgentDraft{}; l.agentDraft->text = q("From the agent"); },
         "From the agent", true},
        {"no draft", [](Loop& l) { l.draft.reset(); }, "", false},
        {"blank draft", [](Loop& l) { l.draft = q(" \n "); }, " \n ", false},
        {"recap whose mail went", [](Loop& l) { l.recap = RecapRef{}; l.recap->emailSent = true; },
         "Thanks Ann, see you then.", false},
        {"recap still to send", [](Loop& l) { l.recap = RecapRef{}; l.recap->emailSent = false; },
         "Thanks Ann, see you then.", true},
    };
    for (const Case& c : cases) {
        World w;
        // The change is made before the body exists, so these rows test the text a body starts
        // from. Following a later change is the next test's subject.
        w.change(c.change);
        ItemBody body(*w.model);
        body.setLoopId(q("gmail:1"));
        EXPECT_EQ(body.draft(), q(c.draft)) << c.name;
        EXPECT_EQ(windows::showsComposer(w.loop()), c.composer) << c.name;
    }
}

TEST(ItemBody, TypedTextIsNeverReplacedWhileEditingButFollowsTheStoredDraftOtherwise) {
    World w;
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    body.setEditing(true);
    body.setDraft(q("Typing…"));
    // The stored draft changes under an open editor. The body holds on to the typed words, and
    // leaving the editor below then puts them over this rewrite in the model.
    w.change([](Loop& l) { l.draft = q("A rewrite"); });
    EXPECT_EQ(body.draft(), q("Typing…"));

    body.setEditing(false); // saves what was typed
    EXPECT_EQ(w.loop().draft, q("Typing…"));
    // The same rewrite as before, now with the editor closed: this time the body takes it.
    w.change([](Loop& l) { l.draft = q("A rewrite"); });
    EXPECT_EQ(body.draft(), q("A rewrite"));
    w.change([](Loop& l) { l.draft.reset(); });
    // A draft that is unset has to empty the text, not leave the last one standing. Qt compares a
    // null and an empty QString as equal, so either passes here.
    EXPECT_EQ(body.draft(), QString());
}

// Text is written back under three conditions together: it differs from the stored draft, the item
// is still open, and the item shows a reply. Each unwritten row breaks one of them.
TEST(ItemBody, WritesTheTypedReplyBackOnlyWhenItChangedOnAnOpenItemWithAReply) {
    struct Case {
        const char* name;
        std::function<void(Loop&)> change;
        const char* typed;
        bool written;
    } cases[] = {
        {"changed", [](Loop&) {}, "See you Friday", true},
        {"unchanged", [](Loop&) {}, "Thanks Ann, see you then.", false},
        {"sending", [](Loop& l) { l.status = Loop::Status::sending; }, "See you Friday", false},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }, "See you Friday", false},
        {"shows no reply", [](Loop& l) { l.recap = RecapRef{}; l.recap->emailSent = true; }, "See you Friday", false},
    };
    for (const Case& c : cases) {
        World w;
        ItemBody body(*w.model);
        body.setLoopId(q("gmail:1"));
        // Changed after the body has taken the item, so the rows cover an item that starts sending
        // or is done while its reply is on screen. The typing comes after this, or the body could
        // follow the changed draft and lose it.
        w.change(c.change);
        body.setDraft(q(c.typed));
        // Copied after the typing and just before the save, so the comparison below is about
        // saveTypedDraft() alone.
        const std::optional<QString> before = w.loop().draft;
        body.saveTypedDraft();
        EXPECT_EQ(w.loop().draft, c.written ? std::optional<QString>(q(c.typed)) : before) << c.name;
        // In the "unchanged" row the typed and the stored text are equal, so the draft can't tell
        // whether a write took place. The edit time can: it must stay unset unless something was
        // written.
        EXPECT_EQ(w.loop().draftEditedAt.has_value(), c.written) << c.name;
    }
}

TEST(ItemBody, LeavingTheEditorGivesTheFocusBackUnlessThePickerIsOpen) {
    World w;
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    // Attached after the item is set, so the counts below come from the editing steps alone.
    QSignalSpy refocus(&body, &ItemBody::refocusListAsked);
    body.setEditing(true);
    body.setEditing(false);
    EXPECT_EQ(refocus.count(), 1);
    body.setEditing(true);
    // The picker has to be open before the editing ends. The count then stays at 1: asking for the
    // focus here would take it from the picker the user has just opened.
    body.setLaterOpen(true);
    body.setEditing(false);
    EXPECT_EQ(refocus.count(), 1);
}

TEST(ItemBody, ADraftGoneUnsetTakesItsFlaggedWordsWithIt) {
    World w;
    w.change([](Loop& l) { l.draft = q("The total is $4,200 as agreed."); });
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    // Stops the test if nothing was flagged to begin with, since the last expectation would then
    // pass without showing that the words were cleared.
    ASSERT_FALSE(body.flaggedWords().empty());
    w.change([](Loop& l) { l.draft.reset(); });
    EXPECT_EQ(body.draft(), QString());
    EXPECT_TRUE(body.flaggedWords().empty());
}

TEST(ItemBody, ActingFromTheEditorGivesTheFocusBackToTheList) {
    World w;
    w.change([](Loop& l) { l.draft = q("The total is $4,200 as agreed."); });
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    // Being chosen is what makes isFront() pass true below. For an item not in front, the press
    // would ask for it to be chosen and go no further.
    body.setChosen(true);
    QSignalSpy refocus(&body, &ItemBody::refocusListAsked);
    body.setEditing(true);
    // The first press only shows what to look at: the editor keeps the focus.
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), body.isFront());
    EXPECT_TRUE(body.editing());
    EXPECT_EQ(refocus.count(), 0);
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), body.isFront());
    EXPECT_FALSE(body.editing());
    EXPECT_EQ(refocus.count(), 1);

    // A fresh world, as the first item has already been acted on. perform() has no look-first
    // step, so one call is enough to end the editing and send the signal once.
    World other;
    ItemBody clicked(*other.model);
    clicked.setLoopId(q("gmail:1"));
    QSignalSpy back(&clicked, &ItemBody::refocusListAsked);
    clicked.setEditing(true);
    clicked.perform(SimpleAction(SimpleAction::Case::send));
    EXPECT_FALSE(clicked.editing());
    EXPECT_EQ(back.count(), 1);
}

TEST(ItemBody, TakesOnlyItsOwnLookFirstRequestsAndPulsesOrShowsTheToast) {
    World w;
    // An amount in the draft is something to look at.
    w.change([](Loop& l) { l.draft = q("The total is $4,200 as agreed."); });
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    // The requests below are about flagged words, so the draft must have some before the pulse
    // means anything.
    ASSERT_FALSE(body.flaggedWords().empty());

    // The request lies in the model, where any body can see it, and the first field names the item
    // it is for. A body must clear it only when that id is its own; clearing another item's would
    // lose the press.
    coreState(*w.model).setLookFirstAsked(LookFirstAsk{q("other"), q("Send"), q("n1")});
    EXPECT_TRUE(coreState(*w.model).lookFirstAsked()) << "another item's request stays";
    EXPECT_EQ(body.lookPulse(), 0);

    // Replaces the request that was left waiting. Taking it does two things: the model's field is
    // emptied and the pulse count goes from 0 to 1.
    coreState(*w.model).setLookFirstAsked(LookFirstAsk{q("gmail:1"), q("Send"), q("n2")});
    EXPECT_FALSE(coreState(*w.model).lookFirstAsked());
    EXPECT_EQ(body.lookPulse(), 1);
    // One amount in the draft gives one range to light up. The assertion also makes the empty
    // result after the send meaningful.
    ASSERT_EQ(body.flaggedDraftWords().ranges.size(), 1u);

    // Once looked at there is nothing to light up.
    body.perform(SimpleAction(SimpleAction::Case::send));
    EXPECT_TRUE(body.flaggedDraftWords().ranges.empty());
}

TEST(ItemBody, LaterOpensThePickerOnlyWhereLaterApplies) {
    World w;
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    body.laterAsked();
    EXPECT_TRUE(body.laterOpen());
    // Closed by hand first, or the picker would still be open from the first request and the last
    // expectation would fail for the wrong reason.
    body.closeLater();
    w.change([](Loop& l) { l.status = Loop::Status::sending; });
    body.laterAsked();
    EXPECT_FALSE(body.laterOpen());
}

// The compact card pops its Later menu up at the More button once the
// caller has returned, only while the button is on screen and only where
// Later applies; a pick keeps the typed reply, then puts the item off.
TEST(ItemBody, TheCompactCardsLaterMenuOpensAtTheMoreButtonAndPutsTheItemOff) {
    World w;
    ItemBody body(*w.model);
    // Turns the body into the compact card. There laterAsked() leads to the laterMenuAsked signal,
    // and laterOpen() stays false throughout.
    body.setPanel(false);
    body.setLoopId(q("gmail:1"));
    QSignalSpy menu(&body, &ItemBody::laterMenuAsked);

    body.laterAsked();
    // The menu is asked for through the event loop, so the count is worth reading only after the
    // events have run. Without this line it would be 0 whether or not the button was missing.
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.count(), 0) << "no More button on screen";

    auto more = std::make_unique<QObject>();
    // Any QObject will do as the button. The test keeps ownership, which lets it destroy the
    // button while the body still refers to it.
    body.setMoreAnchor(more.get());
    body.laterAsked();
    EXPECT_EQ(menu.count(), 0) << "not before the caller returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.count(), 1);
    EXPECT_FALSE(body.laterOpen());

    body.laterAsked();
    // The button goes after the request but before its turn in the event loop. The body must
    // notice this when the turn comes, not only when asked, or it would place a menu at a
    // destroyed object.
    more.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.count(), 1) << "the button went before the menu could open";

    // The menu hangs under the button with their right edges in line: x is 60 - 180 = -120, and y
    // is the button's height of 24 plus a gap of 4, so 28.
    const QPointF origin = windows::laterMenuOrigin(QSizeF(60, 24), 180);
    EXPECT_EQ(origin, QPointF(-120, 28));

    const std::vector<windows::LaterMenuEntry> entries = body.laterMenu();
    ASSERT_FALSE(entries.empty());
    for (const windows::LaterMenuEntry& entry : entries) {
        EXPECT_FALSE(entry.title.isEmpty());
        EXPECT_FALSE(entry.help.isEmpty()) << entry.title.toStdString();
    }
    // An entry of this kind carries a time of its own, which can be compared with the item's
    // snoozedUntil after the pick.
    const auto until = std::find_if(entries.begin(), entries.end(), [](const windows::LaterMenuEntry& e) {
        return e.choice.kind == LaterChoice::Kind::until;
    });
    ASSERT_NE(until, entries.end());
    // Typed and not saved, so the new draft found in the model below must have been written by
    // chooseLater() itself.
    body.setDraft(q("Thanks Ann, Tuesday works."));
    body.chooseLater(until->choice);
    EXPECT_EQ(w.loop().draft, q("Thanks Ann, Tuesday works."));
    EXPECT_EQ(w.loop().snoozedUntil, until->choice.until);

    w.change([](Loop& l) { l.status = Loop::Status::sending; });
    // The first button is gone, so a new one is needed. Without it the count would stay at 1 for
    // want of a button, and the rule about sending would go untested.
    more = std::make_unique<QObject>();
    body.setMoreAnchor(more.get());
    body.laterAsked();
    QCoreApplication::processEvents();
    EXPECT_EQ(menu.count(), 1) << "Later does not apply to a send under way";
}

TEST(ItemBody, ANewItemStartsAfreshButKeepsTheTrayUnfolded) {
    World w;
    std::vector<Loop> loops = coreState(*w.model).loops();
    loops.push_back(test::gmailReply(q("gmail:2"), q("Second draft")));
    coreState(*w.model).setLoops(loops);
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    // From here to the pulse, the per-item state is moved off its starting value, so that a reset
    // can be seen. The fold of the tray is set too, as the one thing here that should carry over.
    body.setDraft(q("Typed for one"));
    body.setLaterOpen(true);
    body.setKnownOpen(true);
    body.setLaterAnchor(QRectF(10, 10, 40, 20));
    windows::ThenFit fit;
    fit.open = true;
    body.setThenFit(fit);
    body.pulseLook();

    // Order matters inside this call: the typed text has to be written to the old item before the
    // new item's draft takes its place. Nothing here saved it beforehand.
    body.setLoopId(q("gmail:2"));
    EXPECT_EQ(w.loop("gmail:1").draft, q("Typed for one")) << "the old item keeps what was typed";
    EXPECT_EQ(body.draft(), q("Second draft"));
    EXPECT_FALSE(body.laterOpen());
    EXPECT_FALSE(body.knownOpen());
    EXPECT_FALSE(body.laterAnchor());
    EXPECT_EQ(body.lookPulse(), 0);
    EXPECT_TRUE(body.thenFit().open);
}

TEST(ItemBody, TheTrayOverflowsOnlyWhenMoreThanOnePointTooTall) {
    struct Case {
        double pane, content, tray;
        bool hasThen, overflows;
    } cases[] = {
        {500, 300, 201, true, false}, // exactly one point over still fits
        {500, 300, 201.5, true, true},
        {500, 900, 100, false, false},
    };
    for (const Case& c : cases) {
        windows::ThenFit fit;
        fit.pane = c.pane;
        // What counts is content plus tray less pane. 300 + 201 - 500 is 1 and fits; with 201.5 it
        // is 1.5 and overflows. The last row is 500 over, yet with no tray to show it does not
        // count as overflowing.
        fit.content = c.content;
        fit.tray = c.tray;
        EXPECT_EQ(windows::trayOverflows(fit, c.hasThen), c.overflows) << c.tray;
    }
}

TEST(ItemBody, APerformedSendGoesOnceWhateverIsPressedAfter) {
    World w;
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    body.setDraft(q("Edited before sending"));
    body.perform(SimpleAction(SimpleAction::Case::send));
    EXPECT_EQ(w.loop().status, Loop::Status::sending);
    EXPECT_EQ(w.loop().draft, q("Edited before sending"));
    const std::optional<Timestamp> sendAt = w.loop().sendAt;
    // Moves the clock on, so that a second queueing would give a different send time. At the same
    // instant the two times could be equal and hide it.
    test::setNow(*w.model, coreState(*w.model).exactNow + 2);
    body.perform(SimpleAction(SimpleAction::Case::send));
    // The other way to send is tried as well, with the item given as in front, because both must
    // respect a send already under way.
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), true);
    EXPECT_EQ(w.loop().sendAt, sendAt) << "a second press does not queue it again";
}

TEST(ItemBody, TheLookFirstPressChoosesAnItemNotInFrontElseActsOnTheSecondPress) {
    World w;
    w.change([](Loop& l) { l.draft = q("The total is $4,200 as agreed."); });
    ItemBody body(*w.model);
    body.setLoopId(q("gmail:1"));
    body.setChosen(false);
    QSignalSpy chosen(&body, &ItemBody::chosenAsked);
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), body.isFront());
    EXPECT_EQ(chosen.count(), 1);
    // Choosing the item must not count as the first look, or the next press would send without the
    // user having been shown anything.
    EXPECT_FALSE(coreState(*w.model).lookFirstPressed());

    body.setChosen(true);
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), body.isFront());
    EXPECT_TRUE(coreState(*w.model).lookFirstPressed());
    EXPECT_EQ(w.loop().status, Loop::Status::open);
    // The second press comes two seconds after the first and still acts, so the first look holds
    // at least that long.
    test::setNow(*w.model, coreState(*w.model).exactNow + 2);
    body.lookFirstPress(SimpleAction(SimpleAction::Case::send), body.isFront());
    EXPECT_EQ(w.loop().status, Loop::Status::sending);
    EXPECT_TRUE(body.lookedAt());
}

} // namespace
} // namespace brx

#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/ServedModel.h"

namespace brx {
namespace {

// A mail item's thread is read a second after the item shows, and not at
// all for an item left before then.
TEST(ItemBodyBrief, AMailItemsThreadIsReadASecondAfterItShows) {
    test::ServedModel w;
    AppModel& model = *w.model;
    // Demo mode is turned off and the account given the same address as the items' mail reference
    // before a body shows anything.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    sourcesState(model).setGoogleAccounts({test::googleAccount(model, q("me@example.com"), true)});
    const auto mail = [](const char* id, const char* thread) {
        Loop l = test::loop(q(id));
        GmailRef ref;
        ref.threadId = q(thread);
        ref.messageId = q("m1");
        ref.account = q("me@example.com");
        l.gmail = ref;
        return l;
    };
    coreState(model).setLoops({mail("gmail:t1", "t1"), mail("gmail:t2", "t2")});
    // Matches the full path, so reads of t1 and t2 are counted apart.
    const auto reads = [&](const char* thread) {
        const QString path = q("/gmail/v1/users/me/threads/") + q(thread);
        return std::ranges::count_if(w.server.requests(), [&](const auto& r) { return r.path == path; });
    };
    ItemBody body(model);
    body.setLoopId(q("gmail:t1"));
    // t1 is left at 0.5 s. The 0.9 s that follow bring the clock to 1.4, past the moment t1 would
    // have been read, while t2 is still short of its own second.
    w.world.clock.advance(0.5);
    body.setLoopId(q("gmail:t2"));
    w.world.clock.advance(0.9);
    // A read would be asked for by now.
    test::spinUntil([] { return false; }, 50);
    EXPECT_EQ(reads("t2"), 0) << "not before its second";
    // Brings t2 to 1.1 s on screen. The request goes out through the event loop, so it is waited
    // for rather than expected at once.
    w.world.clock.advance(0.2);
    EXPECT_TRUE(test::spinUntil([&] { return reads("t2") > 0; }));
    EXPECT_EQ(reads("t1"), 0) << "an item left within its second is not read";
}

// Walking the list reads nothing: ten mail items passed at 200 ms each make
// no read, a rest of 1.5 s on the last makes exactly one, and a body that
// goes within its second leaves nothing behind.
TEST(ItemBodyBrief, OnlyTheItemRestedOnIsReadAndOnlyOnce) {
    test::ServedModel w;
    AppModel& model = *w.model;
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    sourcesState(model).setGoogleAccounts({test::googleAccount(model, q("me@example.com"), true)});
    std::vector<Loop> items;
    // Eleven items for ten steps: t0 to t9 are walked through, and t10 is kept unread for the body
    // that is destroyed early.
    for (int i = 0; i < 11; ++i) {
        Loop l = test::loop(q("gmail:t") + QString::number(i));
        GmailRef ref;
        ref.threadId = q("t") + QString::number(i);
        ref.messageId = q("m") + QString::number(i);
        ref.account = q("me@example.com");
        l.gmail = ref;
        items.push_back(l);
    }
    coreState(model).setLoops(items);
    // Counts by the start of the path, so a read of any thread shows up, whichever item it belongs
    // to.
    const auto threadReads = [&] {
        return std::ranges::count_if(w.server.requests(), [](const auto& r) {
            return r.path.startsWith(q("/gmail/v1/users/me/threads/"));
        });
    };
    {
        ItemBody body(model);
        // The walk takes 2 s in all, longer than the wait of the first items, so a count of 0
        // shows that moving on cancels a wait and does not merely delay the read.
        for (int i = 0; i < 10; ++i) {
            body.setLoopId(q("gmail:t") + QString::number(i));
            w.world.clock.advance(0.2);
        }
        // A read would be asked for by now.
        test::spinUntil([] { return false; }, 100);
        EXPECT_EQ(threadReads(), 0) << "no item passed at 200 ms is read";
        // The last item has had 0.2 s already and now reaches 1.7 s, past its second.
        w.world.clock.advance(1.5);
        EXPECT_TRUE(test::spinUntil([&] { return threadReads() > 0; }));
        w.world.clock.advance(5);
        // A second read would be asked for by now.
        test::spinUntil([] { return false; }, 100);
        EXPECT_EQ(threadReads(), 1) << "the item rested on is read once";
    }
    {
        // On the heap, so the body can be destroyed partway through its wait while the model and
        // the clock live on.
        auto body = std::make_unique<ItemBody>(model);
        body->setLoopId(q("gmail:t10"));
        w.world.clock.advance(0.5);
        body.reset();
    }
    w.world.clock.advance(2);
    // A read would be asked for by now.
    test::spinUntil([] { return false; }, 100);
    // The record of requests covers the whole test, so 1 is still the read from the first block.
    // The clock stands 2.5 s after t10 was shown, when a wait left behind would have gone off.
    EXPECT_EQ(threadReads(), 1) << "a body gone within its second asks for nothing";
}

} // namespace
} // namespace brx
