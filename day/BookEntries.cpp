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

day::BookEntriesModel::BookEntriesModel(QObject* parent) : QObject(parent) {}

void day::BookEntriesModel::setEntries(std::vector<Activity> entries, bool showsDay, const Calendar& calendar) {
    entries_ = std::move(entries);
    showsDay_ = showsDay;
    calendar_ = calendar;
    if (expanded_ && std::none_of(entries_.begin(), entries_.end(),
                                  [&](const Activity& entry) { return entry.id == *expanded_; }))
        expanded_.reset();
    emit changed();
}

QVariantMap day::bookEntryRow(const Activity& entry, bool expanded, bool showsDay, const Calendar& calendar) {
    QStringList detail;
    if (expanded)
        for (const QString& part : {entry.title, entry.text.value_or(QString()), entry.place.value_or(QString())})
            if (!part.isEmpty())
                detail.push_back(part);
    return QVariantMap{{QStringLiteral("id"), entry.id},
                       {QStringLiteral("line"), entry.sentence()},
                       {QStringLiteral("moment"), entryMoment(entry.at, showsDay, calendar)},
                       {QStringLiteral("expanded"), expanded},
                       {QStringLiteral("detail"), detail.join(u'\n')}};
}

QVariantList day::BookEntriesModel::rows() const {
    QVariantList rows;
    for (const Activity& entry : entries_)
        rows.push_back(bookEntryRow(entry, expanded_ == entry.id, showsDay_, calendar_));
    return rows;
}

QVariantMap day::BookEntriesModel::layout() {
    return {
        {QStringLiteral("rowSpacing"), 2},
        // The rows reach this far into the margin on each side.
        {QStringLiteral("outset"), 8},
        {QStringLiteral("padY"), 4},
        {QStringLiteral("gap"), 8},
        {QStringLiteral("lineSize"), 13},
        {QStringLiteral("momentSize"), 11},
        {QStringLiteral("radius"), 6},
    };
}

void day::BookEntriesModel::toggle(const QString& id) {
    expanded_ = toggledEntry(expanded_, id);
    emit changed();
}

} // namespace brx
