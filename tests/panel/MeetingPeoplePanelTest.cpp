// The people of the open meeting: every attendee in order (an address for a
// missing name), their last mail once looked up, their page, and the files
// shared with them only when there are some.
#include "panel/MeetingPeoplePanel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/DriveFile.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QVariantMap>
#include <optional>

namespace brx::meetingPeoplePanelTest {
namespace {

using test::q;

// Takes one panel view through a meeting set, looked up, opened and cleared again. The mail and
// file results go into the day state, keyed by attendee address, and the panel is not called in
// between, so its lists have to follow the model by themselves.
TEST(MeetingPeoplePanel, AttendeesTheirMailTheirPageAndSharedFiles) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Meeting m;
    m.id = q("ev-1");
    m.title = q("Sync");
    m.attendees = {{q("Ana Lima"), q("ana@acme.com"), Meeting::Answer::accepted, false},
                   {QString(), q("bo@acme.com"), Meeting::Answer::declined, false}};
    MeetingPeoplePanelView panel(model);
    panel.setMeeting(m);
    ASSERT_EQ(panel.people().size(), 2);
    const QVariantMap bo = panel.people()[1].toMap();
    // This attendee has no name, so the address fills in; the help text's "Bo" can then come from
    // nowhere but the address.
    EXPECT_EQ(bo[q("name")].toString(), q("bo@acme.com"));
    // With no look-up result the line is empty, which must stay distinct from a look-up that found
    // no mail.
    EXPECT_EQ(bo[q("line")].toString(), QString());
    EXPECT_EQ(bo[q("help")].toString(), q("Everything with Bo"));
    EXPECT_TRUE(panel.files().isEmpty());

    // An entry without a mail is a finished look-up, and it turns the empty line into a sentence.
    dayState(model).setLastEmails({{q("bo@acme.com"), LastEmailLook{std::nullopt, Timestamp{0}}}});
    EXPECT_EQ(panel.people()[1].toMap()[q("line")].toString(), q("No email with bo@acme.com yet"));
    dayState(model).setSharedForMeeting(
        {{q("ana@acme.com"),
          {DriveFile{q("f1"), q("Q3 plan"), q("application/vnd.google-apps.document"),
                     Url{q("https://docs.google.com/document/d/1")}, std::nullopt}}}});
    // The size is asserted because the next line indexes the list.
    ASSERT_EQ(panel.files().size(), 1);
    EXPECT_EQ(panel.files()[0].toMap()[q("text")].toString(), q("Q3 plan · Google Doc"));

    // The argument is an index into people(), so 1 is the attendee without a name.
    panel.openPerson(1);
    ASSERT_TRUE(listState(model).personOpen().has_value());
    EXPECT_EQ(listState(model).personOpen()->name, q("bo@acme.com"));
    EXPECT_EQ(listState(model).personOpen()->email, q("bo@acme.com"));

    panel.setMeeting(std::nullopt);
    EXPECT_TRUE(panel.people().isEmpty());
}

} // namespace
} // namespace brx::meetingPeoplePanelTest
