/*
 * Checks how the prep steps of a person or company are edited, first through the free functions in
 * `prep` and then through the editor and sheet models. Tests start from a fresh model, act on it
 * with calls to edit, type, save or cancel, and read the outcome back as a look. Stored steps and
 * the edit in progress are both reached by model and owner, so separate calls and separate editors
 * meet the same data. Reading a look can itself change state, since it takes up a waiting request
 * for that owner.
 */
#include "people/PrepStepsEditor.h"
#include "people/PrepStepsEditorView.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PrepStepsChanges.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::prepStepsEditorTest {
namespace {

using test::q;
using State = prep::PrepStepsEditorLook::State;

const Person kDana{q("Dana Ross"), q("dana@acme.com"), std::nullopt};
const Person kAcme{q("Acme"), std::nullopt, q("acme.com")};

// Fixes the clock, turns demo mode off and gives the user an account at northwind.com, so people
// at acme.com count as outsiders. `modelOwned` must stay declared above `model`: members are built
// in declaration order, and the reference binds to what the owner already holds.
class PrepStepsEditorTest : public ::testing::Test {
  protected:
    PrepStepsEditorTest() {
        test::setNow(model, Timestamp{800000000});
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@northwind.com"))});
    }
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// The status counts what is left only from 149 characters left on; typing
// or pasting past 1,000 keeps the first 1,000.
TEST_F(PrepStepsEditorTest, StatusAndLimit) {
    // Editing is begun once for the whole loop; each row then replaces the full text, so rows do
    // not add up.
    prep::editStoredPrepSteps(model, kDana);
    struct Row {
        int typed;
        QString status;
    };
    // With a limit of 1,000, 850 typed leaves 150 and keeps the plain status, while 851 leaves 149
    // and switches to the count. 1,200 is cut to 1,000, so it reads the same as a text of exactly
    // 1,000.
    const Row rows[] = {{850, q("In every brief for Dana.")},
                        {851, q("149 characters left")},
                        {1000, q("0 characters left")},
                        {1200, q("0 characters left")}};
    for (const Row& row : rows) {
        const QString kept = prep::setEditedPrepSteps(model, kDana, QString(row.typed, u's'));
        EXPECT_EQ(kept.size(), std::min(row.typed, 1000)) << row.typed;
        EXPECT_EQ(prep::prepStepsEditorLook(model, kDana).status, row.status) << row.typed;
    }
}

// Adding, saving, cancelling and clearing move between the three states;
// what was typed and cancelled is gone the next time.
TEST_F(PrepStepsEditorTest, States) {
    prep::PrepStepsEditorLook look = prep::prepStepsEditorLook(model, kAcme);
    EXPECT_EQ(look.state, State::adding);
    EXPECT_EQ(look.sectionTitle, q("My prep steps for Acme"));
    EXPECT_EQ(look.addLabel, q("Add steps you take before talking with Acme"));

    prep::editStoredPrepSteps(model, kAcme);
    // The blanks and the line break around the text are there to be trimmed: the stored steps
    // checked below are just "Check the pilot".
    prep::setEditedPrepSteps(model, kAcme, q("  Check the pilot\n"));
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).saveHelp, q("Keep these steps for every brief for Acme"));
    prep::savePrepSteps(model, kAcme);
    look = prep::prepStepsEditorLook(model, kAcme);
    EXPECT_EQ(look.state, State::showing);
    EXPECT_EQ(look.stored, q("Check the pilot"));

    prep::editStoredPrepSteps(model, kAcme);
    prep::setEditedPrepSteps(model, kAcme, q("something else"));
    prep::cancelPrepSteps(model, kAcme);
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).state, State::showing);
    // Opening the editor again starts from the stored steps, which proves that the cancelled text
    // was dropped and not merely hidden.
    prep::editStoredPrepSteps(model, kAcme);
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).text, q("Check the pilot"));

    // Text of blanks alone counts as empty. The save button's help then speaks of clearing, and
    // saving removes the stored steps, which brings the owner back to `adding`.
    prep::setEditedPrepSteps(model, kAcme, q(" \n "));
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).saveHelp, q("Clear your steps for Acme"));
    prep::savePrepSteps(model, kAcme);
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).state, State::adding);
}

// A request for an owner waits until that owner's editor is read, which
// takes it up and starts editing with the stored steps.
TEST_F(PrepStepsEditorTest, RequestsAreTakenUpByTheOwnersEditor) {
    prep::setPrepSteps(model, q("Ask about seats"), kDana);
    dayState(model).setPrepStepsEditing(kDana.key());
    // Acme's look is read first on purpose: it must neither start an edit for Acme nor use up the
    // request meant for Dana.
    EXPECT_EQ(prep::prepStepsEditorLook(model, kAcme).state, State::adding);
    EXPECT_EQ(dayState(model).prepStepsEditing(), kDana.key()) << "another owner's editor leaves it";
    const prep::PrepStepsEditorLook look = prep::prepStepsEditorLook(model, kDana);
    EXPECT_EQ(look.state, State::editing);
    EXPECT_EQ(look.text, q("Ask about seats"));
    EXPECT_EQ(dayState(model).prepStepsEditing(), std::nullopt);
}

