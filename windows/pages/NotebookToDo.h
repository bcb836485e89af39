#pragma once

// What the panes of a finished meeting show beside its notes: the "To do"
// section (NotebookToDo.qml) with the cards the meeting raised, the user's
// first, each marked done from its row; and the recap card's pill and its
// entries of the pane's More menu (put it off until a chosen time, or skip
// it).

#include "model/Loop.h"
#include "triage/SnoozeOption.h"
#include "windows/pages/ProductHomes.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// One to-do row: who owes it, what, and by when (empty for no due text).
struct ToDoRowText {
    QString id;
    QString who;
    QString what;
    QString due;
    friend bool operator==(const ToDoRowText&, const ToDoRowText&) = default;
};
// The user's cards ("You") then the others' (the first name of the
// counterpart, else the counterpart as it stands), in the order given.
std::vector<ToDoRowText> toDoRows(const std::vector<Loop>& mine, const std::vector<Loop>& theirs);

// The recap pill's words: "Follow-up to " and the recipients while the
// e-mail is still to go to someone; else the card's title.
QString recapFollowUpLabel(const Loop& recap);

// The recap card's entries of a More menu: "Later" with the put-off choices,
// then the card's own dismiss title ("Skip").
std::vector<RecapMoreItem> recapMoreItems(const AppModel& model, const Loop& recap);

// When a put-off card comes back, with a capital first letter.
QString laterReturnWords(Timestamp until, Timestamp now, const Calendar& calendar);

// The "To do" section. Shows nothing when both lists are empty.
class NotebookToDoView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a notebook pane")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    // Each {id, who, what, due}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    NotebookToDoView(AppModel& model, QObject* parent = nullptr);

    // Shows these cards from now on.
    void show(const std::vector<Loop>& mine, const std::vector<Loop>& theirs);
    const std::vector<ToDoRowText>& rowTexts() const { return rows_; }
    bool shown() const { return !rows_.empty(); }
    static QString heading() { return QStringLiteral("To do"); }
    QVariantList rows() const;
    static double spacing() { return 4; }

    Q_INVOKABLE void done(const QString& id);

  signals:
    void changed();

  private:
    AppModel& model_;
    std::vector<ToDoRowText> rows_;
};

// The recap card's pill and More entries, for a pane's bar.
class RecapActionsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a notebook pane")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString followUpWord READ followUpWord NOTIFY changed)
    Q_PROPERTY(QString followUpSymbol READ followUpSymbol CONSTANT)
    Q_PROPERTY(QString laterWord READ laterWord CONSTANT)
    // Each {title, when}.
    Q_PROPERTY(QVariantList later READ later NOTIFY changed)
    Q_PROPERTY(QString putAwayWord READ putAwayWord NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    RecapActionsView(AppModel& model, QObject* parent = nullptr);

    // Shows this recap card, none to show nothing.
    void show(const std::optional<Loop>& recap);
    bool shown() const { return recap_.has_value(); }
    // The shown card's pill words; the last card's once it is gone.
    const QString& followUpWord() const { return followUpWord_; }
    static QString followUpSymbol() { return QStringLiteral("envelope"); }
    static QString laterWord() { return QStringLiteral("Later"); }
    QVariantList later() const;
    QString putAwayWord() const;
    static double spacing() { return 8; }

    Q_INVOKABLE void openRecap();
    Q_INVOKABLE void putOff(int index);
    Q_INVOKABLE void putAway();

  signals:
    void changed();

  private:
    AppModel& model_;
    std::optional<Loop> recap_;
    std::vector<RecapMoreItem> items_;
    QString followUpWord_;
};

} // namespace brx::windows
