// The gallery's pictures of the notebook's brief and ended panes and its
// "To do" section: a meeting about to start with its people, one with what
// was said last time, an ended meeting offering to start
// notes or to turn them on, and the to-dos of a meeting.

#include "app/GalleryDefaults.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "windows/pages/NotebookBrief.h"
#include "windows/pages/NotebookEnded.h"
#include "windows/pages/NotebookToDo.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

namespace notebookbriefgallery {

// Builds the sample data for five gallery pictures: a meeting's brief twice, its ended pane twice
// and its to-do list once. Each picture pairs a QML snippet with a function that takes an owner
// object, makes a model on it, fills in what the state calls for, and returns the finished pane or
// view in a map under the name of the snippet's root property. Times are counted from a fixed
// 15:00 local time, so the pictures don't follow the real clock; new sample data has to count from
// it too.
brx::Timestamp galleryNow() {
    const QDateTime afternoon(QDate(2026, 6, 10), QTime(15, 0));
    return brx::Timestamp::fromUnixSeconds(double(afternoon.toSecsSinceEpoch()));
}

// A model on the gallery's afternoon; notes offered, and on when `notesOn`.
brx::AppModel* galleryModel(QObject& owner, bool notesOn) {
    // Made first because env carries a pointer into it, and hung on the owner instead of the stack
    // so that it is still there after this function returns.
    auto* defaults = new GalleryDefaults(&owner);
    defaults->defaults.set(QString::fromLatin1(brx::windows::kMeetingNotesPreviewKey), true);
    brx::AppModelEnv env;
    env.defaults = &defaults->defaults;
    auto* model = brx::newModel(env, &owner);
    // Both clocks get the same instant; setting just one would leave the exact time and the shown
    // time apart.
    coreState(*model).exactNow = galleryNow();
    coreState(*model).setShownNow(galleryNow());
    coreState(*model).mutatePrefs([notesOn](brx::Preferences& p) {
        p.meetingNotes = notesOn;
        p.demoMode = false;
    });
    return model;
}

// A recorder that can capture (and never does in a picture).
brx::windows::MeetingRecorder* galleryRecorder(QObject& owner) {
    auto* recorder = new brx::windows::MeetingRecorder(&owner);
    // The empty body still makes capture callable, unlike an unset std::function. It drops the
    // callback it is given, so nothing may wait for that bool.
    recorder->capture = [](const QString&, const brx::MeetingPeople&, brx::Timestamp, std::function<void(bool)>) {};
    return recorder;
}

// Ids are read as Latin-1, so keep them ASCII; title, name and address are read as UTF-8. The
// arrival is two hours before the gallery's now, at 13:00.
brx::Loop card(const char* id, brx::Loop::Kind kind, const char* title, const char* who, const char* email) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.kind = kind;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    l.counterpartEmail = QString::fromUtf8(email);
    l.receivedAt = galleryNow() - 7200;
    return l;
}

// Starts 240 seconds after now, at 15:04, and runs 1800 seconds to 15:34. The lastTime picture
// keeps the id and the people but moves both times.
brx::Meeting comingMeeting() {
    brx::Meeting m;
    m.id = QStringLiteral("gallery-brief");
    m.title = QStringLiteral("Pricing review with Lima & Co");
    m.start = galleryNow() + 240;
    m.end = m.start + 1800;
    m.joinURL = brx::Url(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    m.attendees = {{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example")},
                   {QStringLiteral("Bo Berg"), QStringLiteral("bo@berg.example")}};
    return m;
}

enum class BriefState { soon, lastTime };

// Builds nothing yet: the model and pane come into being when the returned function is called with
// an owner. The state is captured by value, since the parameter is gone by then.
std::function<QVariantMap(QObject&)> briefPane(BriefState state) {
    return [state](QObject& owner) {
        brx::AppModel* model = galleryModel(owner, state == BriefState::soon);
        brx::Loop promise = card("p1", brx::Loop::Kind::promise, "Send the <pricing> sheet", "Ana Lima", "ana@lima.example");
        brx::Loop reply = card("r1", brx::Loop::Kind::reply, "Re: Contract for the pilot", "Ana Lima", "ana@lima.example");
        brx::Loop waiting = card("w1", brx::Loop::Kind::followUp, "The signed order form", "Bo Berg", "bo@berg.example");
        coreState(*model).setLoops({promise, reply, waiting});
        // The entries are keyed by address, spelled as in comingMeeting. Ana's holds a mail from
        // three days ago, 3 * 86400 seconds; Bo's holds no mail but still has the time of the
        // look.
        dayState(*model).setLastEmails(
            {{QStringLiteral("ana@lima.example"),
              brx::LastEmailLook{brx::LastEmail{QStringLiteral("Pilot scope"), galleryNow() - 3 * 86400},
                                 galleryNow()}},
             {QStringLiteral("bo@berg.example"), brx::LastEmailLook{std::nullopt, galleryNow()}}});
        brx::Meeting meeting = comingMeeting();
        // Moves the meeting to 17:00 until 17:30. This has to come before setMeetings and the pane
        // are given the meeting, or they would get the old start.
        if (state == BriefState::lastTime) {
            meeting.start = galleryNow() + 2 * 3600;
            meeting.end = meeting.start + 1800;
            // The key is a fixed prefix and the meeting's id, here meeting:gallery-brief. The
            // first line of the notes ends in a bracketed link, the other two are plain.
            dayState(*model).setMeetingNotes(
                {{QStringLiteral("meeting:") + meeting.id,
                  brx::MeetingNotes::found(
                      QStringLiteral("Ana wants the pilot priced per seat [[1]](note-1)\n"
                                     "Bo asked for the security review first\n"
                                     "Next check-in after the order form is signed"),
                      galleryNow() - 600)}});
            brx::DriveFile file;
            file.id = QStringLiteral("f1");
            file.name = QStringLiteral("Lima pilot proposal");
            file.link = brx::Url(QStringLiteral("https://docs.google.com/document/d/1"));
            dayState(*model).setSharedForMeeting({{QStringLiteral("ana@lima.example"), {file}}});
        }
        coreState(*model).setMeetings({meeting});
        auto* dictation = new brx::windows::Dictation(&owner);
        auto* pane = new brx::windows::MeetingBriefPane(*model, *galleryRecorder(owner), meeting, &owner, dictation);
        return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
    };
}

// The root property is named like the key in briefPane's map; rename them together. The case's 672
// by 592 is this 640 by 560 with 16 more on each side.
const char* kBriefQml = R"(Item {
    id: root
    property var pane
    width: 640
    height: 560
    NotebookBriefPane {
        anchors.fill: parent
        pane: root.pane
        topInset: 24
    }
})";

