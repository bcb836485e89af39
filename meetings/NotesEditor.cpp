/*
 * Holds the text of a meeting's notes and passes it to a save callback once typing has paused.
 * Each change of text cancels the waiting save and starts a new wait, while a flush, also run as
 * the application quits, saves unsaved text at once. After a stop, edits still change the text but
 * nothing is saved.
 */
#include "meetings/NotesEditor.h"

#include "foundation/Text.h"
#include "model/TickGate.h"

#include <QCoreApplication>
#include <QPointer>

namespace brx::meetings {

NotesEditor::NotesEditor(QString notes, Save save, Clock& clock, QObject* parent)
    : QObject(parent), text_(notes), savedNotes_(std::move(notes)), save_(std::move(save)), clock_(clock) {
    // Quitting less than a pause after the last key still keeps the words.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NotesEditor::flush);
}

NotesEditor::~NotesEditor() { pending_.cancel(); }

void NotesEditor::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
    schedule();
}

void NotesEditor::schedule() {
    // Typing "a" and then deleting it within the pause leaves no save waiting, since the text
    // equals the saved one again.
    pending_.cancel();
    if (stopped_ || text_ == savedNotes_)
        return;
    pending_ = CancelToken();
    const QPointer<NotesEditor> self(this);
    // The coroutine takes its values as parameters, which its frame keeps across the wait;
    // captures would go with the temporary lambda.
    handOff(
        [](QPointer<NotesEditor> self, Clock& clock, CancelToken token) -> QCoro::Task<> {
            if (!co_await sleepFor(clock, kPause, token) || !self || token.isCancelled())
                co_return;
            self->saveNow();
        }(self, clock_, pending_),
        "meeting notes save");
}

void NotesEditor::flush() {
    pending_.cancel();
    if (!stopped_ && text_ != savedNotes_)
        saveNow();
}

void NotesEditor::stop() {
    pending_.cancel();
    stopped_ = true;
}

void NotesEditor::saveNow() {
    const QString saving = text_;
    const QString trimmed = trimmedText(saving);
    const std::expected<bool, QString> saved = save_(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    QString problem;
    // The untrimmed text is remembered, so trailing spaces alone don't count as unsaved
    // afterwards. On failure it stays unsaved, and the next edit or flush tries again.
    if (saved)
        savedNotes_ = saving;
    else
        problem = QStringLiteral("Couldn't save your notes: ") + saved.error();
    if (problem != problem_) {
        problem_ = problem;
        emit problemChanged();
    }
}

} // namespace brx::meetings