// The sheet lists the company once, ahead of its people, even when two guests share it. A guest at
// gmail.com brings no company, so that sheet has a single owner, whose missing name is made from
// the address: "pat.jones" gives "Pat".
TEST_F(PrepStepsEditorTest, SheetOwners) {
    Meeting m;
    m.id = q("m");
    m.attendees = {Meeting::Attendee{q("Dana Ross"), q("dana@acme.com"), std::nullopt, false},
                   Meeting::Attendee{q("Lee"), q("lee@acme.com"), std::nullopt, false}};
    std::vector<QString> keys;
    for (const Person& p : prep::prepStepsSheetLook(model, PrepTarget::forMeeting(m)).owners) keys.push_back(p.key());
    EXPECT_EQ(keys, (std::vector<QString>{q("org:acme.com"), q("dana@acme.com"), q("lee@acme.com")}));
    m.attendees = {Meeting::Attendee{QString(), q("pat.jones@gmail.com"), std::nullopt, false}};
    const auto owners = prep::prepStepsSheetLook(model, PrepTarget::forMeeting(m)).owners;
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(prep::prepOwnerName(owners[0]), q("Pat"));
}

// An editor on screen takes up a request for its owner as it is made; two
// editors of one owner show one edit, which goes with the last of them.
TEST_F(PrepStepsEditorTest, EditorViewsFollowRequestsAndShareOneEdit) {
    // Steps are stored before the editor is built, so it starts as `showing` and the later change
    // to `editing` can come only from the request.
    prep::setPrepSteps(model, q("Ask about seats"), kDana);
    auto page = std::make_unique<PrepStepsEditorModel>(model, kDana, false);
    EXPECT_EQ(page->state(), q("showing"));

    dayState(model).setPrepStepsEditing(kDana.key());
    // Runs pending events so that an update delivered through the event loop has reached the page
    // before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->state(), q("editing"));
    EXPECT_EQ(page->text(), q("Ask about seats"));
    EXPECT_EQ(dayState(model).prepStepsEditing(), std::nullopt);

    auto other = std::make_unique<PrepStepsEditorModel>(model, kDana, false);
    // `type` returns the text that was kept, here 1,000 of the 1,200 characters, and the second
    // editor must then show that same cut text.
    EXPECT_EQ(page->type(QString(1200, u'x')).size(), 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(other->text().size(), 1000);
    EXPECT_EQ(other->status(), q("0 characters left"));
    // The editors are released one at a time: the edit has to outlive the first and end with the
    // second, leaving the stored steps untouched.
    other.reset();
    EXPECT_EQ(page->state(), q("editing")) << "one editor of the owner is still shown";
    page.reset();

    const PrepStepsEditorModel again(model, kDana, false);
    EXPECT_EQ(again.state(), q("showing")) << "what was typed went with the editors";
    EXPECT_EQ(again.stored(), q("Ask about seats"));
}

// The sheet opens with its first owner, the company, ready for typing; a
// save there shows the steps and leaves the others offering to add.
TEST_F(PrepStepsEditorTest, SheetStartsWithTheFirstOwnerEditing) {
    Meeting m;
    m.id = q("m");
    m.attendees = {Meeting::Attendee{q("Dana Ross"), q("dana@acme.com"), std::nullopt, false},
                   Meeting::Attendee{q("Pat"), q("pat@gmail.com"), std::nullopt, false}};
    const PrepStepsSheetModel sheet(model, PrepTarget::forMeeting(m));
    // Three owners are expected: the company, Dana and Pat. The assert stops the test here on any
    // other count, since the lines below index into the list.
    ASSERT_EQ(sheet.editorModels().size(), 3u);
    PrepStepsEditorModel& company = *sheet.editorModels()[0];
    EXPECT_EQ(company.owner().key(), q("org:acme.com"));
    EXPECT_EQ(company.state(), q("editing"));
    EXPECT_EQ(sheet.editorModels()[1]->state(), q("adding"));
    EXPECT_EQ(sheet.editorModels()[2]->state(), q("adding"));

    company.type(q("Check the pilot"));
    company.save();
    QCoreApplication::processEvents();
    EXPECT_EQ(company.state(), q("showing"));
    EXPECT_EQ(company.stored(), q("Check the pilot"));
    // `kAcme` was built apart from the sheet's own owner, so finding the steps through it shows
    // that they are stored by key, `org:acme.com`.
    EXPECT_EQ(prep::prepStepsText(model, kAcme), q("Check the pilot"));
}

} // namespace
} // namespace brx::prepStepsEditorTest
