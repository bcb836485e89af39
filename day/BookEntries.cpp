#include "day/BookEntries.h"

#include "foundation/ZonedDateText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace brx {

std::optional<QString> day::toggledEntry(const std::optional<QString>& expanded, const QString& pressed) {
    if (expanded == pressed)
        return std::nullopt;
    return pressed;
}

QString day::entryMoment(Timestamp at, bool showsDay, const Calendar& calendar) {
    const QLocale locale;
    if (!showsDay)
        return timeOfDayText(at, locale, calendar.timeZone);
    return zonedSkeletonText(at, QStringLiteral("MMMdjmm"), locale, calendar.timeZone);
}

// How far beyond the view's sight rows are made, above and below, so that a
// short scroll finds its rows made.
constexpr qreal kBeyondSight = 120;
constexpr qreal kRowSpacing = 2;

day::BookEntriesModel::BookEntriesModel(QObject* parent) : QAbstractListModel(parent) {}

void day::BookEntriesModel::setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar) {
    const bool sameRows = showsDay == showsDay_ && entries.size() == entries_.size() &&
                          std::equal(entries.begin(), entries.end(), entries_.begin(),
                                     [](const Activity& a, const Activity& b) { return a.id == b.id; });
    if (!sameRows)
        beginResetModel();
    entries_ = std::move(entries);
    showsDay_ = showsDay;
    calendar_ = calendar;
    findExpanded();
    if (expandedAt_ < 0)
        expanded_.reset();
    if (!sameRows) {
        // The part in sight is placed again below, from none.
        first_ = end_ = 0;
        endResetModel();
    }
    placeSight();
    emit changed();
}

QVariantMap day::entryRow(const Activity& entry, bool expanded, bool highlighted, bool showsDay,
                          const Calendar& calendar) {
    QStringList detail;
    if (expanded)
        for (const QString& part : {entry.title, entry.text.value_or(QString()), entry.place.value_or(QString())})
            if (!part.isEmpty())
                detail.push_back(part);
    return QVariantMap{{QStringLiteral("id"), entry.id},
                       {QStringLiteral("line"), entry.sentence()},
                       {QStringLiteral("moment"), entryMoment(entry.at, showsDay, calendar)},
                       {QStringLiteral("expanded"), expanded},
                       {QStringLiteral("highlighted"), highlighted},
                       {QStringLiteral("detail"), detail.join(u'\n')}};
}

QVariantList day::BookEntriesModel::rows() const {
    QVariantList rows;
    rows.reserve(qsizetype(entries_.size()));
    for (const Activity& entry : entries_)
        rows.push_back(entryRow(entry, expanded_ == entry.id, false, showsDay_, calendar_));
    return rows;
}

QString day::BookEntriesModel::expandedDetail() const {
    if (expandedAt_ < 0)
        return {};
    return entryRow(entries_[size_t(expandedAt_)], true, false, showsDay_, calendar_).value(QStringLiteral("detail")).toString();
}

QVariantMap day::BookEntriesModel::layout() {
    return {
        {QStringLiteral("rowSpacing"), kRowSpacing},
        // The rows reach this far into the margin on each side.
        {QStringLiteral("outset"), 8},
        {QStringLiteral("padY"), 4},
        {QStringLiteral("gap"), 8},
        {QStringLiteral("lineSize"), 13},
        {QStringLiteral("momentSize"), 11},
        {QStringLiteral("radius"), 6},
    };
}

void day::BookEntriesModel::setExpanded(const std::optional<QString>& id) {
    if (expanded_ == id)
        return;
    expanded_ = id;
    findExpanded();
    placeSight();
    emit changed();
}

void day::BookEntriesModel::toggle(const QString& id) {
    expanded_ = toggledEntry(expanded_, id);
    findExpanded();
    placeSight();
    emit changed();
    emit toggled();
}

void day::BookEntriesModel::findExpanded() {
    const auto at = expanded_ ? std::find_if(entries_.begin(), entries_.end(),
                                             [&](const Activity& entry) { return entry.id == *expanded_; })
                              : entries_.end();
    expandedAt_ = at == entries_.end() ? -1 : int(at - entries_.begin());
}

qreal day::BookEntriesModel::topOf(int entry) const {
    return entry * (rowHeight_ + kRowSpacing) + (expandedAt_ >= 0 && entry > expandedAt_ ? detailHeight_ : 0);
}

qreal day::BookEntriesModel::heightOf(int entry) const {
    return rowHeight_ + (entry == expandedAt_ ? detailHeight_ : 0);
}

qreal day::BookEntriesModel::height() const {
    if (entries_.empty())
        return 0;
    const int last = int(entries_.size()) - 1;
    return topOf(last) + heightOf(last);
}

void day::BookEntriesModel::setMeasures(qreal rowHeight, qreal detailHeight) {
    if (rowHeight == rowHeight_ && detailHeight == detailHeight_)
        return;
    rowHeight_ = rowHeight;
    detailHeight_ = detailHeight;
    placeSight();
}

void day::BookEntriesModel::setSight(qreal top, qreal bottom) {
    if (top == sightTop_ && bottom == sightBottom_)
        return;
    sightTop_ = top;
    sightBottom_ = bottom;
    placeSight(false);
}

void day::BookEntriesModel::placeSight(bool rowsChanged) {
    // The entries whose rows reach into the sight and its margin.
    int first = 0;
    int end = 0;
    if (rowHeight_ > 0 && sightBottom_ >= sightTop_ && !entries_.empty()) {
        const qreal top = sightTop_ - kBeyondSight;
        const qreal bottom = sightBottom_ + kBeyondSight;
        int lo = 0;
        int hi = int(entries_.size());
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
        first_ = first;
        end_ = end;
    } else {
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
    if (rowsChanged && end_ > first_)
        emit dataChanged(index(0), index(end_ - first_ - 1), {Role::row, Role::top, Role::rowHeight});
    emit placed();
}

int day::BookEntriesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : end_ - first_; }

QVariant day::BookEntriesModel::data(const QModelIndex& index, int role) const {
    const int at = first_ + index.row();
    if (!index.isValid() || index.row() < 0 || at >= end_)
        return {};
    const Activity& entry = entries_[size_t(at)];
    switch (role) {
    case Role::row: return entryRow(entry, at == expandedAt_, false, showsDay_, calendar_);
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
