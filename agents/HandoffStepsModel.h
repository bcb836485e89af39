#pragma once

// The steps of a card as the steps view (HandoffStepsView.qml) draws them:
// each step's mark, title and, for the next step only, its detail split into
// text and the commands the user can copy; the ring of steps done; and the
// copy button of one command.

#include "model/Loop.h"
#include "ui/FollowingRows.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx::agents {

// One stretch of a step's detail: Markdown text, or a command from a fenced
// block.
struct StepDetailPart {
    enum class Kind { text, code };
    Kind kind = Kind::text;
    QString text;
    friend bool operator==(const StepDetailPart&, const StepDetailPart&) = default;
};

// The detail split at its fences: a line that starts with three backticks
// (spaces and tabs before it allowed) opens or closes a command and is
// itself dropped with whatever follows the backticks; a fence never closed
// makes the rest a command. "\r\n" and a lone "\r" read as "\n". Each
// stretch is trimmed of line breaks at both ends; a blank one makes no part.
std::vector<StepDetailPart> stepDetailParts(const QString& markdown);

enum class StepMarkState { done, next, later };

// The first step not done; none when every step is done or there is none.
std::optional<qsizetype> nextStepIndex(const HandoffStepList& steps);

// One map per step, for the view: "number", "state" ("done", "next" or
// "later"), "title", "rail" (a rail runs to the next step), "railDone",
// "tip", "accessibleName", "accessibleHint", and for the next step "parts":
// maps of "code" (bool), "text" (styled text of our own inline Markdown,
// http and https links only, for a text part; the command as copied, with
// what cannot be seen left out, for a code part) and "copyHelp".
QVariantList stepRows(const HandoffStepList& steps);

// The ring's words: "<done> of <total> steps done".
QString stepsRingLabel(qsizetype done, qsizetype total);

} // namespace brx::agents

namespace brx {

// One row of the steps view: a step is known by its place in the list.
struct HandoffStepRow {
    QString id;
    QVariantMap row;
    friend bool operator==(const HandoffStepRow&, const HandoffStepRow&) = default;
};

// The rows of agents::stepRows as a list model that changes each row in
// place (a step keeps its row by its place), so that a row's detail fades
// in and out as its step becomes or stops being the next one.
class HandoffStepRows : public FollowingRows<HandoffStepRow> {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariantList rows READ rowList WRITE setRows NOTIFY rowsChanged)

  public:
    enum Role { RowRole = Qt::UserRole + 1 };

    using FollowingRows::FollowingRows;

    QVariantList rowList() const { return list_; }
    void setRows(const QVariantList& rows);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void rowsChanged();

  private:
    QVariantList list_;
};

// The copy button of one command: "Copy" until pressed, then "Copied" for
// 2 s from the first press (pressing again meanwhile keeps it).
class CommandCopy : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString command READ command WRITE setCommand NOTIFY commandChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString label READ label NOTIFY copiedChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY copiedChanged)

public:
    explicit CommandCopy(QObject* parent = nullptr);

    QString command() const { return command_; }
    void setCommand(const QString& command);
    bool copied() const { return copied_; }
    QString label() const;
    QString symbol() const;

    // Puts the command on the clipboard.
    Q_INVOKABLE void copy();
    // How long "Copied" stays, in milliseconds.
    static constexpr int kCopiedMs = 2000;

signals:
    void commandChanged();
    void copiedChanged();

private:
    QString command_;
    bool copied_ = false;
    QTimer reset_;
};

} // namespace brx
