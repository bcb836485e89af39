#pragma once

// The user's own notes of one stored meeting while its notes pane shows
// them: the editor's text lives here (not in the view), is saved 0.6
// seconds after the last change on the model's clock, at once when the pane
// hides, and as the program quits. The saved text moves only when the save
// succeeded; a failed save says so and is tried again at the next change or
// when the pane hides.

#include "foundation/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <expected>
#include <functional>
#include <optional>

namespace brx::meetings {

class NotesEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the notes pane for its record")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    // "Couldn't save your notes: …", or empty.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

  public:
    // Writes the notes (trimmed; none when only white space is left): true
    // when a record took them, false when none is left to take them, or the
    // failure's sentence.
    using Save = std::function<std::expected<bool, QString>(std::optional<QString> notes)>;

    static constexpr double kPause = 0.6;

    NotesEditor(QString notes, Save save, Clock& clock, QObject* parent = nullptr);
    ~NotesEditor() override;

    const QString& text() const { return text_; }
    void setText(const QString& text);
    static QString placeholder() { return QStringLiteral("Write notes\u2026"); }
    const QString& problem() const { return problem_; }
    // The text as last saved (or as the record held it), for tests.
    const QString& savedNotes() const { return savedNotes_; }

    // Saves now when the text differs from the saved text.
    Q_INVOKABLE void flush();
    // No more saves (the record is being deleted): a save after it would
    // find no record, and the user asked for none.
    void stop();
    // Saves again after a stop (the record stayed).
    void resume() { stopped_ = false; }

  signals:
    void textChanged();
    void problemChanged();

  private:
    void schedule();
    void saveNow();

    QString text_;
    QString savedNotes_;
    QString problem_;
    Save save_;
    Clock& clock_;
    CancelToken pending_;
    bool stopped_ = false;
};

} // namespace brx::meetings
