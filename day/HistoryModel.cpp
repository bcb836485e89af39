#include "day/HistoryModel.h"

#include "data/HistoryUndo.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace brx {

namespace {

TextList searchWords(const QString& query) {
    TextList words;
    for (const QString& word : lowercased(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        words.push_back(word);
    return words;
}

QVariantList detailsOf(const day::HistoryRowInfo& row) {
    static const char* const kinds[] = {"readingNote", "why", "snippet", "sentText", "command", "answered", "plain"};
    QVariantList out;
    for (const day::HistoryDetail& d : row.details)
        out.push_back(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[int(d.kind)])},
                                  {QStringLiteral("text"), d.text}});
    return out;
}

QVariantList actionsOf(const day::HistoryRowInfo& row) {
    static const char* const ids[] = {"removeRule", "bringBack", "openOriginal", "copy", "openPerson"};
    QVariantList out;
    for (const day::HistoryAction& a : row.actions)
        out.push_back(QVariantMap{{QStringLiteral("action"), QString::fromLatin1(ids[int(a.id)])},
                                  {QStringLiteral("label"), a.label},
                                  {QStringLiteral("tint"), a.tint},
                                  {QStringLiteral("toolTip"), a.toolTip},
                                  {QStringLiteral("secondGroup"), a.secondGroup}});
    return out;
}

} // namespace

QString day::historyDayHeading(Timestamp day, Timestamp now, const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    const qint64 that = calendar.dayNumber(day);
    const qint64 back = today - that;
    if (today == 0 || that == 0 || back == 0)
        return QStringLiteral("Today");
    if (back == 1)
        return QStringLiteral("Yesterday");
    const QLocale locale;
    if (back >= 2 && back <= 6)
        return zonedSkeletonText(day, QStringLiteral("EEEE"), locale, calendar.timeZone);
    return zonedSkeletonText(day, QStringLiteral("EEEMMMd"), locale, calendar.timeZone);
}

day::HistoryModel::HistoryModel(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(&model) {
    connect(&model.list(), &ListState::activityChanged, this, [this] { refilter(true); });
    refilter(true);
}

void day::HistoryModel::setQuery(const QString& query) {
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    if (expanded_) {
        expanded_.reset();
        emit expandedChanged();
    }
    refilter(false);
}

QString day::HistoryModel::emptyText() const {
    if (!shown_.empty())
        return {};
    if (!searchWords(query_).empty())
        return QStringLiteral("Nothing matches “") + trimmedText(query_) + QStringLiteral("”.");
    return QStringLiteral("Nothing yet. What you send, allow or put away, and what Brenvix closes for you, will be "
                          "here.");
}

QVariantMap day::HistoryModel::texts() {
    return {{QStringLiteral("placeholder"), QStringLiteral("Search what you've done")},
            {QStringLiteral("close"), QStringLiteral("Close")},
            {QStringLiteral("closeTip"), QStringLiteral("Close History (esc)")},
            {QStringLiteral("kept"), QStringLiteral("Kept for 90 days")},
            {QStringLiteral("escKey"), QStringLiteral("esc")},
            {QStringLiteral("escText"), QStringLiteral("close")}};
}

void day::HistoryModel::refilter(bool logChanged) {
    std::vector<Activity> fresh;
    if (model_) {
        const TextList words = searchWords(query_);
        const std::vector<Activity>& log = model_->list().activity();
        // The log is kept oldest first; History reads newest first.
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (words.empty() || it->matches(words))
                fresh.push_back(*it);
    }
    if (logChanged) {
        beginResetModel();
        shown_ = std::move(fresh);
        endResetModel();
    } else {
        // Both lists keep the log's order: walk them together, taking out
        // the rows that went and putting in those that came.
        std::size_t at = 0;
        std::size_t next = 0;
        while (at < shown_.size() || next < fresh.size()) {
            if (at < shown_.size() && next < fresh.size() && shown_[at].id == fresh[next].id) {
                ++at;
                ++next;
                continue;
            }
            const bool stays = at < shown_.size() && std::any_of(fresh.begin() + std::ptrdiff_t(next), fresh.end(),
                                                                  [&](const Activity& a) { return a.id == shown_[at].id; });
            if (at < shown_.size() && !stays) {
                beginRemoveRows({}, int(at), int(at));
                shown_.erase(shown_.begin() + std::ptrdiff_t(at));
                endRemoveRows();
            } else {
                beginInsertRows({}, int(at), int(at));
                shown_.insert(shown_.begin() + std::ptrdiff_t(at), fresh[next]);
                endInsertRows();
                ++at;
                ++next;
            }
        }
    }
    emit filtered();
}

const Activity* day::HistoryModel::find(const QString& id) const {
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Activity& a) { return a.id == id; });
    return it == shown_.end() ? nullptr : &*it;
}

void day::HistoryModel::toggle(const QString& id) {
    expanded_ = expanded_ == id ? std::nullopt : std::optional(id);
    emit expandedChanged();
    if (!shown_.empty())
        emit dataChanged(index(0), index(int(shown_.size()) - 1));
}

void day::HistoryModel::bringBack(const QString& id) {
    if (const Activity* entry = find(id); entry && model_) {
        const Activity copy = *entry;
        data::bringBack(*model_, copy);
        if (!shown_.empty())
            emit dataChanged(index(0), index(int(shown_.size()) - 1));
    }
}

bool day::HistoryModel::close() {
    if (model_)
        model_->list().setHistoryOpen(false);
    return true;
}

int day::HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant day::HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(shown_.size()) || !model_)
        return {};
    const Activity& entry = shown_[std::size_t(index.row())];
    const Calendar calendar = Calendar::current();
    if (role == heading)
        return historyDayHeading(entry.at, model_->core().exactNow, calendar);
    if (role == Role::id)
        return entry.id;
    const bool open = expanded_ == entry.id;
    if (role == Role::expanded)
        return open;
    if (role == Role::moment)
        return timeOfDayText(entry.at, QLocale(), calendar.timeZone);
    const HistoryRowInfo row = historyRow(entry, open, historyRowFacts(*model_, entry), calendar);
    switch (Role(role)) {
    case sentence: return row.sentence;
    case detailLine: return row.detailLine.value_or(QString());
    case detailIsCommand: return row.detailIsCommand;
    case statusLine: return row.statusLine;
    case details: return detailsOf(row);
    case actions: return actionsOf(row);
    case toolTip: return row.toolTip;
    default: return {};
    }
}

QHash<int, QByteArray> day::HistoryModel::roleNames() const {
    return {{Role::id, "entryId"},         {heading, "heading"},   {sentence, "sentence"},
            {detailLine, "detailLine"},    {detailIsCommand, "detailIsCommand"},
            {moment, "moment"},            {Role::expanded, "expanded"}, {statusLine, "statusLine"},
            {details, "details"},          {actions, "actions"},   {toolTip, "toolTip"}};
}

} // namespace brx
