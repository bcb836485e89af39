// The gallery's pictures of an open meeting's work: before it (an item to
// clear, what an agent found, last time's notes), during it (points to talk
// about, one ticked) and after it with its recap card. Outside text carries
// markup that must show as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "panel/MeetingWork.h"
#include <optional>
#include <vector>

namespace meetingworkgallery {

using brx::Loop;

constexpr brx::Timestamp kWorkNow{800000000};

Loop workItem(const char* id, Loop::Kind kind, const char* title) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.receivedAt = kWorkNow - 7200;
    return l;
}

enum class WorkState { before, during, after };

brx::MeetingWorkView* workView(QObject& owner, WorkState state) {
    auto* model = brx::newModel(&owner);
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning <b>with Acme</b>");
    meeting.start = state == WorkState::before ? kWorkNow + 720 : state == WorkState::during ? kWorkNow - 600 : kWorkNow - 3600;
    meeting.end = meeting.start + 1800;
    meeting.joinURL = brx::Url{QStringLiteral("https://meet.google.com/abc-defg-hij")};
    meeting.htmlLink = brx::Url{QStringLiteral("https://calendar.google.com/event?eid=1")};
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false},
                         {QStringLiteral("Bo Berg"), QStringLiteral("bo@acme.com"), std::nullopt, false},
                         {QString(), QStringLiteral("cy@acme.com"), std::nullopt, false},
                         {QStringLiteral("Di Ko"), QStringLiteral("di@acme.com"), std::nullopt, false}};
    coreState(*model).exactNow = kWorkNow;
    coreState(*model).setShownNow(kWorkNow);
    coreState(*model).setMeetings({meeting});
    std::vector<Loop> loops{workItem("gmail:1", Loop::Kind::reply, "RE: Budget for the <b>spring</b> launch"),
                            workItem("gmail:2", Loop::Kind::followUp, "[acme] Fwd: Signed contract"),
                            workItem("reminder:1", Loop::Kind::reminder, "Ask about the hiring plan")};
    if (state == WorkState::after) {
        Loop recap = workItem("recap:m1", Loop::Kind::recap, "Send the recap");
        brx::RecapRef ref;
        ref.meeting = meeting.title;
        ref.meetingEnd = meeting.end;
        ref.slack = brx::RecapPost{QStringLiteral("Next steps from *Quarterly planning*:\n\u2022 Me: send the *deck*"),
                                   QStringLiteral("C1"), QStringLiteral("#acme")};
        recap.recap = ref;
        loops.push_back(recap);
        Loop owed = workItem("owed:m1:0", Loop::Kind::followUp, "Share the numbers");
        owed.counterpart = QStringLiteral("Bo Berg");
        owed.counterpartEmail = QStringLiteral("bo@acme.com");
        brx::PromiseRef promise;
        promise.meeting = meeting.title;
        promise.meetingEnd = meeting.end;
        promise.due = QStringLiteral("Friday");
        owed.promise = promise;
        loops.push_back(owed);
    }
    coreState(*model).setLoops(std::move(loops));
    if (state == WorkState::before)
        dayState(*model).setMeetingNotes(
            {{QStringLiteral("meeting:m1"),
              brx::MeetingNotes::found(QStringLiteral("Dana asked for the <i>Q3</i> numbers."), kWorkNow)}});
    auto* view = new brx::MeetingWorkView(*model, meeting, &owner);
    if (state == WorkState::during)
        view->togglePoint(QStringLiteral("gmail:1"));
    return view;
}

ComponentCase workCase(const char* name, WorkState state) {
    return {QStringLiteral("MeetingWork"), QString::fromLatin1(name), {},
            [state](QObject& owner) {
                return QVariantMap{{QStringLiteral("work"), QVariant::fromValue(workView(owner, state))}};
            },
            QSize(452, 672), galleryQml(R"(Rectangle {
    color: Theme.windowPaper
    width: 1; height: 1
    property alias work: view.work
    MeetingWork { id: view; width: 420; height: 640 }
})"), {}, {}, true};
}

const GalleryCases workCases{[] {
    return std::vector<ComponentCase>{workCase("before", WorkState::before), workCase("during", WorkState::during),
                                      workCase("after", WorkState::after)};
}};

} // namespace meetingworkgallery
