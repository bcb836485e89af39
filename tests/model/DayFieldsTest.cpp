// The first values of the model's day, calendar, meeting and promise fields,
// and the equality of the values they hold that have one case each.

#include "foundation/Timestamp.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/DayClosed.h"
#include "model/records/HoldPreview.h"
#include "model/records/MeetingNotes.h"
#include "model/records/MoveOffer.h"
#include "model/records/Person.h"
#include "model/records/PrepTarget.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brx;

namespace {

// Adds nothing to TempHome. The tests that build a model hand its home() to modelEnv, while the
// record comparisons use a plain TEST because they build no model.
class DayFields : public test::TempHome {};

using brx::test::FirstValue;

} // namespace

// A fresh model on a clean machine: nothing read from the calendar, no plan
// started, no day closed, nothing offered or previewed, the meeting-notes
// connector made but not connected, and the Slack channel choices absent
// (not read yet) rather than empty.
TEST_F(DayFields, FreshModelStartsAsGiven) {
    // The reference below points into this owner, so the owner has to stay in scope for as long as
    // the model is used.
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // Each row pairs a label with a check on a group of fields. The checks share one model, so
    // they take it as const and a row cannot disturb the ones after it.
    const std::vector<FirstValue> table = {
        {"calendar",
         [](const AppModel& m) {
             // The terms are joined with &&, so one wrong field fails the whole row and the output
             // names the row, not the field.
             return dayState(m).heldTimes().empty() && dayState(m).busyBlocks().empty() &&
                    dayState(m).weekMeetings().empty() && !dayState(m).calendarRead() &&
                    dayState(m).meetingsByAccount.empty() && dayState(m).calendarDetailsByAccount.empty();
         }},
        {"granola",
         [](const AppModel& m) {
             // The connector itself must exist even though nothing is connected, so the pointer is
             // checked apart from the connected flag and the address.
             return dayState(m).granola != nullptr && !dayState(m).granolaConnected() &&
                    !dayState(m).granolaEmail();
         }},
        {"callWatching",
         [](const AppModel& m) { return !dayState(m).callWatching.has_value() && !dayState(m).callWaiting; }},
        {"wind-down",
         [](const AppModel& m) {
             return !dayState(m).shutdownOverride() && !dayState(m).shutdownOverrideDay() &&
                    !dayState(m).doneForTodayShown() && !dayState(m).dayClosed();
         }},
        {"plan from user defaults",
         [](const AppModel& m) {
             return !dayState(m).planStartedDay() && !dayState(m).planStartedAt() &&
                    !dayState(m).planStartedWithSamples && dayState(m).brenvixDays().empty() &&
                    !dayState(m).firstThing() && dayState(m).notified.empty();
         }},
        {"cleared list",
         [](const AppModel& m) {
             return dayState(m).bottlesOpened().empty() && !dayState(m).bottleCache &&
                    !dayState(m).clearedAt() && !dayState(m).brenvixSoundDay && !dayState(m).lastLookedAt();
         }},
        {"offers",
         [](const AppModel& m) {
             return !dayState(m).holdPreview() && !dayState(m).moveOffer() && !dayState(m).holdClash();
         }},
        {"slackChannelChoices",
         [](const AppModel& m) { return !dayState(m).slackChannelChoices().has_value(); }},
        {"hand-offs and prep",
         [](const AppModel& m) {
             return !dayState(m).handingOff() && dayState(m).handOffNotes().empty() &&
                    dayState(m).handOffSends().empty() && dayState(m).prepSteps().empty() &&
                    dayState(m).prepTargets.empty() && !dayState(m).prepStepsEditing();
         }},
        {"promises",
         [](const AppModel& m) {
             return dayState(m).promiseChecks.empty() && !dayState(m).lastPromiseScan &&
                    !dayState(m).findingPromises && !dayState(m).theyWroteTogether;
         }},
    };
    // EXPECT keeps going after a failed row, so one run reports each group that starts wrong,
    // labelled by its field text.
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Values with one case each are equal only in the same case with equal
// payloads.
TEST(DayRecords, CasesCompareByCaseAndPayload) {
    // Both intervals have the same second value, 1800, and differ in their start alone, 3600
    // against 7200. An inequality between them can come from nothing but the start.
    const DateInterval at9{Timestamp{3600}, 1800};
    const DateInterval at10{Timestamp{7200}, 1800};
    using HS = HoldPreview::State;
    // A slot carries an interval and an address. The next two checks change one of them at a time,
    // so a comparison that skipped either would be caught.
    EXPECT_EQ(HS::slot(at9, "a@x.com"), HS::slot(at9, "a@x.com"));
    EXPECT_NE(HS::slot(at9, "a@x.com"), HS::slot(at9, "b@x.com"));
    EXPECT_NE(HS::slot(at9, "a@x.com"), HS::slot(at10, "a@x.com"));
    EXPECT_NE(HS::failed("No calendar"), HS::failed("Try again"));
    // Neither of these cases is given a payload, so the case alone has to tell them apart.
    EXPECT_NE(HS::finding(), HS::adding());
    // A default-made state is the finding case, so a HoldPreview state that nobody sets reads as
    // still looking for a time.
    EXPECT_EQ(HS{}, HS::finding());

    using MS = MoveOffer::State;
    EXPECT_EQ(MS::slot(at9), MS::slot(at9));
    EXPECT_NE(MS::slot(at9), MS::slot(at10));
    EXPECT_NE(MS::moving(), MS::noTime());

    EXPECT_EQ(MeetingNotes::found("notes", Timestamp{5}), MeetingNotes::found("notes", Timestamp{5}));
    EXPECT_NE(MeetingNotes::found("notes", Timestamp{5}), MeetingNotes::found("notes", Timestamp{6}));
    // The time is the same on both sides, so equality must look at the case as well as the time it
    // carries.
    EXPECT_NE(MeetingNotes::nothing(Timestamp{5}), MeetingNotes::failed(Timestamp{5}));
    // Default-made notes count as being read, which is distinct from having read and found
    // nothing.
    EXPECT_EQ(MeetingNotes{}, MeetingNotes::reading());

    Person ann;
    ann.name = "Ann";
    // Copied before the domain is set, so the two people differ in the domain alone. Two people
    // both named Ann must still give different targets.
    Person annAtAcme = ann;
    annAtAcme.domain = "acme.com";
    EXPECT_EQ(PrepTarget::forPerson(ann), PrepTarget::forPerson(ann));
    EXPECT_NE(PrepTarget::forPerson(ann), PrepTarget::forPerson(annAtAcme));

    DayClosed closed{Timestamp{1}, Timestamp{2}, Timestamp{3}, Toast::plain("Done for today", Timestamp{1})};
    // A copy keeps the toast's id along with the three times, which is why it still compares
    // equal.
    DayClosed again = closed;
    EXPECT_EQ(closed, again);
    again.undo = Toast::plain("Done for today", Timestamp{1}); // a new toast id
    // Text and time of the toast match the first one, so the inequality rests on the id.
    // Rebuilding a toast from the same words is therefore a change to the record.
    EXPECT_NE(closed, again);
}

// The observed offer notifies when its state moves on, and not when it is
// told the same offer again.
TEST_F(DayFields, MoveOfferNotifiesOnlyOnChange) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    // The spy has to be attached before the first set, or that notification would go uncounted.
    QSignalSpy spy(&dayState(model), &DayState::moveOfferChanged);
    MoveOffer offer;
    offer.loopID = "card";
    offer.eventID = "event";
    offer.state = MoveOffer::State::finding();
    dayState(model).setMoveOffer(offer);
    // Same value as the call before. A setter that notified on each call would bring the count to
    // 2 here.
    dayState(model).setMoveOffer(offer);
    EXPECT_EQ(spy.count(), 1);
    // The card and event ids stay as they were, so the second notification shows that a change of
    // state is enough.
    offer.state = MoveOffer::State::failed("Couldn't move it");
    dayState(model).setMoveOffer(offer);
    EXPECT_EQ(spy.count(), 2);
}
