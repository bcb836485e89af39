#pragma once

// The to-do window of the full look: today's to-dos as short lines, a field
// to add one, the cards that might need the user, what was done today, one
// card opened beside the list and the toast at the foot. Everything it
// shows and decides is here; TodoWindow.qml binds and draws. It reads the
// model as it changes and changes nothing itself: ticking, dismissing,
// opening and undoing end in the model's operations.

#include "itempanel/ItemPanel.h"
#include "foundation/SoonOnce.h"
#include "todo/TodoAddField.h"
#include "todo/TodoRows.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The window's texts and sizes that follow from the lists alone.
struct TodoHeader {
    QString title;
    QString subtitle;
    double titleSize = 34;
    double headerTop = 58;
};
// The header for `todos` to-dos and `doneToday` done today; `date` is the
// day's date as the locale writes it.
TodoHeader todoHeader(qsizetype todos, qsizetype doneToday, const QString& date);
// Today's date in the subtitle: weekday, month and day in the user's locale.
QString todoDate(Timestamp now);
// The id to select once `id` leaves `rows`: the row after it, else the one
// before; none when it is the only row or no row at all.
std::optional<QString> nextSelection(const QString& id, const std::vector<QString>& rows);

class TodoWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model by the main window")

  public:
    // Which part of the window has the keyboard.
    enum Field { NoField, AddField, ListField };
    Q_ENUM(Field)

  private:
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(double titleSize READ titleSize NOTIFY changed)
    Q_PROPERTY(double headerTop READ headerTop NOTIFY changed)
    Q_PROPERTY(QString headerSpoken READ headerSpoken NOTIFY changed)
    // The minute the sky's colours are for.
    Q_PROPERTY(QDateTime moment READ moment NOTIFY changed)
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    Q_PROPERTY(bool beach READ beach NOTIFY changed)
    // The height of the sea behind the window (0 to 0.9).
    Q_PROPERTY(double seaVesk READ seaVesk NOTIFY changed)
    Q_PROPERTY(double columnWidth READ columnWidth NOTIFY changed)

    Q_PROPERTY(brx::list::TodoRowList* todos READ todos CONSTANT)
    Q_PROPERTY(brx::list::TodoRowList* maybes READ maybes CONSTANT)
    Q_PROPERTY(brx::list::TodoRowList* done READ done CONSTANT)
    Q_PROPERTY(brx::list::TodoAddFieldModel* addField READ addField CONSTANT)

    Q_PROPERTY(Field focus READ focus WRITE setFocus NOTIFY focusChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(bool detailShown READ detailShown NOTIFY changed)
    // The card shown in the pane beside the list; null without one.
    // The item panel of the detail pane: the opened item on glass, its
    // closing buttons on the page.
    Q_PROPERTY(brx::ItemPanelModel* itemBody READ itemBody CONSTANT)

    Q_PROPERTY(bool maybesOpen READ maybesOpen NOTIFY changed)
    Q_PROPERTY(bool doneOpen READ doneOpen NOTIFY changed)
    Q_PROPERTY(QString maybesHeader READ maybesHeader NOTIFY changed)
    Q_PROPERTY(QString doneHeader READ doneHeader NOTIFY changed)
    Q_PROPERTY(QString maybesHelp READ maybesHelp NOTIFY changed)
    Q_PROPERTY(QString doneHelp READ doneHelp NOTIFY changed)

    Q_PROPERTY(bool toastShown READ toastShown NOTIFY toastChanged)
    Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
    Q_PROPERTY(bool toastUndoable READ toastUndoable NOTIFY toastChanged)
    // The toast asks for the user's eye (a failure): its exclamation mark.
    Q_PROPERTY(bool toastNeedsAttention READ toastNeedsAttention NOTIFY toastChanged)
    // The toast's offer, when it carries one: its button's title and help.
    Q_PROPERTY(QString toastOfferTitle READ toastOfferTitle NOTIFY toastChanged)
    Q_PROPERTY(QString toastOfferHelp READ toastOfferHelp NOTIFY toastChanged)

    // The motion a row turns ticked in (its check box, its faded line).
    Q_PROPERTY(int tickDuration READ tickDuration NOTIFY motionChanged)
    Q_PROPERTY(int tickEasing READ tickEasing NOTIFY motionChanged)

    // The window's constant words.
    Q_PROPERTY(QString backText READ backText CONSTANT)
    Q_PROPERTY(QString backHelp READ backHelp CONSTANT)

  public:
    explicit TodoWindowModel(AppModel& model, QObject* parent = nullptr);
    ~TodoWindowModel() override;

    QString title() const { return header_.title; }
    QString subtitle() const { return header_.subtitle; }
    double titleSize() const { return header_.titleSize; }
    double headerTop() const { return header_.headerTop; }
    QString headerSpoken() const { return header_.title + QStringLiteral(", ") + header_.subtitle; }
    QDateTime moment() const;
    bool allDone() const { return todos_->count() == 0; }
    bool beach() const { return allDone() && !detailShown(); }
    double seaVesk() const { return seaVesk_; }
    double columnWidth() const { return detailShown() ? 460 : 580; }

    TodoRowList* todos() const { return todos_; }
    TodoRowList* maybes() const { return maybes_; }
    TodoRowList* done() const { return done_; }
    TodoAddFieldModel* addField() const { return addField_; }

    Field focus() const { return focus_; }
    void setFocus(Field focus);
    QString selectedId() const { return selectedID_.value_or(QString()); }
    // The item the detail shows (for tests).
    QString detailId() const { return detailID_.value_or(QString()); }
    bool detailShown() const { return detailPresent_; }
    ItemPanelModel* itemBody() const { return itemBody_; }
    const QSet<QString>& ticking() const { return ticking_; }

    bool maybesOpen() const { return maybesOpen_; }
    bool doneOpen() const { return doneOpen_; }
    QString maybesHeader() const;
    QString doneHeader() const;
    QString maybesHelp() const;
    QString doneHelp() const;

    bool toastShown() const { return toastShown_; }
    QString toastText() const;
    bool toastUndoable() const;
    bool toastNeedsAttention() const;
    QString toastOfferTitle() const;
    QString toastOfferHelp() const;

    static QString backText() { return QStringLiteral("Back to your list"); }
    static QString backHelp() { return QStringLiteral("Back to your to-do list (esc)"); }

    // A key pressed while the list has the keyboard (Qt::Key); true when
    // handled, false to pass it on.
    Q_INVOKABLE bool listKey(int key);
    // Moves the selection by `offset` within the to-dos (clamped); selects
    // the first row when nothing, or no row, is selected.
    Q_INVOKABLE void moveSelection(int offset);
    Q_INVOKABLE void select(const QString& id);
    // Ticks the to-do off: it shows ticked at once and closes, with its
    // same-task cards, after a short delay. A second tick waits on the first.
    Q_INVOKABLE void tick(const QString& id);
    Q_INVOKABLE void dismissSelected(const QString& id);
    // Opens the card in its source, or in the pane beside the list.
    Q_INVOKABLE void open(const QString& id);
    Q_INVOKABLE void closeDetail();
    Q_INVOKABLE void toggleMaybes();
    Q_INVOKABLE void toggleDone();
    // Takes up the offer of the toast on show; nothing without one.
    Q_INVOKABLE void acceptToastOffer();
    Q_INVOKABLE void makeTodo(const QString& id);
    Q_INVOKABLE void notATodo(const QString& id);
    Q_INVOKABLE void undo();

    // Seconds a ticked row waits before it closes.
    static double tickDelay(bool reduceMotion) { return reduceMotion ? 0.15 : 0.52; }
    // A row turns ticked with a lively spring (response 0.32 s, a little
    // overshoot), or the quick ease under reduced motion.
    static Motion tickAnimation(bool reduceMotion);
    int tickDuration() const;
    int tickEasing() const;

  signals:
    void changed();
    void focusChanged();
    void selectionChanged();
    void toastChanged();
    void motionChanged();
    // The pane is about to show another item (`closes`: none): told while
    // it still shows the one before, for its view to fade that one out.
    void detailWillChange(bool closes);

  private:
    void refresh();
    void refreshToast();
    void marks();
    void setSelected(std::optional<QString> id);
    // The pane's card for the loop `detail` (none: no pane).
    void showDetail(const Loop* detail);
    void finish(const QString& id, const std::optional<QString>& next, bool done);

    AppModel& model_;
    TodoRowList* todos_;
    TodoRowList* maybes_;
    TodoRowList* done_;
    TodoAddFieldModel* addField_;
    TodoHeader header_;
    Field focus_ = NoField;
    std::optional<QString> selectedID_;
    QSet<QString> ticking_;
    std::optional<QString> detailID_;
    bool detailPresent_ = false;
    double seaVesk_ = 0;
    ItemPanelModel* itemBody_;
    bool maybesOpen_ = false;
    bool doneOpen_ = false;
    bool toastShown_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::list
