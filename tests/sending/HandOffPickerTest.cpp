// The hand-off picker and note as the views read them: which chips show a
// domain, what a press does in the panel, and how the note follows the
// item's state.

#include "sending/HandOffPicker.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "sending/HandOffNoteView.h"

#include "list/PanelDispatch.h"
#include "model/AppWiring.h"
#include "model/DayState.h"
#include "tests/sending/HandOffCards.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace handoffpicker {

using test::q;

// Checks the picker's chips, its two views and the note against a model holding one open mail plus
// one mail for each named person, since a mail is what makes its sender known. The picker and note
// views read the same day state and card, so the tests change those and look at what the views
// then show. A press travels from the picker through the app wiring to the panel's touch handler,
// which must be installed first, and takes effect once events run. The item held here is a copy,
// so its current status is read from the model.
struct World : test::SendingWorld {
    Loop item = test::mailFrom(q("gmail:ann"), q("Ann Lee"), q("ann@acme.com"));
    explicit World(const std::vector<std::pair<const char*, const char*>>& people) {
        addLoop(model, item);
        for (const auto& [name, email] : people)
            addLoop(model, test::mailFrom(q("gmail:") + q(email), q(name), q(email)));
    }
    QStringList labels(bool inPanel) const {
        QStringList out;
        for (const sending::HandOffChip& chip : sending::handOffChips(model, item, inPanel))
            out << chip.label;
        return out;
    }
};

TEST(HandOffPicker, AChipShowsTheDomainOutsideTheCompanyAndForSharedNames) {
    const World plain({{"Bob Stone", "bob@acme.com"}, {"Cy Out", "cy@other.test"}});
    // Bob shares the item sender's domain and shows his name alone; Cy's domain differs and is
    // added. Ann, who sent the item, is not offered.
    EXPECT_EQ(plain.labels(true), (QStringList{q("Bob Stone"), q("Cy Out · other.test")}));
    const World lookalike({{"Bob Stone", "bob@acme.com"}, {"Bob Stone", "bob@acme-c0rp.test"}});
    // With two people of the same name, both chips carry a domain, even the one at acme.com, so
    // the lookalike can be told from the colleague.
    EXPECT_EQ(lookalike.labels(true), (QStringList{q("Bob Stone · acme.com"), q("Bob Stone · acme-c0rp.test")}));
    const std::vector<sending::HandOffChip> onCard = sending::handOffChips(plain.model, plain.item, false);
    ASSERT_EQ(onCard.size(), 2u);
    // The card and the panel offer the same people, but the help differs: on the card a press
    // opens a note in Gmail, in the panel it opens one here.
    EXPECT_EQ(onCard.front().help,
              q("Open a note to Bob in Gmail with this email below it; the card closes as handed to them"));
    EXPECT_EQ(sending::handOffChips(plain.model, plain.item, true).front().help,
              q("Write Bob a note here, with this email below it.\nNothing goes until you press Send."));
}

TEST(HandOffPicker, ThePeopleOnOfferFollowThoseKnownWhileItIsOpen) {
    World s(std::vector<std::pair<const char*, const char*>>{{"Bob Stone", "bob@acme.com"}});
    dayState(s.model).setHandingOff(s.item.id);
    HandOffPickerView picker(s.model, s.item.id, false);
    ASSERT_EQ(picker.chips().size(), 1);
    // The picker is neither rebuilt nor told of the new mail; reading its chips again is enough to
    // include Cy.
    addLoop(s.model, test::mailFrom(q("gmail:cy"), q("Cy Lane"), q("cy@acme.com")));
    EXPECT_EQ(picker.chips().size(), 2);
}

// A press in the panel opens the note to that person; Cancel closes the
// picker and changes nothing.
TEST(HandOffPicker, APressInThePanelOpensTheNoteAndCancelKeepsTheItem) {
    World s(std::vector<std::pair<const char*, const char*>>{{"Bob Stone", "bob@acme.com"}});
    AppWiring wiring = appWiring();
    // The wiring is set for the whole program rather than for one model, so the earlier one is
    // kept here and put back at the end for other tests.
    const AppWiring kept = wiring;
    wiring.handlePanelTouch = list::handlePanelTouch;
    setAppWiring(wiring);

    dayState(s.model).setHandingOff(s.item.id);
    HandOffPickerView picker(s.model, s.item.id, true);
    HandOffNoteView note(s.model, s.item.id);
    ASSERT_TRUE(picker.shown());
    EXPECT_FALSE(note.shown()) << "the picker comes first";
    picker.choose(0);
    // The choice takes effect through the event loop, not inside choose, so the test has to spin
    // until the note shows.
    ASSERT_TRUE(test::spinUntil([&] { return note.shown(); })) << "the note never showed after the choice";
    EXPECT_FALSE(picker.shown());
    EXPECT_EQ(note.personName(), q("Bob Stone"));
    EXPECT_TRUE(note.text().startsWith(q("Hi Bob,")));
    EXPECT_EQ(note.noteHelp(), q("Your note to Bob: change it as you like"));

    // Typing writes through to the note in the day state, which is what a send would read.
    note.setText(note.text() + q("!"));
    EXPECT_TRUE(dayState(s.model).handOffNotes().at(s.item.id).text.endsWith(q("!")));
    // While the card is sending, the note is locked and cannot be left, so what goes out matches
    // what is shown. Setting the status back to open, as below, unlocks it.
    changeLoop(s.model, s.item.id, [](Loop& l) { l.status = Loop::Status::sending; });
    EXPECT_FALSE(note.editable());
    EXPECT_FALSE(note.backEnabled());
    EXPECT_EQ(note.noteHelp(), q("It's going out as it is. Undo to change it"));
    changeLoop(s.model, s.item.id, [](Loop& l) { l.status = Loop::Status::open; });
    // Back does more than hide the view: it removes the note from the day state.
    note.back();
    EXPECT_FALSE(note.shown());
    EXPECT_TRUE(dayState(s.model).handOffNotes().empty());

    dayState(s.model).setHandingOff(s.item.id);
    picker.cancel();
    EXPECT_FALSE(dayState(s.model).handingOff());
    EXPECT_EQ(s.card(s.item.id).status, Loop::Status::open);

    // A closed picker keeps the people it offered while its view fades it
    // out, but takes no press, and its Cancel leaves another item's
    // hand-off alone; shown for another item, it forgets them.
    dayState(s.model).setHandingOff(s.item.id);
    // This read matters for the next step: it has the picker list its people while it is still
    // open for this item.
    ASSERT_EQ(picker.chips().size(), 1);
    dayState(s.model).setHandingOff(q("gmail:other"));
    EXPECT_FALSE(picker.shown());
    EXPECT_EQ(picker.chips().size(), 1);
    picker.choose(0);
    picker.cancel();
    // Runs whatever the press might have queued; without it, the check that no note shows could
    // pass only because nothing had run yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(note.shown());
    EXPECT_EQ(dayState(s.model).handingOff(), q("gmail:other"));
    // Moving the picker to another item drops the kept people, so the old item's chips cannot
    // appear under the new one.
    picker.setLoopId(q("gmail:other"));
    EXPECT_TRUE(picker.chips().isEmpty());
    setAppWiring(kept);
}

} // namespace handoffpicker
} // namespace brx
