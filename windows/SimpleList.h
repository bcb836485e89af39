#pragma once

// The list column of the simple window: the head with "Today" and "Leave for
// tomorrow", the meeting about to start, the next free stretch, the rows
// (what needs the user now, the fold of what can wait, the watched rows
// under a thin line, "Reading your inbox") and the bottom bar. The rows
// follow the model by id with inserts, removes and moves, never a reset;
// only the meeting and the free stretch read the clock.

#include "foundation/Kept.h"
#include "foundation/SoonOnce.h"
#include "panel/SimpleRows.h"
#include "model/Loop.h"
#include "ui/FollowingRows.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Meeting;

namespace windows {

// The meeting above the list: of the model's meetings in their order, the
// first with an attendee that starts after 600 seconds ago and at most an
// hour from now.
std::optional<Meeting> simpleNextMeeting(const AppModel& model);

// What an item's row is made from: the item, its shown name, and whether
// it is a watched row drawn muted.
struct SimpleRowSource {
    Loop loop;
    QString name;
    bool muted = false;
};

struct SimpleListRow {
    enum class Kind { item, fold, divider, reading };
    QString id; // the item's id, or "fold", "divider", "reading"
    Kind kind = Kind::item;
    // The fold's texts; an item's row content, made from `source` the first
    // time the row is read (`made`), as a list of hundreds shows a dozen.
    mutable QVariantMap row;
    bool selected = false; // an item's focus flags, apart from its content
    bool chosen = false;
    std::shared_ptr<const SimpleRowSource> source = nullptr;
    mutable bool made = true;
    // Rows are alike when both are made and show the same; an item not yet
    // made is always taken anew.
    friend bool operator==(const SimpleListRow& a, const SimpleListRow& b) {
        return a.made && b.made && a.id == b.id && a.kind == b.kind && a.selected == b.selected &&
               a.chosen == b.chosen && a.row == b.row;
    }
};

// The rows of the scrolling part, in order.
std::vector<SimpleListRow> simpleListRows(AppModel& model);
// The same over the list already split and its watched rows.
std::vector<SimpleListRow> simpleListRows(AppModel& model, const list::SimpleListSplit& split,
                                          const std::vector<Loop>& watched);

// The list as read once for its rows, the keys and the window: what shows
// now, what can wait, the watched rows, and the ids in the order a step
// walks them (folded or not, then the watched rows).
struct SimpleListRead {
    list::SimpleListSplit split;
    std::vector<Loop> watched;
    QStringList ids;
};
SimpleListRead readSimpleList(AppModel& model);

class SimpleListRows : public FollowingRows<SimpleListRow> {
    Q_OBJECT
  public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, RowRole, SelectedRole, ChosenRole };
    explicit SimpleListRows(const AppModel& model, QObject* parent = nullptr)
        : FollowingRows(parent), model_(model) {}
    // Any read of a row makes its content.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The item rows' focus flags for the focused id; only the rows whose
    // flags changed are told, and only of those two roles.
    void setFocusFlags(const std::optional<QString>& focused, bool chosen);
    // Follows `fresh`. A row that was read is made again to tell whether it
    // changed; a row never read is only taken anew, told to no one.
    void followRows(std::vector<SimpleListRow> fresh);

  protected:
    void rowChanged(int row) override;

  private:
    void make(const SimpleListRow& row) const;
    const AppModel& model_;
};

class SimpleListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple window")
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(bool paletteOpen READ paletteOpen NOTIFY changed)
    Q_PROPERTY(bool leaveShown READ leaveShown NOTIFY changed)
    Q_PROPERTY(QVariantMap meeting READ meeting NOTIFY clockChanged)
    Q_PROPERTY(QVariantMap stretch READ stretch NOTIFY clockChanged)
    Q_PROPERTY(QString snoozedLine READ snoozedLine NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QString focusedId READ focusedId NOTIFY focusChanged)
    // The focused item's row, -1 when no row shows it.
    Q_PROPERTY(int focusedRow READ focusedRow NOTIFY focusChanged)

  public:
    SimpleListModel(AppModel& model, std::function<void()> openSettings, QObject* parent = nullptr);

    QObject* rows() const { return rows_; }
    SimpleListRows* rowList() const { return rows_; }
    bool paletteOpen() const { return paletteOpen_; }
    bool leaveShown() const { return leaveShown_; }
    // title, itemText, itemTone, itemId, join (a web link to open)
    QVariantMap meeting() const { return meeting_; }
    // title, clearLine, firstId
    QVariantMap stretch() const { return stretch_; }
    QString snoozedLine() const { return snoozedLine_; }
    static QVariantMap texts();
    QString focusedId() const;
    int focusedRow() const;
    // The list read, kept until a field the reading used changes (the
    // items, the meetings, the prefs, the clock's minute...). Shared, so a
    // holder's copy stays whole while a change drops the kept one.
    std::shared_ptr<const SimpleListRead> read();

    // How the rows scroll to bring the focused one into view, as read at
    // the moment of the change: {duration (ms), easing (QEasingCurve::Type)},
    // the 0.2 s spring, or the quick ease under reduced motion.
    Q_INVOKABLE QVariantMap scrollMotion() const;

    Q_INVOKABLE void focus(const QString& id);
    Q_INVOKABLE void toggleFold();
    Q_INVOKABLE void leaveForTomorrow();
    Q_INVOKABLE void join();
    Q_INVOKABLE void openStretch();
    Q_INVOKABLE void addSomething();
    Q_INVOKABLE void openSettings();
    // The search button at the end of the header: opens the search in the
    // column's place.
    Q_INVOKABLE void toggleSearch();

    // Reads the list again now (the model asks once per turn on its own).
    void refresh();
    void refreshClock();
    // The focus or the shown item moved: only the rows' flags change.
    void refreshFocus();
    // Whether "Leave for tomorrow" shows again: past wind-down (or as the
    // override for today says), with something listed besides the edited
    // item and the coding agents' turns.
    void refreshLeave();

  signals:
    void changed();
    void clockChanged();
    void focusChanged();

  private:
    bool leaveWanted() const;

    AppModel& model_;
    std::function<void()> openSettings_;
    SimpleListRows* rows_;
    bool paletteOpen_ = false;
    bool leaveShown_ = false;
    bool foldOpen_ = false;
    QVariantMap meeting_;
    QVariantMap stretch_;
    QString snoozedLine_;
    QString meetingJoin_;
    QString stretchFirst_;
    Kept<std::shared_ptr<const SimpleListRead>> read_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace windows
} // namespace brx
