// The gallery's pictures of the notebook's recording and write-up panes and
// of a transcript's bubbles: the live pane with its transcript open and with
// only the user's side heard; the write-up at its start and nearly done.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "meetings/MeetingRecorder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "windows/pages/NotebookLive.h"
#include "windows/pages/NotebookWriting.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace notebookpanesgallery {

using brx::MeetingSpeaker;
using brx::meetings::MeetingRecorder;

// Makes six pictures: the live pane twice, the write-up twice, a transcript's bubbles and a sheet
// of small controls. For the live pane and the write-up, a recorder is put straight into the
// wanted state through its setters, and the view is built on it afterwards. The result goes back
// in a map whose key must match the root property of the QML snippet. Only the live pane needs a
// model, and its meeting and its recorder have to agree on title and start. Times count from 15:00
// local time.
brx::Timestamp galleryNow() {
    const QDateTime afternoon(QDate(2026, 6, 10), QTime(15, 0));
    return brx::Timestamp::fromUnixSeconds(double(afternoon.toSecsSinceEpoch()));
}

// Used for the calendar meeting and for the recorder's state, so that both name the same meeting.
const QString kTitle = QStringLiteral("Design review");

// Holds two turns in a row from one side, then a change of speaker and back. The turns are in time
// order and don't overlap: 0 to 4, 5 to 8, 9 to 14, 15 to 18.
brx::MeetingTurns someTurns() {
    return {brx::MeetingTurn{MeetingSpeaker::them, 0, 4, QStringLiteral("Can we look at the onboarding flow first?")},
            brx::MeetingTurn{MeetingSpeaker::them, 5, 8, QStringLiteral("The second step still loses people.")},
            brx::MeetingTurn{MeetingSpeaker::you, 9, 14,
                             QStringLiteral("Yes. I think the <b>invite</b> screen asks for too much at once.")},
            brx::MeetingTurn{MeetingSpeaker::them, 15, 18, QStringLiteral("Agreed, let's split it.")}};
}

brx::AppModel* modelAt(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = galleryNow();
    coreState(*model).setShownNow(galleryNow());
    brx::Meeting m;
    m.id = QStringLiteral("design-review");
    m.title = kTitle;
    // 754 seconds are 12 minutes 34 seconds, so the meeting began at 14:47:26 and ends at
    // 15:17:26, still running at the gallery's now. livePane starts its recording at the same
    // offset.
    m.start = galleryNow() - 754;
    m.end = m.start + 1800;
    for (const char* name : {"Ana Lima", "Jonas Berg"}) {
        brx::Meeting::Attendee a;
        a.name = QString::fromUtf8(name);
        a.email = a.name.section(u' ', 0, 0).toLower() + QStringLiteral("@example.com");
        m.attendees.push_back(a);
    }
    coreState(*model).setMeetings({m});
    return model;
}

enum class Live { recording, silent };

std::function<QVariantMap(QObject&)> livePane(Live state) {
    return [state](QObject& owner) {
        brx::AppModel* model = modelAt(owner);
        auto* recorder = new MeetingRecorder(&owner);
        recorder->setState({MeetingRecorder::State::Case::recording, kTitle, galleryNow() - 754});
        recorder->setNotes(QStringLiteral("Split the invite step in two.\nAsk Jonas for the funnel numbers."));
        recorder->setLiveTurns(someTurns());
        // silent passes 0.2 and true, recording 0.7 and false. The turns handed over above are the
        // same for both; silent just leaves its transcript untoggled.
        recorder->setHeard(state == Live::silent ? 0.2 : 0.7, state == Live::silent);
        auto* pane = new brx::windows::NotebookLiveView(*model, *recorder, &owner, QStringLiteral("/usr/bin/pavucontrol"));
        if (state == Live::recording)
            pane->toggleTranscript();
        return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
    };
}

// The lambda keeps the bare pointer to notes, not the text, so pass a string literal or something
// else that outlives the returned function. The cases use a done of 0 and of 0.9.
std::function<QVariantMap(QObject&)> writingPane(double done, const char* notes) {
    return [done, notes](QObject& owner) {
        auto* recorder = new MeetingRecorder(&owner);
        recorder->setState({MeetingRecorder::State::Case::writing, kTitle, galleryNow() - 1800,
                            QStringLiteral("3f0c9a52-0000-4000-8000-000000000009"), done, false});
        recorder->setNotesBeingWritten(QString::fromUtf8(notes));
        auto* pane = new brx::windows::NotebookWritingView(*recorder, &owner);
        return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
    };
}

