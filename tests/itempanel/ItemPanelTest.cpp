// The item panel's frame: which form each slot takes for an item, the
// floating cluster and its spoken name, and where the Later picker stands.
#include "itempanel/ItemPanel.h"

#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "tests/support/ActingModel.h"
#include "tests/itempanel/ShownItemPanel.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "ui/PaperColors.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ActionSlot;
using list::ReplySlot;
using test::q;

// Each row starts from the same mail with a draft and changes one thing. Where the draft is still
// there but the reply slot is not the composer, the row shows which form wins over it: the
// hand-off picker, the hand-off note and the AI's writing all do.
TEST(ItemPanel, EachSlotTakesTheFirstFormThatApplies) {
    struct Case {
        const char* name;
        // Gets the model as well as the card, because some forms depend on the card itself and
        // others on state the model keeps under the card's id.
        std::function<void(AppModel&, Loop&)> change;
        ReplySlot reply;
        ActionSlot action;
        bool recipients;
    } cases[] = {
        {"a reply with its draft", [](AppModel&, Loop&) {}, ReplySlot::composer, ActionSlot::main, true},
        {"no draft", [](AppModel&, Loop& l) { l.draft.reset(); }, ReplySlot::none, ActionSlot::main, true},
        {"being handed off, draft or not", [](AppModel& m, Loop& l) { dayState(m).setHandingOff(l.id); },
         ReplySlot::handOffPicker, ActionSlot::main, true},
        {"a hand-off note",
         [](AppModel& m, Loop& l) {
             // The note takes over both slots and is the one row that hides the recipients, though
             // the card still has its draft.
             HandOffNote note;
             note.person.name = q("Cy Lee");
             dayState(m).setHandOffNotes({{l.id, note}});
         },
         ReplySlot::handOffNote, ActionSlot::handOff, false},
        {"the AI writes the draft", [](AppModel& m, Loop& l) { listState(m).setDraftingLoopIDs({l.id}); },
         ReplySlot::writing, ActionSlot::main, true},
        {"sending", [](AppModel&, Loop& l) { l.status = Loop::Status::sending; }, ReplySlot::composer,
         ActionSlot::sending, true},
    };
    for (const Case& c : cases) {
        test::ActingModel w;
        Loop card = test::gmailReply(q("gmail:1"), q("Thanks Ann"));
        // Has to run before the card is stored, or a row's change to the card would not reach the
        // model. Rows that write to the model need only the card's id, so they can run this early
        // too.
        c.change(*w.model, card);
        coreState(*w.model).setLoops({card});
        windows::ItemBody body(*w.model);
        body.setLoopId(card.id);
        // The slots are worked out from the card as the model holds it, not from the local one.
        // The result is dereferenced at once, so the card must be in the model by now.
        const Loop& live = *findLoop(*w.model, card.id);
        const list::ItemPanelSlots shown =
            list::itemPanelSlots(body, live, list::shownPanelButtons(*w.model, live));
        EXPECT_EQ(shown.reply, c.reply) << c.name;
        EXPECT_EQ(shown.action, c.action) << c.name;
        EXPECT_EQ(shown.recipients, c.recipients) << c.name;
    }
}

TEST(ItemPanel, TheClusterFloatsOnlyInTheBarAndNamesItsActsAndLater) {
    test::ActingModel w;
    const Loop card = test::gmailReply(q("gmail:1"), q("Thanks Ann"));
    coreState(*w.model).setLoops({card});
    windows::ItemBody body(*w.model);
    body.setLoopId(card.id);
    const PanelButtons buttons = list::shownPanelButtons(*w.model, card);
    // Makes sure there are closing buttons at all, so that the missing cluster further down can
    // only come from the change of place.
    ASSERT_FALSE(buttons.closing.empty());
    // The body's place for its actions has not been set yet, so this also checks that it starts
    // out in the bar.
    EXPECT_TRUE(list::itemPanelSlots(body, card, buttons).cluster);
    body.setGlassActions(GlassActions::onPage);
    EXPECT_FALSE(list::itemPanelSlots(body, card, buttons).cluster);

    PanelButtons mixed;
    // Hold is a closing button too, but the cluster's spoken name leaves it out: three buttons
    // give two words, in the order of the buttons.
    mixed.closing = {PanelButton(PanelButton::Case::later), PanelButton::act(SimpleAction(SimpleAction::Case::done)),
                     PanelButton(PanelButton::Case::hold)};
    EXPECT_EQ(list::clusterLabel(mixed), q("Later, Done"));
}