enum class EndedState { offer, turnOn };

std::vector<brx::Loop> meetingCards(const brx::windows::EndedMeeting& meeting) {
    brx::Loop recap = card("recap:gallery", brx::Loop::Kind::recap, "Send a recap of Design sync", "", "");
    recap.recap = brx::RecapRef{};
    recap.recap->meeting = meeting.title;
    recap.recap->meetingEnd = meeting.end;
    recap.recap->to = {brx::RecapRef::Recipient{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example")},
                       brx::RecapRef::Recipient{QStringLiteral("Bo Berg"), QStringLiteral("bo@berg.example")}};
    brx::Loop mine = card("promise:gallery", brx::Loop::Kind::promise, "Send the updated mock-ups", "Ana Lima",
                          "ana@lima.example");
    mine.promise = brx::PromiseRef{};
    mine.promise->meeting = meeting.title;
    mine.promise->meetingEnd = meeting.end;
    mine.promise->due = QStringLiteral("Friday");
    brx::Loop theirs = card("owed:gallery", brx::Loop::Kind::followUp, "Share the usage numbers", "Bo Berg",
                            "bo@berg.example");
    // Taken over once mine is filled in, so the meeting and its end come along; the next line then
    // clears the Friday, which leaves a to-do without a due day.
    theirs.promise = mine.promise;
    theirs.promise->due = std::nullopt;
    return {recap, mine, theirs};
}

std::function<QVariantMap(QObject&)> endedPane(EndedState state) {
    return [state](QObject& owner) {
        brx::AppModel* model = galleryModel(owner, state == EndedState::offer);
        const brx::windows::EndedMeeting meeting{
            QStringLiteral("Design sync"), galleryNow() - 5400, galleryNow() - 3600,
            {brx::MeetingPerson{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt, false},
             brx::MeetingPerson{QStringLiteral("Bo Berg"), QStringLiteral("bo@berg.example"), std::nullopt, false}},
            std::nullopt};
        // Only offer gets cards; turnOn shows the pane with notes off and no loops set.
        if (state == EndedState::offer) coreState(*model).setLoops(meetingCards(meeting));
        auto* dictation = new brx::windows::Dictation(&owner);
        auto* pane = new brx::windows::MeetingEndedPane(*model, *galleryRecorder(owner), meeting, &owner, dictation);
        return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
    };
}

const char* kEndedQml = R"(Item {
    id: root
    property var pane
    width: 640
    height: 460
    NotebookEndedPane {
        anchors.fill: parent
        pane: root.pane
        topInset: 24
    }
})";

QVariantMap toDoList(QObject& owner) {
    brx::AppModel* model = galleryModel(owner, true);
    // The list of people can stay empty here because meetingCards reads just the title and the
    // end.
    const brx::windows::EndedMeeting meeting{QStringLiteral("Design sync"), galleryNow() - 5400, galleryNow() - 3600,
                                             {}, std::nullopt};
    std::vector<brx::Loop> cards = meetingCards(meeting);
    auto* view = new brx::windows::NotebookToDoView(*model, &owner);
    view->show({cards[1]}, {cards[2]});
    return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
}

const char* kToDoQml = R"(Item {
    id: root
    property var view
    width: 520
    height: 120
    NotebookToDo {
        x: 16
        y: 16
        width: parent.width - 32
        view: root.view
    }
})";

const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("NotebookBrief"), QStringLiteral("soon"), {}, briefPane(BriefState::soon), QSize(672, 592),
         galleryQml(kBriefQml), {}, {}, true},
        {QStringLiteral("NotebookBrief"), QStringLiteral("lastTime"), {}, briefPane(BriefState::lastTime),
         QSize(672, 592), galleryQml(kBriefQml), {}, {}, true},
        {QStringLiteral("NotebookEnded"), QStringLiteral("offer"), {}, endedPane(EndedState::offer), QSize(672, 492),
         galleryQml(kEndedQml), {}, {}, true},
        {QStringLiteral("NotebookEnded"), QStringLiteral("turnOn"), {}, endedPane(EndedState::turnOn), QSize(672, 492),
         galleryQml(kEndedQml), {}, {}, true},
        {QStringLiteral("NotebookToDo"), QStringLiteral("list"), {}, toDoList, QSize(552, 152), galleryQml(kToDoQml),
         {}, {}, true},
    };
}};

} // namespace notebookbriefgallery
