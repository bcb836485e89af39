// The gallery's pictures of the meeting strip: a meeting ten minutes away
// with a reminder and two other items (two shown) and a Join button, the
// same with two files its people shared (the first shown), and one that
// started five minutes ago with no call link. Outside text carries markup
// that must show as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/DriveFile.h"
#include "model/records/Meeting.h"
#include "panel/MeetingStrip.h"
#include <optional>
#include <vector>

namespace meetingstripgallery {

using brx::Loop;

constexpr brx::Timestamp kStripNow{800000000};

Loop stripItem(const char* id, Loop::Kind kind, const char* title) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.receivedAt = kStripNow - 3600;
    return l;
}

brx::MeetingStripView* stripView(QObject& owner, bool joinable, bool shared) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kStripNow;
    coreState(*model).setShownNow(kStripNow);
    coreState(*model).setLoops(
        {stripItem("gmail:1", Loop::Kind::reply, "Budget for the <b>spring</b> launch"),
         stripItem("gmail:2", Loop::Kind::followUp, "Signed contract"),
         stripItem("reminder:1", Loop::Kind::reminder, "Ask about the hiring plan")});
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    meeting.start = joinable ? kStripNow + 600 : kStripNow - 300;
    meeting.end = meeting.start + 3600;
    if (joinable)
        meeting.joinURL = brx::Url{QStringLiteral("https://meet.example.com/abc")};
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({meeting});
    if (shared)
        dayState(*model).setSharedForMeeting(
            {{QStringLiteral("dana@acme.com"),
              {brx::DriveFile{QStringLiteral("f1"),
                              QStringLiteral("Spring <i>launch</i> plan, second draft with the budget"),
                              QStringLiteral("application/vnd.google-apps.document"),
                              brx::Url{QStringLiteral("https://docs.google.com/document/d/1")},
                              kStripNow - 7200},
               brx::DriveFile{QStringLiteral("f2"), QStringLiteral("Older sheet"),
                              QStringLiteral("application/vnd.google-apps.spreadsheet"),
                              brx::Url{QStringLiteral("https://docs.google.com/spreadsheets/d/2")},
                              kStripNow - 86400}}}});
    return new brx::MeetingStripView(*model, meeting, false, &owner);
}

ComponentCase stripCase(const char* state, bool joinable, bool shared = false) {
    return {QStringLiteral("MeetingStrip"), QString::fromLatin1(state), {},
            [joinable, shared](QObject& owner) {
                return QVariantMap{{QStringLiteral("strip"), QVariant::fromValue(stripView(owner, joinable, shared))}};
            },
            QSize(480, 120), galleryQml(R"(Item {
    width: 1; height: 1
    property alias strip: view.strip
    MeetingStrip { id: view; x: 8; y: 8; width: 424 }
})")};
}

const GalleryCases meetingStripCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(stripCase("in-ten-minutes", true));
    cases.push_back(stripCase("shared-file", true, true));
    cases.push_back(stripCase("started-no-call", false));
    return cases;
}};

} // namespace meetingstripgallery