TEST(ItemPanel, ThePickerStandsUnderTheClusterOrNextToItsButton) {
    // With these sizes the height decides. From x 40 the picker reaches 370 of the panel's 600, so
    // its left edge can stay on the button's in both on-page rows.
    const QSizeF picker(330, 120);
    const QSizeF panel(600, 500);
    struct Case {
        const char* name;
        bool open, cluster;
        GlassActions place;
        // The button's frame in the panel. It stays empty until the button has been measured, and
        // without it an open picker that has no cluster gets no place at all.
        std::optional<QRectF> anchor;
        const char* placement;
        // Worked out only next to a button. Under it: 200 + 24 + 6 = 230, and the picker ends at
        // 350 of 500. For the button at 420 it would end at 444 + 6 + 120 = 570, past the foot, so
        // it goes above: 420 - 6 - 120 = 294.
        QPointF origin;
        // The corner of the picker that touches what opened it: a top corner when it hangs below,
        // a bottom corner when it stands above.
        const char* grows;
    } cases[] = {
        {"closed", false, true, GlassActions::bar, std::nullopt, "", {}, ""},
        {"under the cluster", true, true, GlassActions::bar, std::nullopt, "bar", {}, "topTrailing"},
        {"below the button", true, false, GlassActions::onPage, QRectF(40, 200, 60, 24), "onPage", {40, 230},
         "topLeading"},
        {"above the button near the foot", true, false, GlassActions::onPage, QRectF(40, 420, 60, 24), "onPage",
         {40, 294}, "bottomLeading"},
        {"no button measured yet", true, false, GlassActions::onPage, std::nullopt, "", {}, ""},
    };
    for (const Case& c : cases) {
        const list::LaterPickerPlace place = list::laterPickerPlace(c.open, c.cluster, c.place, c.anchor, picker, panel);
        EXPECT_EQ(place.placement, q(c.placement)) << c.name;
        EXPECT_EQ(place.origin, c.origin) << c.name;
        EXPECT_EQ(place.growsFrom, q(c.grows)) << c.name;
    }
}

// Done and Later keep their order, so the function moves the one button to the end and does not
// sort the rest.
TEST(ItemPanel, NotForMeComesAfterEveryOtherButton) {
    const PanelButton notForMe = PanelButton::act(SimpleAction(SimpleAction::Case::notForMe));
    const PanelButton done = PanelButton::act(SimpleAction(SimpleAction::Case::done));
    const PanelButton later(PanelButton::Case::later);
    EXPECT_EQ(list::notForMeLast({notForMe, done, later}), (std::vector<PanelButton>{done, later, notForMe}));

}

