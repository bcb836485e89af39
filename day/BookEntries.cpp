/*
 * Turns a list of activity entries into rows for a view that draws just the part in sight. The
 * model keeps all entries with their tops and heights, but its rows are the window from first_ up
 * to, not including, end_, so row 0 is entry first_. Heights start as estimates and are replaced
 * by what the view reports, and each change runs through relayout() for the places and then
 * placeSight() for the window. The expanded entry is held by id and looked up again as an index
 * whenever the entries or the id change. Free functions build the content of a row and work with
 * or without an app model.
 */
#include "day/BookEntries.h"

#include "day/DayLabels.h"
#include "day/HistoryModel.h"
#include "day/HistoryRow.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/Person.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// Pressing the open entry closes it, and pressing another moves the opening there, so at most one
// is open: with "a" open, "a" gives none and "b" gives "b".
std::optional<QString> day::toggledEntry(const std::optional<QString>& expanded, const QString& pressed) {
    if (expanded == pressed)
        return std::nullopt;
    return pressed;
}

QString day::entryMoment(Timestamp at, Timestamp now, bool showsDay, const Calendar& calendar) {
    if (showsDay)
        return windows::dayTimeLabel(at, now, calendar);
    return timeOfDayText(at, QLocale(), calendar.timeZone);
}

// How far beyond the view's sight rows are made, above and below, so that a
// short scroll finds its rows made.
constexpr qreal kBeyondSight = 120;
constexpr qreal kRowSpacing = 2;

day::BookEntriesModel::BookEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

day::BookEntriesModel::BookEntriesModel(AppModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(&model) {
    // Whether an entry's item can come back, or is listed now, follows the
    // list and the log.
    connect(&coreState(model), &CoreState::loopsChanged, this, &BookEntriesModel::redrawSight);
    connect(&listState(model), &ListState::activityChanged, this, &BookEntriesModel::redrawSight);
}

// Takes a new list and keeps the view's rows when the ids, their order and showsDay are the same;
// then just the content is redrawn. Otherwise the model resets, and the reset must begin before
// entries_ changes.
void day::BookEntriesModel::setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar) {
    const bool sameRows = showsDay == showsDay_ && entries.size() == entries_.size() &&
                          std::equal(entries.begin(), entries.end(), entries_.begin(),
                                     [](const Activity& a, const Activity& b) { return a.id == b.id; });
    if (!sameRows)
        beginResetModel();
    entries_ = std::move(entries);
    showsDay_ = showsDay;
    calendar_ = calendar;
    // Looks the open entry up in the new list; if it is gone, its id is dropped, so it won't open
    // by itself should it return later.
    findExpanded();
    if (expandedAt_ < 0)
        expanded_.reset();
    // An entry's row draws as before while it stays; what it says may have
    // changed, so each is measured again as it draws.
    if (!sameRows)
        drawn_.clear();
    // Needs the new expandedAt_ and the cleared heights, since both decide how tall a row is taken
    // to be.
    relayout();
    if (!sameRows) {
        // The part in sight is placed again below, from none.
        first_ = end_ = 0;
        endResetModel();
    }
    placeSight();
    emit changed();
}

// Without an app model the row is built from default facts, the entry's own time serves as now,
// and the action that opens a person is taken out. That action also goes when the caller can't
// open people.
QVariantMap day::entryRow(const AppModel* model, const Activity& entry, bool expanded, bool highlighted,
                          bool showsDay, const Calendar& calendar, bool copied, bool opensPeople) {
    const HistoryRowFacts facts = model ? historyRowFacts(*model, entry) : HistoryRowFacts{};
    HistoryRowInfo row = historyRow(entry, expanded, facts, calendar);
    if (!model || !opensPeople)
        std::erase_if(row.actions, [](const HistoryAction& a) { return a.id == HistoryAction::Id::openPerson; });
    const Timestamp now = model ? coreState(*model).exactNow : entry.at;
    return historyRowRoles(entry, row, expanded, highlighted, entryMoment(entry.at, now, showsDay, calendar), copied);
}

QVariantMap day::blankEntryRow() { return historyRowRoles(Activity{}, HistoryRowInfo{}, false, false, {}, false); }

QVariantMap day::BookEntriesModel::rowOf(int at) const {
    const Activity& entry = entries_[size_t(at)];
    return entryRow(model_, entry, at == expandedAt_, false, showsDay_, calendar_, copied_.contains(entry.id),
                    bool(openPerson_));
}

