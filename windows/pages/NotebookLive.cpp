/*
 * Ties a running recording to the pane that shows it. The recorder owns the notes, the level and
 * the turns, and the view reads them through on demand; it keeps only the frame, a transcript list
 * and two flags of its own. Recorder and model signals drive two refreshers, one for the frame's
 * title and meta line and one for the transcript. The elapsed time has its own signal, so a tick
 * of the clock does not make the other properties be read again.
 */
#include "windows/pages/NotebookLive.h"

#include "meetings/MeetingRecorder.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "ui/Theme.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/MeetingsList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

namespace brx::windows {

namespace {
Q_LOGGING_CATEGORY(lcLive, "brenvix.meetings")
} // namespace

QString elapsedText(double seconds) { return notesTimerText(seconds); }

QString callAudioMixer() { return QStandardPaths::findExecutable(QStringLiteral("pavucontrol")); }

NotebookLiveView::NotebookLiveView(AppModel& model, MeetingRecorder& recorder, QObject* parent,
                                   std::optional<QString> mixer)
    : QObject(parent), model_(model), recorder_(recorder), mixer_(mixer ? *mixer : callAudioMixer()),
      frame_(new NotebookFrame(this)), transcript_(new meetings::TranscriptTurnList(this)) {
    startProgram = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &NotebookLiveView::frameMeeting);
    connect(&recorder_, &MeetingRecorder::changed, this, &NotebookLiveView::followRecorder);
    connect(&coreState(model_), &CoreState::meetingsChanged, this, &NotebookLiveView::frameMeeting);
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] {
        frameMeeting();
        emit ticked();
    });
    // Signals report only later changes, so both refreshers run once here to fill the pane from a
    // recording already under way.
    frameMeeting();
    followRecorder();
}

QString NotebookLiveView::notes() const { return recorder_.notes(); }

void NotebookLiveView::setNotes(const QString& notes) {
    // Text equal to the recorder's is not written back, so an editor bound to this property can
    // echo it without causing another write.
    if (notes != recorder_.notes())
        recorder_.setNotes(notes);
}

double NotebookLiveView::level() const { return recorder_.level(); }
bool NotebookLiveView::silent() const { return recorder_.callIsSilent(); }

QString NotebookLiveView::elapsed() const {
    // Reads the model's exact time at the moment of the call; the ticked signal only tells QML
    // when to ask again.
    return elapsedText(coreState(model_).exactNow - recorder_.state().since);
}

QFont NotebookLiveView::elapsedFont() {
    return toQFont(FontLook{.size = 13, .weight = QFont::DemiBold, .monospacedDigits = true}, Theme().pointScale());
}

void NotebookLiveView::frameMeeting() {
    const QString& title = recorder_.state().title;
    std::optional<QString> names;
    const std::optional<Meeting> meeting =
        meetingForNotes(calendarMeetings(model_), coreState(model_).exactNow);
    // The calendar's meeting is matched to the recording by title alone. When the titles differ,
    // names stays unset, metaLine drops it and the line is just "Now".
    if (meeting && meeting->title == title)
        names = attendeeNamesLine(meetingPeople(*meeting));
    frame_->setTitle(title);
    frame_->setMeta(metaLine({QStringLiteral("Now"), names}));
}

void NotebookLiveView::followRecorder() {
    const MeetingTurns& live = recorder_.liveTurns();
    // With 75 turns the copy starts at index 15 and holds the last 60. The size is checked first
    // because stepping back 60 from the end of a shorter list would leave its range.
    const auto first = live.size() > size_t(kShownTurns) ? live.end() - kShownTurns : live.begin();
    transcript_->show(MeetingTurns(first, live.end()));
    emit changed();
}

void NotebookLiveView::toggleTranscript() {
    showsTranscript_ = !showsTranscript_;
    emit changed();
}

void NotebookLiveView::copyHeadsUp() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(headsUpText());
    }
    told_ = true;
    emit changed();
}

void NotebookLiveView::allowCallAudio() {
    // Checked again on the call, as the call's audio may have come through since the menu opened.
    // It also keeps an empty mixer path from being started.
    if (!showsAllowAudio())
        return;
    if (!startProgram(mixer_, {}))
        qCWarning(lcLive) << "Brenvix: couldn't start the sound mixer";
}

void NotebookLiveView::stop() {
    recorder_.stop(envOf(model_).clock->now());
}

} // namespace brx::windows
