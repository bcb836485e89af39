#pragma once

// The notes pane of a stored meeting record on the Meeting notes page
// (NotebookNotesPane.qml): the user's notes in their editor, the summary the
// write-up made, the meeting's to-dos, the transcript on demand, copying the
// notes and deleting the record. One object per record shown; the page
// makes a new one when another record opens.

#include "meetings/NotesEditor.h"
#include "meetings/TranscriptBubbles.h"
#include "model/records/MeetingRecord.h"
#include "windows/pages/NotebookFrame.h"
#include "windows/pages/NotebookToDo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

namespace brx {
class AppModel;
struct Loop;
namespace meetings {
class MeetingStore;
} // namespace meetings
} // namespace brx

namespace brx::windows {

Q_MOC_INCLUDE("meetings/NotesEditor.h")

// The recap card of the record `recordID` among `loops`: the first open one
// of its id ("recap:notes-" and the record's id) not put off past `now`.
std::optional<Loop> notesRecapCard(const std::vector<Loop>& loops, const QString& recordID, Timestamp now);

class MeetingNotesPane : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meeting notes page for the opened record")
    Q_PROPERTY(QString recordID READ recordID CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // The page's title, its meta line (when, with whom) and its focus.
    Q_PROPERTY(brx::windows::NotebookFrame* frame READ frame CONSTANT)
    Q_PROPERTY(brx::meetings::NotesEditor* editor READ editor NOTIFY changed)
    // The summary: each {heading, points}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // The to-dos: each {who, what}; "You" for the user's own.
    Q_PROPERTY(brx::windows::NotebookToDoView* toDo READ toDo CONSTANT)
    // The meeting's recap card while it waits: its pill in place of "Copy
    // notes", its entries in the menu.
    Q_PROPERTY(brx::windows::RecapActionsView* recap READ recap CONSTANT)
    Q_PROPERTY(QString copyEntry READ copyEntry CONSTANT)
    Q_PROPERTY(bool hasTranscript READ hasTranscript NOTIFY changed)
    Q_PROPERTY(bool showsTranscript READ showsTranscript NOTIFY changed)
    Q_PROPERTY(QString transcriptWord READ transcriptWord NOTIFY changed)
    Q_PROPERTY(QString transcriptHeading READ transcriptHeading CONSTANT)
    // The same turns as bubbles, for a list that makes only those in view.
    Q_PROPERTY(brx::meetings::TranscriptTurnList* transcript READ transcript CONSTANT)
    Q_PROPERTY(QString copyWord READ copyWord NOTIFY changed)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY changed)
    Q_PROPERTY(QString moreWord READ moreWord CONSTANT)
    Q_PROPERTY(QString deleteEntry READ deleteEntry CONSTANT)
    Q_PROPERTY(bool askingDelete READ askingDelete NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(QString deleteWord READ deleteWord CONSTANT)
    Q_PROPERTY(QString cancelWord READ cancelWord CONSTANT)
    // "Couldn't delete the notes: …", or empty.
    Q_PROPERTY(QString deleteProblem READ deleteProblem NOTIFY changed)

  public:
    // `deleted` is called once the record is gone.
    MeetingNotesPane(AppModel& model, meetings::MeetingStore& store, QString recordID, std::function<void()> deleted,
                     QObject* parent = nullptr);
    ~MeetingNotesPane() override;

    // Starts reading the record whole; the pane shows it when it comes.
    void load();
    // Shows `record` (read whole) at once.
    void take(MeetingRecord record);

    const QString& recordID() const { return id_; }
    bool loaded() const { return record_.has_value(); }
    NotebookFrame* frame() const { return frame_; }
    meetings::NotesEditor* editor() const { return editor_; }
    QVariantList sections() const;
    NotebookToDoView* toDo() const { return toDo_; }
    RecapActionsView* recap() const { return recap_; }
    static QString copyEntry() { return QStringLiteral("Copy notes"); }
    bool hasTranscript() const { return record_ && !record_->turns.empty(); }
    bool showsTranscript() const { return showsTranscript_; }
    QString transcriptWord() const {
        return showsTranscript_ ? QStringLiteral("Hide transcript") : QStringLiteral("Show transcript");
    }
    static QString transcriptHeading() { return QStringLiteral("Transcript"); }
    meetings::TranscriptTurnList* transcript() const { return transcript_; }
    QString copyWord() const { return copied_ ? QStringLiteral("Copied") : QStringLiteral("Copy notes"); }
    QString copySymbol() const { return copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }
    static QString moreWord() { return QStringLiteral("More"); }
    static QString deleteEntry() { return QStringLiteral("Delete\u2026"); }
    bool askingDelete() const { return askingDelete_; }
    QString deleteTitle() const;
    static QString deleteWord() { return QStringLiteral("Delete"); }
    static QString cancelWord() { return QStringLiteral("Cancel"); }
    const QString& deleteProblem() const { return deleteProblem_; }

    // What "Copy" puts on the clipboard: the record with the editor's notes
    // and the titles of its to-dos.
    QString copiedText() const;
    // The user's own and the others' to-do cards of the record, in list order.
    std::vector<const Loop*> mine() const;
    std::vector<const Loop*> theirs() const;

    Q_INVOKABLE void copy();
    Q_INVOKABLE void toggleTranscript();
    Q_INVOKABLE void askDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();
    // The pane leaves the screen: unsaved notes are saved now.
    void hidden();

  signals:
    void changed();

  private:
    // The frame's title and lines as the record and the clock stand.
    void frameRecord();
    // The "To do" section and the recap card as the meeting's cards stand.
    void refreshToDo();

    AppModel& model_;
    meetings::MeetingStore& store_;
    QString id_;
    std::function<void()> deleted_;
    std::optional<MeetingRecord> record_;
    QPointer<meetings::NotesEditor> editor_;
    NotebookFrame* frame_;
    meetings::TranscriptTurnList* transcript_;
    NotebookToDoView* toDo_;
    RecapActionsView* recap_;
    bool showsTranscript_ = false;
    bool copied_ = false;
    bool askingDelete_ = false;
    bool deleting_ = false;
    QString deleteProblem_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brx::windows