QVariantList day::BookEntriesModel::rows() const {
    QVariantList rows;
    rows.reserve(qsizetype(entries_.size()));
    for (int i = 0; i < int(entries_.size()); ++i)
        rows.push_back(rowOf(i));
    return rows;
}

QVariantMap day::BookEntriesModel::layout() {
    QVariantMap layout = HistoryModel::layout();
    // The same gap that relayout() adds between rows, so the drawn places and the computed ones
    // agree.
    layout.insert(QStringLiteral("rowSpacing"), kRowSpacing);
    // The rows reach this far into the margin on each side.
    layout.insert(QStringLiteral("outset"), 8);
    return layout;
}

// Forgets the measured heights of the entry that closes and the one that opens, so both fall back
// to the estimate until the view reports them again. The index is found before the layout, which
// adds the detail height by it.
void day::BookEntriesModel::setExpanded(const std::optional<QString>& id) {
    if (expanded_ == id)
        return;
    // The rows that open and close draw at new heights.
    if (expanded_)
        drawn_.remove(*expanded_);
    if (id)
        drawn_.remove(*id);
    expanded_ = id;
    findExpanded();
    relayout();
    placeSight();
    emit changed();
}

void day::BookEntriesModel::toggle(const QString& id) {
    setExpanded(toggledEntry(expanded_, id));
    emit toggled();
}

void day::BookEntriesModel::act(const QString& id, const QString& action) {
    const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Activity& e) { return e.id == id; });
    if (at == entries_.end() || !model_)
        return;
    // A copy, so that the entry stays valid if the action leads to a new list in entries_.
    const Activity entry = *at;
    const bool copiedNow = actOnHistoryEntry(*model_, entry, expanded_ == id, action, openPerson_);
    if (copiedNow)
        copied_.insert(id);
    redrawSight();
}

QObject* day::BookEntriesModel::menuFor(const QString& id) {
    const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Activity& e) { return e.id == id; });
    if (at == entries_.end() || !model_)
        return nullptr;
    return historyRowMenu(*this, menu_, *model_, *at, expanded_ == id, id);
}

// Redraws the content of the rows in the window without moving them. An empty window is left out,
// as its last row would be -1.
void day::BookEntriesModel::redrawSight() {
    if (end_ > first_)
        emit dataChanged(index(0), index(end_ - first_ - 1), {Role::row});
}

void day::BookEntriesModel::findExpanded() {
    const auto at = expanded_ ? std::find_if(entries_.begin(), entries_.end(),
                                             [&](const Activity& entry) { return entry.id == *expanded_; })
                              : entries_.end();
    expandedAt_ = at == entries_.end() ? -1 : int(at - entries_.begin());
}

// Places the rows one below another with the gap between them but not after the last. Heights of
// 20, 30 and 20 give tops of 0, 22 and 54 and a total of 74.
void day::BookEntriesModel::relayout() {
    tops_.resize(entries_.size());
    qreal y = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        tops_[i] = y;
        y += heightOf(int(i)) + kRowSpacing;
    }
    height_ = entries_.empty() ? 0 : y - kRowSpacing;
}

qreal day::BookEntriesModel::topOf(int entry) const { return tops_[size_t(entry)]; }

// A height the view has reported wins over the estimate, which is the plain row height plus the
// detail height for the open entry.
qreal day::BookEntriesModel::heightOf(int entry) const {
    if (const auto it = drawn_.constFind(entries_[size_t(entry)].id); it != drawn_.cend())
        return *it;
    return rowHeight_ + (entry == expandedAt_ ? detailHeight_ : 0);
}

qreal day::BookEntriesModel::height() const { return height_; }

// Changes just the estimates; reported heights stay. Until the row height is above 0, placeSight()
// makes no rows at all.
void day::BookEntriesModel::setMeasures(qreal rowHeight, qreal detailHeight) {
    if (rowHeight == rowHeight_ && detailHeight == detailHeight_)
        return;
    rowHeight_ = rowHeight;
    detailHeight_ = detailHeight;
    relayout();
    placeSight();
}

