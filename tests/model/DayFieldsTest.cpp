// The first values of the model's day, calendar, meeting and promise fields,
// and the equality of the values they hold that have one case each.

#include "model/records/DayClosed.h"
#include "model/records/HoldPreview.h"
#include "model/records/MoveOffer.h"
#include "model/records/MeetingNotes.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/records/PrepTarget.h"
#include "tests/support/FirstValue.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

using namespace brx;

namespace {

class DayFields : public test::TempHome {};

using brx::test::FirstValue;

} // namespace

// A fresh model on a clean machine: nothing read from the calendar, no plan
// started, no day closed, nothing offered or previewed, the meeting-notes
// connector made but not connected, and the Slack channel choices absent
// (not read yet) rather than empty.
TEST_F(DayFields, FreshModelStartsAsGiven) {
    AppModel model(test::modelEnv(home()));
    const std::vector<FirstValue> table = {
        {"calendar",
         [](const AppModel& m) {
             return m.day().heldTimes().empty() && m.day().busyBlocks().empty() &&
                    m.day().weekMeetings().empty() && !m.day().calendarRead() &&
                    m.day().meetingsByAccount.empty() && m.day().calendarDetailsByAccount.empty();
         }},
        {"granola",
         [](const AppModel& m) {
             return m.day().granola != nullptr && !m.day().granolaConnected() && !m.day().granolaEmail();
         }},
        {"callWatching",
         [](const AppModel& m) { return !m.day().callWatching.has_value() && !m.day().callWaiting; }},
        {"wind-down",
         [](const AppModel& m) {
             return !m.day().shutdownOverride() && !m.day().shutdownOverrideDay() &&
                    !m.day().doneForTodayShown() && !m.day().dayClosed();
         }},
        {"plan from user defaults",
         [](const AppModel& m) {
             return !m.day().planStartedDay() && !m.day().planStartedAt() &&
                    !m.day().planStartedWithSamples && m.day().brenvixDays().empty() &&
                    !m.day().firstThing() && m.day().notified.empty();
         }},
        {"cleared list",
         [](const AppModel& m) {
             return m.day().bottlesOpened().empty() && !m.day().bottleCache && !m.day().clearedAt() &&
                    !m.day().brenvixSoundDay && !m.day().lastLookedAt();
         }},
        {"offers",
         [](const AppModel& m) {
             return !m.day().holdPreview() && !m.day().moveOffer() && !m.day().holdClash();
         }},
        {"slackChannelChoices", [](const AppModel& m) { return !m.day().slackChannelChoices().has_value(); }},
        {"hand-offs and prep",
         [](const AppModel& m) {
             return !m.day().handingOff() && m.day().handOffNotes().empty() &&
                    m.day().handOffSends().empty() && m.day().prepSteps().empty() &&
                    m.day().prepTargets.empty() && !m.day().prepStepsEditing();
         }},
        {"promises",
         [](const AppModel& m) {
             return m.day().promiseChecks.empty() && !m.day().lastPromiseScan && !m.day().findingPromises &&
                    !m.day().theyWroteTogether;
         }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// Values with one case each are equal only in the same case with equal
// payloads.
TEST(DayRecords, CasesCompareByCaseAndPayload) {
    const DateInterval at9{Timestamp{3600}, 1800};
    const DateInterval at10{Timestamp{7200}, 1800};
    using HS = HoldPreview::State;
    EXPECT_EQ(HS::slot(at9, "a@x.com"), HS::slot(at9, "a@x.com"));
    EXPECT_NE(HS::slot(at9, "a@x.com"), HS::slot(at9, "b@x.com"));
    EXPECT_NE(HS::slot(at9, "a@x.com"), HS::slot(at10, "a@x.com"));
    EXPECT_NE(HS::failed("No calendar"), HS::failed("Try again"));
    EXPECT_NE(HS::finding(), HS::adding());
    EXPECT_EQ(HS{}, HS::finding());

    using MS = MoveOffer::State;
    EXPECT_EQ(MS::slot(at9), MS::slot(at9));
    EXPECT_NE(MS::slot(at9), MS::slot(at10));
    EXPECT_NE(MS::moving(), MS::noTime());

    EXPECT_EQ(MeetingNotes::found("notes", Timestamp{5}), MeetingNotes::found("notes", Timestamp{5}));
    EXPECT_NE(MeetingNotes::found("notes", Timestamp{5}), MeetingNotes::found("notes", Timestamp{6}));
    EXPECT_NE(MeetingNotes::nothing(Timestamp{5}), MeetingNotes::failed(Timestamp{5}));
    EXPECT_EQ(MeetingNotes{}, MeetingNotes::reading());

    Person ann;
    ann.name = "Ann";
    Person annAtAcme = ann;
    annAtAcme.domain = "acme.com";
    EXPECT_EQ(PrepTarget::forPerson(ann), PrepTarget::forPerson(ann));
    EXPECT_NE(PrepTarget::forPerson(ann), PrepTarget::forPerson(annAtAcme));

    DayClosed closed{Timestamp{1}, Timestamp{2}, Timestamp{3}, Toast::plain("Done for today", Timestamp{1})};
    DayClosed again = closed;
    EXPECT_EQ(closed, again);
    again.undo = Toast::plain("Done for today", Timestamp{1}); // a new toast id
    EXPECT_NE(closed, again);
}

// The observed offer notifies when its state moves on, and not when it is
// told the same offer again.
TEST_F(DayFields, MoveOfferNotifiesOnlyOnChange) {
    AppModel model(test::modelEnv(home()));
    QSignalSpy spy(&model.day(), &DayState::moveOfferChanged);
    MoveOffer offer;
    offer.loopID = "card";
    offer.eventID = "event";
    offer.state = MoveOffer::State::finding();
    model.day().setMoveOffer(offer);
    model.day().setMoveOffer(offer);
    EXPECT_EQ(spy.count(), 1);
    offer.state = MoveOffer::State::failed("Couldn't move it");
    model.day().setMoveOffer(offer);
    EXPECT_EQ(spy.count(), 2);
}
