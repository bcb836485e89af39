#pragma once

// The ended pane of the Meeting notes page (MeetingEndedPane.qml): a
// meeting that is over and has no notes. It says so, offers to start notes
// on the call under way (or to turn notes on), lists the to-dos tied to the
// meeting and, while its recap card waits, carries the recap's pill and
// menu. One object per meeting shown; it follows the cards and the clock.

#include "windows/pages/MeetingRows.h"
#include "windows/pages/NotebookFrame.h"
#include "windows/pages/NotebookToDo.h"
#include "windows/pages/ProductHomes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class Dictation;

// What the pane offers for notes: to start them, to turn them on, or
// nothing.
enum class EndedOffer { start, turnOn, none };
// Notes can start: start. Else, while notes are offered but switched off:
// turn on. Else nothing.
EndedOffer endedOffer(bool canStartNotes, bool notesPreview, bool notesOn);

// The when of an ended meeting without a start: "Ended " and the end's time.
QString endedAtWords(Timestamp end, const Calendar& calendar = Calendar::current());

class MeetingEndedPane : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meeting notes page for an ended meeting")
    Q_MOC_INCLUDE("windows/pages/NotebookToDo.h")
    Q_MOC_INCLUDE("windows/pages/NotebookFrame.h")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The title and the meta line: the when, then the people.
    Q_PROPERTY(brx::windows::NotebookFrame* frame READ frame CONSTANT)
    Q_PROPERTY(QString noNotesWord READ noNotesWord CONSTANT)
    // "start", "turnOn" or "".
    Q_PROPERTY(QString offer READ offer NOTIFY changed)
    Q_PROPERTY(QString startNotesWord READ startNotesWord CONSTANT)
    Q_PROPERTY(QString startNotesHelp READ startNotesHelp NOTIFY changed)
    Q_PROPERTY(QString turnOnWord READ turnOnWord CONSTANT)
    Q_PROPERTY(brx::windows::NotebookToDoView* toDo READ toDo CONSTANT)
    Q_PROPERTY(brx::windows::RecapActionsView* recap READ recap CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double offerSpacing READ offerSpacing CONSTANT)

  public:
    MeetingEndedPane(AppModel& model, MeetingRecorder& recorder, EndedMeeting meeting, QObject* parent = nullptr,
                      Dictation* dictation = nullptr);

    const EndedMeeting& meeting() const { return meeting_; }
    // The same meeting as the day now has it (its times, its people).
    void setMeeting(const EndedMeeting& meeting);
    const QString& title() const { return meeting_.title; }
    // The meta line: "Ended 3:30 PM" (no start) or the time line, then the
    // people by first name.
    std::optional<QString> meta() const;
    NotebookFrame* frame() const { return frame_; }
    static QString noNotesWord() { return QStringLiteral("No notes from this one"); }
    EndedOffer offerCase() const;
    QString offer() const;
    static QString startNotesWord() { return QStringLiteral("Start notes"); }
    QString startNotesHelp() const;
    static QString turnOnWord() { return QStringLiteral("Turn on notes"); }
    NotebookToDoView* toDo() const { return toDo_; }
    RecapActionsView* recap() const { return recap_; }
    static double spacing() { return 24; }
    static double offerSpacing() { return 12; }

    // Matches the cards to the meeting again.
    void refresh();

    Q_INVOKABLE void startNotes();
    Q_INVOKABLE void turnOnNotes();

  signals:
    void changed();

  private:
    AppModel& model_;
    MeetingRecorder& recorder_;
    Dictation& dictation_;
    EndedMeeting meeting_;
    NotebookToDoView* toDo_;
    RecapActionsView* recap_;
    NotebookFrame* frame_;
};

} // namespace brx::windows
