// The gallery's picture of the open meeting's people: an attendee whose
// last mail was found, one with none, one without a name and one not looked
// up yet, then a file shared with them. Outside text carries markup that
// must show as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/DriveFile.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "panel/MeetingPeoplePanel.h"
#include <optional>
#include <vector>

namespace meetingpeoplegallery {

// Makes one picture of the people in an open meeting. peopleView() fills a model with the meeting,
// the looks for last mail and a shared file, then makes the panel's view and gives it the meeting
// as the last step. Mail and files are found by the attendee's address, so these must be spelled
// the same in all three lists.
constexpr brx::Timestamp kPeopleNow{800000000};

brx::MeetingPeoplePanelView* peopleView(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kPeopleNow;
    coreState(*model).setShownNow(kPeopleNow);
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    // Ten minutes ahead and 30 minutes long, so the meeting is still to come, as the case's name
    // "coming" says.
    meeting.start = kPeopleNow + 600;
    meeting.end = meeting.start + 1800;
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false},
                         {QStringLiteral("Bo Berg"), QStringLiteral("bo@acme.com"), std::nullopt, false},
                         {QString(), QStringLiteral("cy@acme.com"), std::nullopt, false},
                         {QStringLiteral("Di <b>Ko</b>"), QStringLiteral("di@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({meeting});
    // Three results stand side by side: Dana has a mail from a day ago, Bo and the nameless
    // attendee have a look that found nothing, and Di has no entry, which means not looked up yet.
    dayState(*model).setLastEmails(
        {{QStringLiteral("dana@acme.com"),
          brx::LastEmailLook{brx::LastEmail{QStringLiteral("Budget <img src=x> for Q3"), kPeopleNow - 86400},
                             kPeopleNow}},
         {QStringLiteral("bo@acme.com"), brx::LastEmailLook{std::nullopt, kPeopleNow}},
         {QStringLiteral("cy@acme.com"), brx::LastEmailLook{std::nullopt, kPeopleNow}}});
    // The long file name shows how the row copes with more text than a short title; the file's
    // time is two hours back.
    dayState(*model).setSharedForMeeting(
        {{QStringLiteral("dana@acme.com"),
          {brx::DriveFile{
              QStringLiteral("f1"), QStringLiteral("Q3 plan for the spring launch and the one after it"),
              QStringLiteral("application/vnd.google-apps.spreadsheet"),
              brx::Url{QStringLiteral("https://docs.google.com/spreadsheets/d/1")}, kPeopleNow - 7200}}}});
    auto* view = new brx::MeetingPeoplePanelView(*model, &owner);
    view->setMeeting(meeting);
    return view;
}

// The panel is a fixed 380 by 460, and the picture 32 larger each way, 412 by 492.
const GalleryCases peopleCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("MeetingPeople"), QStringLiteral("coming"), {},
         [](QObject& owner) {
             return QVariantMap{{QStringLiteral("people"), QVariant::fromValue(peopleView(owner))}};
         },
         QSize(412, 492), galleryQml(R"(Item {
    width: 1; height: 1
    property alias people: view.people
    MeetingPeoplePanel { id: view; width: 380; height: 460 }
})")}};
}};

} // namespace meetingpeoplegallery