// Needs neither a recorder nor a model: the list is filled straight from the sample turns and
// returned under the key turns, not pane.
std::function<QVariantMap(QObject&)> bubbles() {
    return [](QObject& owner) {
        auto* list = new brx::meetings::TranscriptTurnList(&owner);
        list->show(someTurns());
        return QVariantMap{{QStringLiteral("turns"), QVariant::fromValue(list)}};
    };
}

// The case's size is the snippet's with 16 more on each side: 640 by 620 here, 672 by 652 there.
// Change the two together.
const char* kLiveQml = R"(Item {
    id: root
    property var pane
    width: 640
    height: 620
    NotebookLivePane {
        anchors.fill: parent
        pane: root.pane
        topInset: 24
    }
})";

const char* kWritingQml = R"(Item {
    id: root
    property var pane
    width: 640
    height: 480
    NotebookWritingPane {
        anchors.fill: parent
        pane: root.pane
        topInset: 24
    }
})";

const char* kBubblesQml = R"(Item {
    id: root
    property var turns
    width: 480
    height: 300
    TranscriptBubbles {
        anchors.fill: parent
        anchors.margins: 16
        turns: root.turns
    }
})";

// The pieces the panes are made of: a heading, bulleted lines, to-do rows
// with and without a due day or a name, an empty editor showing its prompt,
// and a bar of the pills.
const char* kControlsQml = R"(Item {
    width: 520
    height: 420
    Column {
        x: 24
        y: 20
        width: 472
        spacing: 10
        NotebookHeading { width: parent.width; text: "Decided" }
        NotebookLine {
            width: parent.width
            text: "Ship the beta to five design partners first, then open the waiting list once the numbers hold"
        }
        NotebookLine { width: parent.width; text: "Ask <b>Ana</b> about pricing" }
        ToDoRow { width: parent.width; who: "Ana"; what: "Share the pricing <sheet>"; due: "Fri" }
        ToDoRow { width: parent.width; who: ""; what: "Send the beta build to the partners" }
        NotebookEditor { width: parent.width + 10; prompt: "Write notes\u2026" }
        NotebookBar {
            SoftPill { text: "Start notes"; help: "Already on the call: notes for this meeting" }
            InkPill { text: "Join & start notes"; takeNotes: true }
            SoftPill { text: "Join"; symbol: "video" }
            NotebookMore { label: "More" }
        }
    }
})";

// Five cases are named variables so that the loop below can set a flag on each through a pointer.
const GalleryCases kCases{[] {
    ComponentCase recording{QStringLiteral("NotebookLive"), QStringLiteral("recording"), {}, livePane(Live::recording),
                            QSize(672, 652), galleryQml(kLiveQml)};
    ComponentCase silent{QStringLiteral("NotebookLive"), QStringLiteral("silent"), {}, livePane(Live::silent),
                         QSize(672, 652), galleryQml(kLiveQml)};
    ComponentCase start{QStringLiteral("NotebookWriting"), QStringLiteral("start"), {}, writingPane(0, ""),
                        QSize(672, 512), galleryQml(kWritingQml)};
    ComponentCase almost{QStringLiteral("NotebookWriting"), QStringLiteral("almost"), {},
                         writingPane(0.9, "The team agreed to split the invite step in two and to look at the "
                                          "funnel numbers again next week."),
                         QSize(672, 512), galleryQml(kWritingQml)};
    ComponentCase chat{QStringLiteral("TranscriptBubbles"), QStringLiteral("chat"), {}, bubbles(), QSize(512, 332),
                       galleryQml(kBubblesQml)};
    // The write-up's placeholder pulses, and the live pane's transcript
    // comes with a spring: each is drawn under reduce motion too.
    for (ComponentCase* c : {&recording, &silent, &start, &almost, &chat})
        c->reduceMotionToo = true;
    // The vector copies the cases, so the flag must be set by now; a later change to the variables
    // would not reach the result. The controls case has no maker function, as its snippet declares
    // no property to fill.
    return std::vector<ComponentCase>{
        recording, silent, start, almost, chat,
        {QStringLiteral("NotebookControls"), QStringLiteral("rows"), {}, {}, QSize(552, 452), galleryQml(kControlsQml)},
    };
}};

} // namespace notebookpanesgallery