void day::BookEntriesModel::setRowHeight(const QString& id, qreal height) {
    // Written as a negation so that NaN is refused along with zero and negative heights.
    if (!(height > 0))
        return;
    const auto it = drawn_.constFind(id);
    if (it != drawn_.cend() && *it == height)
        return;
    // Keeps drawn_ to ids that are in the list, so a late report from a row that has gone leaves
    // nothing behind.
    if (std::none_of(entries_.begin(), entries_.end(), [&](const Activity& e) { return e.id == id; }))
        return;
    drawn_.insert(id, height);
    relayout();
    emit placed();
    // The rows in sight are placed anew once the view has drawn what it is
    // drawing: a row tells its height while the view makes it.
    if (!placeSoon_) {
        // Further heights reported before the queued call runs share it, so a batch of new rows
        // leads to one placing.
        placeSoon_ = true;
        // Only the places change: a row that opens on a spring tells a new
        // height every frame, and its content must not be made again each time.
        QMetaObject::invokeMethod(this, [this] {
            placeSoon_ = false;
            placeSight(false);
            if (end_ > first_)
                emit dataChanged(index(0), index(end_ - first_ - 1), {Role::top, Role::rowHeight});
        }, Qt::QueuedConnection);
    }
}

// Scrolling changes neither content nor places of rows that stay, so they get no dataChanged, just
// the rows that come and go.
void day::BookEntriesModel::setSight(qreal top, qreal bottom) {
    if (top == sightTop_ && bottom == sightBottom_)
        return;
    sightTop_ = top;
    sightBottom_ = bottom;
    placeSight(false);
}

// Works out which entries belong in the window and moves first_ and end_ there with matching
// insert and remove calls. With 20 rows 30 high and a gap of 2, a sight from 200 to 300 widens to
// 80 to 420: entry 2, ending at 94, is the first, and entry 13, starting at 416, the last, so the
// window is 2 to 14.
void day::BookEntriesModel::placeSight(bool rowsChanged) {
    // The entries whose rows reach into the sight and its margin.
    int first = 0;
    int end = 0;
    if (rowHeight_ > 0 && sightBottom_ >= sightTop_ && !entries_.empty()) {
        const qreal top = sightTop_ - kBeyondSight;
        const qreal bottom = sightBottom_ + kBeyondSight;
        int lo = 0;
        int hi = int(entries_.size());
        // Finds the first entry whose bottom lies below the upper edge. Halving works because the
        // bottoms grow from entry to entry.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (topOf(mid) + heightOf(mid) <= top)
                lo = mid + 1;
            else
                hi = mid;
        }
        first = lo;
        end = first;
        while (end < int(entries_.size()) && topOf(end) < bottom)
            ++end;
    }
    // An empty window, old or new, also comes this way, so the branch below can count on shared
    // rows.
    if (first >= end_ || end <= first_) {
        // Nothing in common: the old rows go, the new ones come.
        if (end_ > first_) {
            beginRemoveRows({}, 0, end_ - first_ - 1);
            first_ = end_ = 0;
            endRemoveRows();
        }
        if (end > first) {
            beginInsertRows({}, 0, end - first - 1);
            first_ = first;
            end_ = end;
            endInsertRows();
        }
        // Repeated for a new window that is empty, where the insert above was skipped.
        first_ = first;
        end_ = end;
    } else {
        // The front is settled before the back, because row numbers count from first_. Going from
        // 2–14 to 5–16 removes rows 0 to 2, and then, with first_ at 5, inserts rows 9 and 10.
        if (first > first_) {
            beginRemoveRows({}, 0, first - first_ - 1);
            first_ = first;
            endRemoveRows();
        } else if (first < first_) {
            beginInsertRows({}, 0, first_ - first - 1);
            first_ = first;
            endInsertRows();
        }
        if (end < end_) {
            beginRemoveRows({}, end - first_, end_ - first_ - 1);
            end_ = end;
            endRemoveRows();
        } else if (end > end_) {
            beginInsertRows({}, end_ - first_, end - first_ - 1);
            end_ = end;
            endInsertRows();
        }
    }
    // Rows that stayed through the change are told to read everything again; callers that changed
    // no content pass false.
    if (rowsChanged && end_ > first_)
        emit dataChanged(index(0), index(end_ - first_ - 1), {Role::row, Role::top, Role::rowHeight});
    // Sent even when the window is the same, since tops and the total height may have changed.
    emit placed();
}

int day::BookEntriesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : end_ - first_; }

QVariant day::BookEntriesModel::data(const QModelIndex& index, int role) const {
    const int at = first_ + index.row();
    // The row is checked against the window, not the whole list: entries outside it have no row.
    if (!index.isValid() || index.row() < 0 || at >= end_)
        return {};
    switch (role) {
    case Role::row: return rowOf(at);
    case Role::top: return topOf(at);
    case Role::rowHeight: return heightOf(at);
    default: break;
    }
    return {};
}

QHash<int, QByteArray> day::BookEntriesModel::roleNames() const {
    return {{Role::row, "row"}, {Role::top, "rowTop"}, {Role::rowHeight, "rowHeight"}};
}

} // namespace brx