// The notes to a fix's reporters scroll to the top of the panel: when the
// panel opens on them, and when they appear later.
TEST(ItemPanel, InHandNotesScrollIntoView) {
    test::ActingModel w;
    Loop card = test::fixCard(q("fix:1"), q("Fix the export"));
    // Eighty lines make the message much taller than the panel, so the notes start out of view and
    // there is a distance to scroll.
    card.message = q("Line\n").repeated(80);
    FixReporter reporter;
    reporter.name = q("Rae Ng");
    reporter.email = q("rae@acme.io");
    reporter.draft = q("It's fixed now.");
    card.promise->reporters = FixReporterList{reporter};
    Loop later = card;
    later.id = q("fix:2");
    // The second card opens without a note to its reporter. The note is written while the panel is
    // already showing, which is the other way it can appear.
    later.promise->reporters->front().draft.reset();
    coreState(*w.model).setLoops({card, later});
    ItemPanelModel panel(*w.model);

    // Takes the first flickable found under the panel. The -1 for none fails both checks below,
    // the one for exactly 0 and the one for more than 100, so a missing flickable cannot pass for
    // an unscrolled one.
    const auto scrolledBy = [](const test::QmlWindow& shown) {
        for (QQuickItem* item : shown.made->findChildren<QQuickItem*>())
            if (item->inherits("QQuickFlickable"))
                return item->property("contentY").toDouble();
        return -1.0;
    };
    // One panel model serves both cards, while each pass makes its own window.
    for (const QString& id : {card.id, later.id}) {
        panel.setLoopId(id);
        const std::unique_ptr<test::QmlWindow> made = test::showItemPanel(panel, 360);
        const test::QmlWindow& shown = *made;
        ASSERT_TRUE(shown.window) << shown.error;
        if (id == later.id) {
            // The position is 0 from the start, so waiting for it would return at once. A fixed
            // wait gives a wrong scroll the time to happen before the check.
            QTest::qWait(50);
            EXPECT_EQ(scrolledBy(shown), 0) << "nothing to bring into view yet";
            // The change goes through the model while the window stands open; nothing tells the
            // panel to scroll.
            changeLoop(*w.model, id, [](Loop& l) { l.promise->reporters->front().draft = q("It's fixed now."); });
        }
        // The scroll follows once the event loop has run, so it is waited for. More than 100 asks
        // for a clear move without tying the test to the exact height of the text.
        EXPECT_TRUE(test::spinUntil([&] { return scrolledBy(shown) > 100; })) << id.toStdString();
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// The hand-off note takes the look's accent for its selection, like the
// reply it stands in for.
TEST(ItemPanel, TheHandOffNoteSelectsInTheAccent) {
    test::ActingModel w;
    const Loop card = test::gmailReply(q("gmail:1"), q("Thanks Ann"));
    coreState(*w.model).setLoops({card});
    HandOffNote note;
    note.person.name = q("Cy Lee");
    note.text = q("Hi Cy, could you take this one?");
    // Notes are kept by the id of their card, so the panel finds this one once it shows the same
    // id.
    dayState(*w.model).setHandOffNotes({{card.id, note}});
    ItemPanelModel panel(*w.model);
    panel.setLoopId(card.id);
    const std::unique_ptr<test::QmlWindow> made = test::showItemPanel(panel);
    ASSERT_TRUE(made->window) << made->error;
    QQuickItem* field = nullptr;
    // Looks the field up again on each turn, because it may not exist yet when the window is first
    // made. The last result stays in field for the checks below.
    ASSERT_TRUE(test::spinUntil([&] { return (field = made->named("handOffNoteText")) && field->isVisible(); }));
    const PaperColors paper;
    // Both colors are compared with a PaperColors made here, so the test follows the palette and
    // does not hold color values of its own.
    EXPECT_EQ(field->property("selectionColor").value<QColor>(), paper.property("paperAliasColorA").value<QColor>());
    EXPECT_EQ(field->property("selectedTextColor").value<QColor>(), paper.card());
    EXPECT_TRUE(made->warnings.isEmpty()) << made->warnings.join(QLatin1Char('\n')).toStdString();
}

// A note to a reporter is written in the paper's ink on its message card,
// like the messages the panel quotes.
TEST(ItemPanel, AReportersNoteIsWrittenInThePaperInk) {
    test::ActingModel w;
    Loop card = test::fixCard(q("fix:1"), q("Fix the export"));
    FixReporter reporter;
    reporter.name = q("Rae Ng");
    reporter.email = q("rae@acme.io");
    reporter.draft = q("It's fixed now.");
    // The one reporter has the index 0, which is where the 0 in the object name searched for below
    // comes from.
    card.promise->reporters = FixReporterList{reporter};
    coreState(*w.model).setLoops({card});
    ItemPanelModel panel(*w.model);
    panel.setLoopId(card.id);
    const std::unique_ptr<test::QmlWindow> made = test::showItemPanel(panel);
    ASSERT_TRUE(made->window) << made->error;
    QQuickItem* field = nullptr;
    // A repeater's rows are the items' children, not the window's objects.
    const std::function<QQuickItem*(QQuickItem*)> note = [&](QQuickItem* in) -> QQuickItem* {
        // Searches depth first and returns the first match. The function calls itself through its
        // own name, which is why it is a std::function and not a plain lambda held in auto.
        for (QQuickItem* child : in->childItems()) {
            if (child->objectName() == u"inHandNote0")
                return child;
            if (QQuickItem* found = note(child))
                return found;
        }
        return nullptr;
    };
    // Starts from the window's root item and repeats the whole search on each turn, since the rows
    // are made only once the panel has its data.
    ASSERT_TRUE(test::spinUntil([&] { return (field = note(made->window->contentItem())) && field->isVisible(); }));
    EXPECT_EQ(field->property("text").toString(), q("It's fixed now."));
    EXPECT_EQ(field->property("color").value<QColor>(), PaperColors().ink());
    EXPECT_TRUE(made->warnings.isEmpty()) << made->warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brx
