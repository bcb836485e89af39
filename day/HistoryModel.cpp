/*
 * Turns the activity log into the rows, headings, actions and menus of History. A log change or a
 * new query goes through refilter, which works out the entries to show and signals the difference
 * to the view. Changes elsewhere (the list, preferences, secrets, the clock) leave the rows in
 * place and only emit dataChanged, after which data() computes the row again from the model's
 * current facts. Actions arrive at act by name, and actOnHistoryEntry checks them against what the
 * row offers at that moment before it runs one.
 */
#include "day/HistoryModel.h"

#include "data/Focus.h"
#include "data/HistoryUndo.h"
#include "day/HistoryRule.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "platform/Clipboard.h"
#include "sending/OpenInSource.h"

#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The query is lowercased here and the words are later looked for with a case-sensitive contains,
// so matching relies on searchText() being lowercase too.
TextList searchWords(const QString& query) {
    TextList words;
    for (const QString& word : whiteSpaceWords(lowercased(query)))
        words.push_back(word);
    return words;
}

QVariantList detailsOf(const day::HistoryRowInfo& row) {
    // Indexed by the numeric value of d.kind, so the order must follow that enum: value 2 is sent
    // as "snippet". A new kind needs its name at the same position, or the index reads a wrong
    // name or runs past the end.
    static const char* const kinds[] = {"readingNote", "why", "snippet", "sentText", "command", "answered", "plain"};
    QVariantList out;
    for (const day::HistoryDetail& d : row.details)
        out.push_back(QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kinds[int(d.kind)])},
                                  {QStringLiteral("text"), d.text}});
    return out;
}

QVariantMap iconOf(const day::HistoryIcon& icon) {
    return {{QStringLiteral("name"), icon.name},
            {QStringLiteral("symbol"), icon.symbol},
            {QStringLiteral("badge"), icon.badge},
            {QStringLiteral("logo"), icon.logo},
            {QStringLiteral("logoInk"), icon.logoInk}};
}

// Used both ways: actionsOf turns an action id into its name by position, and actionNamed turns
// the position back into an id. The order must therefore follow HistoryAction::Id, and the names
// passed to act by the menu must be spelled as here.
const char* const kActionNames[] = {"removeRule", "bringBack", "openOriginal", "copy", "openPerson"};

QVariantList actionsOf(const day::HistoryRowInfo& row, bool copied) {
    QVariantList out;
    for (const day::HistoryAction& a : row.actions) {
        const bool isCopy = a.id == day::HistoryAction::Id::copy;
        // Only the label changes after a copy. The action name stays "copy", so the text can be
        // copied again.
        out.push_back(QVariantMap{{QStringLiteral("action"), QString::fromLatin1(kActionNames[int(a.id)])},
                                  {QStringLiteral("label"), isCopy && copied ? QStringLiteral("Copied") : a.label},
                                  {QStringLiteral("tint"), a.tint},
                                  {QStringLiteral("toolTip"), a.toolTip},
                                  {QStringLiteral("secondGroup"), a.secondGroup}});
    }
    return out;
}

std::optional<day::HistoryAction::Id> actionNamed(const QString& name) {
    for (int i = 0; i < int(std::size(kActionNames)); ++i)
        if (name == QLatin1String(kActionNames[i]))
            return day::HistoryAction::Id(i);
    return std::nullopt;
}

} // namespace

QString day::historyDayHeading(Timestamp day, Timestamp now, const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    const qint64 that = calendar.dayNumber(day);
    // Counts calendar days, not spans of 24 hours: an entry from 23:50 seen at 00:10 gives 1 and
    // reads "Yesterday".
    const qint64 back = today - that;
    // A day number of 0 is taken as one that could not be worked out, so it must not enter the
    // comparisons below.
    if (today == 0 || that == 0 || back == 0)
        return QStringLiteral("Today");
    if (back == 1)
        return QStringLiteral("Yesterday");
    const QLocale locale;
    if (back >= 2 && back <= 6)
        return zonedSkeletonText(day, QStringLiteral("EEEE"), locale, calendar.timeZone);
    // Reached from 7 days back, where a bare weekday would be the same as today's, and also for an
    // entry dated after today, whose count is negative.
    return zonedSkeletonText(day, QStringLiteral("EEEMMMd"), locale, calendar.timeZone);
}

QVariantMap day::historyRowRoles(const Activity& entry, const HistoryRowInfo& row, bool expanded, bool highlighted,
                                 const QString& moment, bool copied) {
    return {{QStringLiteral("entryId"), entry.id},
            {QStringLiteral("index"), 0},
            {QStringLiteral("heading"), QString()},
            {QStringLiteral("firstOfDay"), false},
            {QStringLiteral("sentence"), row.sentence},
            {QStringLiteral("detailLine"), row.detailLine.value_or(QString())},
            {QStringLiteral("detailIsCommand"), row.detailIsCommand},
            {QStringLiteral("moment"), moment},
            {QStringLiteral("expanded"), expanded},
            {QStringLiteral("highlighted"), highlighted},
            {QStringLiteral("statusLine"), row.statusLine},
            {QStringLiteral("details"), detailsOf(row)},
            {QStringLiteral("actions"), actionsOf(row, copied)},
            {QStringLiteral("toolTip"), row.toolTip},
            {QStringLiteral("icon"), iconOf(row.icon)},
            {QStringLiteral("accessibilityHint"), row.accessibilityHint}};
}

bool day::actOnHistoryEntry(AppModel& model, const Activity& entry, bool expanded, const QString& action,
                            const std::function<void(const Person&)>& openPerson) {
    const std::optional<HistoryAction::Id> which = actionNamed(action);
    if (!which)
        return false;
    // The row is worked out again from the model as it is now, so an action that was offered when
    // the view was drawn but no longer applies is refused.
    const HistoryRowInfo row = historyRow(entry, expanded, historyRowFacts(model, entry));
    if (std::none_of(row.actions.begin(), row.actions.end(), [&](const HistoryAction& a) { return a.id == *which; }))
        return false;
    switch (*which) {
    case HistoryAction::Id::bringBack: data::bringBack(model, entry); return false;
    case HistoryAction::Id::openOriginal:
        // An entry without a gmail part passes no thread and no account; the gmail pointer is read
        // only after it has been tested.
        sending::openOriginal(model, entry.slack, entry.gmail ? std::optional(entry.gmail->threadId) : std::nullopt,
                              entry.gmail ? entry.gmail->account : std::nullopt);
        return false;
    case HistoryAction::Id::copy: copyTextToClipboard(entry.text.value_or(QString())); return true;
    case HistoryAction::Id::openPerson:
        // The handler, the card and the card's person can each be missing, and without any one of
        // them nothing is opened.
        if (openPerson && entry.card)
            if (const std::optional<Person> person = entry.card->person())
                openPerson(*person);
        return false;
    case HistoryAction::Id::removeRule: removeAllowedRule(model, entry); return false;
    }
    return false;
}

QObject* day::historyEntryMenu(AppModel& model, const Activity& entry, bool expanded, std::function<void()> toggle,
                               std::function<void(const QString& action)> act, QObject* parent) {
    const HistoryRowFacts facts = historyRowFacts(model, entry);
    // The item's own menu needs a card, the fact that it is on the list, and a loop that findLoop
    // really returns. If one of these fails, listed is null and the row's menu is built below.
    if (const Loop* listed = entry.card && facts.onList ? findLoop(model, entry.card->id) : nullptr) {
        // The id is copied because the choice comes after this function has returned, when the
        // pointer into the model's loops may no longer hold.
        const QString loopID = listed->id;
        return new ItemContextMenu(
            model, *listed,
            [owner = ModelPointer(&model), loopID] {
                // The menu can outlast the model, so the guarded pointer is tested when the choice
                // is made.
                if (owner) list::focusLoop(*owner, loopID);
            },
            parent);
    }
    const std::vector<RowMenuEntry> entries = historyMenuEntries(historyRow(entry, expanded, facts), expanded);
    // The copy text is taken now and kept by the menu, so the entry need not exist any more when a
    // choice arrives.
    return new HistoryRowMenu(menuEntriesForView(entries), [toggle = std::move(toggle), act = std::move(act),
                                                            copyText = historyMenuCopyText(entry)](int action) {
        using M = HistoryMenuActions;
        switch (action) {
        case M::toggle: toggle(); break;
        case M::bringBack: act(QStringLiteral("bringBack")); break;
        case M::openOriginal: act(QStringLiteral("openOriginal")); break;
        case M::openPerson: act(QStringLiteral("openPerson")); break;
        // Copy does not go through act: it uses the text kept above and does not mark the row as
        // copied.
        case M::copy: copyTextToClipboard(copyText); break;
        default: break;
        }
    }, parent);
}

day::HistoryModel::HistoryModel(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(&model) {
    connect(&listState(model), &ListState::activityChanged, this, [this] { refilter(true); });
    // What a row offers and says of its item follows the list (an item
    // brought back, or closed again by an undo), a snooze that ends, the
    // stored Slack token and the look, none of which changes the log.
    const auto offersChanged = [this] {
        // With no rows the last index would be index(-1), which is not valid, so every emission
        // over the whole list is guarded like this.
        if (!shown_.empty())
            emit dataChanged(index(0), index(int(shown_.size()) - 1), {statusLine, actions, icon});
    };
    connect(&coreState(model), &CoreState::loopsChanged, this, offersChanged);
    connect(&coreState(model), &CoreState::prefsChanged, this, offersChanged);
    connect(&sourcesState(model), &SourcesState::secretsChanged, this, offersChanged);
    // After midnight "Today" reads "Yesterday": the headings follow the day.
    today_ = Calendar::current().dayNumber(coreState(model).exactNow);
    // Where the first check for ended snoozes starts from; each later check starts where the one
    // before it stopped.
    snoozesSeen_ = coreState(model).exactNow;
    connect(&coreState(model), &CoreState::nowMinuteChanged, this, [this, offersChanged] {
        if (!model_)
            return;
        // A snooze that ended since the last look puts its item back on the
        // list: its row says so.
        const Timestamp now = coreState(*model_).exactNow;
        const std::vector<Loop>& loops = coreState(*model_).loops();
        // Looks for an end after the last look and up to now. With a last look at 10:00 and a tick
        // at 10:01, a snooze until 10:01 counts; at the next tick it does not, since 10:01 is no
        // longer later than the last look.
        const bool snoozeEnded = std::any_of(loops.begin(), loops.end(), [&](const Loop& l) {
            return l.snoozedUntil && *l.snoozedUntil > snoozesSeen_ && *l.snoozedUntil <= now;
        });
        // Moved on at each tick, whether or not a snooze ended, so that the same end is not
        // announced twice.
        snoozesSeen_ = now;
        if (snoozeEnded)
            offersChanged();
        const qint64 today = Calendar::current().dayNumber(coreState(*model_).exactNow);
        if (today == today_)
            return;
        today_ = today;
        // Only the heading role is sent: firstOfDay compares entries with each other, so passing
        // midnight does not change it.
        if (!shown_.empty())
            emit dataChanged(index(0), index(int(shown_.size()) - 1), {heading});
    });
    // The first fill, with shown_ still empty: up to 64 entries are inserted one by one, more than
    // that arrive as a reset.
    refilter(true);
}

void day::HistoryModel::setQuery(const QString& query) {
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    // With no entry open there is nothing to close, so expansionMoves stays as it is and filtering
    // is enough.
    if (!expanded_) {
        refilter(false);
        return;
    }
    // The order matters. The view has to see the flag as false before expandedChanged tells it to
    // close the entry, and the flag stays false while refilter adds and removes rows; only then is
    // it put back.
    expansionMoves_ = false;
    emit expansionMovesChanged();
    expanded_.reset();
    emit expandedChanged();
    // False keeps the cached search texts, since a new query does not alter the log they were made
    // from.
    refilter(false);
    expansionMoves_ = true;
    emit expansionMovesChanged();
}

QString day::HistoryModel::emptyText() const {
    if (!shown_.empty())
        return {};
    // Asks for words rather than for a non-empty query, the same test refilter uses, so a query
    // that yields no words counts as no search. The message shows the query as typed, apart from
    // the trimming.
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

QVariantMap day::HistoryModel::layout() {
    // detailIndent equals iconSize plus rowSpacingX (24 + 10 = 34). It is a number of its own, so
    // it does not follow when one of those two is changed.
    return {{QStringLiteral("outerPad"), 12},       {QStringLiteral("headerPadX"), 12},
            {QStringLiteral("headerPadY"), 9},      {QStringLiteral("headerRadius"), 10},
            {QStringLiteral("headerSpacing"), 8},   {QStringLiteral("clockSize"), 14},
            {QStringLiteral("fieldSize"), 14},      {QStringLiteral("listPad"), 8},
            {QStringLiteral("rowSpacing"), 2},      {QStringLiteral("windowWidth"), 600},
            {QStringLiteral("headingGap"), 8},      {QStringLiteral("headingPad"), 4},
            {QStringLiteral("emptyPadY"), 24},      {QStringLiteral("emptyPadX"), 16},
            {QStringLiteral("footerPadX"), 12},     {QStringLiteral("footerPadY"), 7},
            {QStringLiteral("footerSpacing"), 12},  {QStringLiteral("dividerOpacity"), 0.6},
            {QStringLiteral("rowPadX"), 8},        {QStringLiteral("rowPadY"), 7},
            {QStringLiteral("rowRadius"), 8},       {QStringLiteral("rowSpacingX"), 10},
            {QStringLiteral("iconSize"), 24},       {QStringLiteral("badgeSize"), 13},
            {QStringLiteral("badgeGlyph"), 7.5},    {QStringLiteral("badgeShift"), 3},
            {QStringLiteral("sentenceSize"), 13},   {QStringLiteral("commandSize"), 11.5},
            {QStringLiteral("detailIndent"), 34},   {QStringLiteral("detailSpacing"), 8},
            {QStringLiteral("quotePadX"), 11},      {QStringLiteral("quotePadY"), 9},
            {QStringLiteral("quoteRadius"), 10},    {QStringLiteral("quoteCommandSize"), 12},
            {QStringLiteral("snippetLines"), 8},    {QStringLiteral("actionSpacing"), 8},
            {QStringLiteral("actionShift"), 9},     {QStringLiteral("minGap"), 8}};
}

double day::HistoryModel::listHeight(double contentHeight, bool inWindow) {
    if (inWindow)
        return -1;
    // Content 300 tall gives 300, content 900 tall gives 440.
    return std::min(contentHeight, 440.0);
}

void day::HistoryModel::refilter(bool logChanged) {
    // The search texts are worked out once per entry and log: each sentence
    // is formatted (times of day among them) only when the log changes.
    if (logChanged)
        searchTexts_.clear();
    std::vector<Activity> fresh;
    if (model_) {
        const TextList words = searchWords(query_);
        const std::vector<Activity>& log = listState(*model_).activity();
        // The log is kept oldest first; History reads newest first.
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            // Without search words each entry passes and no search text is made, so the cache
            // fills only once a search is typed.
            if (!words.empty()) {
                auto text = searchTexts_.constFind(it->id);
                if (text == searchTexts_.cend())
                    text = searchTexts_.insert(it->id, it->searchText());
                // Each word has to occur somewhere in the text, in any order and also inside a
                // longer word: "ann rep" finds an entry with "report for anna".
                if (!std::all_of(words.begin(), words.end(), [&](const QString& w) { return text->contains(w); }))
                    continue;
            }
            fresh.push_back(*it);
        }
    }
    // The ids of the new list, as a set, so that counting and walking need no search through fresh
    // for each row. Both rely on ids being unique in the log.
    QSet<QString> freshIDs;
    freshIDs.reserve(qsizetype(fresh.size()));
    for (const Activity& a : fresh)
        freshIDs.insert(a.id);
    // Rows that go or come one by one keep the view where it is; a search
    // that changes most of the list starts it afresh, which is far quicker
    // than hundreds of single moves.
    const auto stays = std::count_if(shown_.begin(), shown_.end(),
                                     [&](const Activity& a) { return freshIDs.contains(a.id); });
    // Rows to take out plus rows to put in. With 100 shown, 90 fresh and 80 in both, that is 20 +
    // 10 = 30 single moves; with 200 shown and 20 of them left, it is 180 and the model is reset.
    const auto moves = (qsizetype(shown_.size()) - stays) + (qsizetype(fresh.size()) - stays);
    constexpr qsizetype kMostSingleMoves = 64;
    if (moves > kMostSingleMoves) {
        beginResetModel();
        shown_ = std::move(fresh);
        endResetModel();
        // A reset makes the view read all rows again, so no dataChanged is needed, but emptyText
        // still hangs on this signal.
        emit filtered();
        return;
    }
    // Both lists keep the log's order: walk them together, taking out the
    // rows that went and putting in those that came.
    std::size_t at = 0;
    std::size_t next = 0;
    // For shown a, b, c and fresh x, a, c: x is inserted, a is kept, b is removed and c is kept.
    // At each step the rows before at are already equal to the fresh ones before next.
    while (at < shown_.size() || next < fresh.size()) {
        if (at < shown_.size() && next < fresh.size() && shown_[at].id == fresh[next].id) {
            ++at;
            ++next;
            continue;
        }
        // Removal is tested first. What then reaches the else branch is either past the end of
        // shown_ or a row that comes later in fresh, so fresh[next] exists and belongs in front of
        // it.
        if (at < shown_.size() && !freshIDs.contains(shown_[at].id)) {
            beginRemoveRows({}, int(at), int(at));
            shown_.erase(shown_.begin() + std::ptrdiff_t(at));
            endRemoveRows();
        } else {
            beginInsertRows({}, int(at), int(at));
            // Copied, not moved, because after a log change the whole of fresh replaces shown_
            // below. By then both hold the same ids in the same order, so that swap needs no row
            // signals.
            shown_.insert(shown_.begin() + std::ptrdiff_t(at), fresh[next]);
            endInsertRows();
            ++at;
            ++next;
        }
    }
    // An entry changed in place (a rule taken back, a copy forgotten) and
    // the headings of the days around a change are drawn again.
    if (logChanged)
        shown_ = std::move(fresh);
    if (!shown_.empty())
        emit dataChanged(index(0), index(int(shown_.size()) - 1));
    emit filtered();
}

const Activity* day::HistoryModel::find(const QString& id) const {
    // The pointer leads into shown_ and holds only until that vector next changes, which is why
    // bringBack and act copy the entry before they touch the model.
    const auto it = std::find_if(shown_.begin(), shown_.end(), [&](const Activity& a) { return a.id == id; });
    return it == shown_.end() ? nullptr : &*it;
}

void day::HistoryModel::toggle(const QString& id) {
    // One entry at most is open: toggling the open one closes it, and toggling another moves the
    // opening there. The row that closes changes as well as the one that opens, so the whole list
    // is announced.
    expanded_ = expanded_ == id ? std::nullopt : std::optional(id);
    emit expandedChanged();
    if (!shown_.empty())
        emit dataChanged(index(0), index(int(shown_.size()) - 1));
}

void day::HistoryModel::bringBack(const QString& id) {
    if (const Activity* entry = find(id); entry && model_) {
        // The call can change the log, and the refilter that follows would replace the vector
        // entry points into.
        const Activity copy = *entry;
        data::bringBack(*model_, copy);
        // Tested after the call, since the list may have been refilled in the meantime.
        if (!shown_.empty())
            emit dataChanged(index(0), index(int(shown_.size()) - 1));
    }
}

void day::HistoryModel::act(const QString& id, const QString& action) {
    const Activity* entry = find(id);
    if (!entry || !model_)
        return;
    const Activity copy = *entry;
    // The open state goes along because the row's actions are worked out from it, so the check is
    // made against the row as the user sees it.
    const bool copiedNow = actOnHistoryEntry(*model_, copy, expanded_ == id, action, openPerson_);
    if (action == QLatin1String("bringBack")) {
        // What can still be done on every row changes with the list.
        if (!shown_.empty())
            emit dataChanged(index(0), index(int(shown_.size()) - 1));
        return;
    }
    if (!copiedNow)
        return;
    // Kept by id rather than by row, so the mark survives rows moving or being filtered out and
    // coming back.
    copied_.insert(id);
    // The row is looked up again after the action instead of using an earlier position; if it is
    // no longer shown, nothing is emitted.
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (shown_[i].id == id)
            emit dataChanged(index(int(i)), index(int(i)), {actions});
}

QObject* day::HistoryModel::menuFor(const QString& id) {
    const Activity* entry = find(id);
    if (!entry || !model_)
        return nullptr;
    // The menu keeps the id, not the entry: when an action is chosen, act looks the row up again
    // and does nothing if it has gone.
    return historyRowMenu(*this, menu_, *model_, *entry, expanded_ == id, id);
}

bool day::HistoryModel::close() {
    if (model_) listState(*model_).setHistoryOpen(false);
    return true;
}

int day::HistoryModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which would be one of the rows, has no children.
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant day::HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(shown_.size()) || !model_)
        return {};
    const Activity& entry = shown_[std::size_t(index.row())];
    const Calendar calendar = Calendar::current();
    // The roles up to firstOfDay need only the entry, its neighbour or the clock. They are
    // answered before historyRow, which has to gather the facts and build the whole row.
    if (role == heading) return historyDayHeading(entry.at, coreState(*model_).exactNow, calendar);
    if (role == Role::id)
        return entry.id;
    const bool open = expanded_ == entry.id;
    if (role == Role::expanded)
        return open;
    if (role == Role::moment)
        return timeOfDayText(entry.at, QLocale(), calendar.timeZone);
    // Compared with the row above, which is the newer entry: rows dated the 12th, 12th and 11th
    // give true, false, true.
    if (role == firstOfDay)
        return index.row() == 0 ||
               calendar.dayNumber(shown_[std::size_t(index.row()) - 1].at) != calendar.dayNumber(entry.at);
    // Built anew for each role asked for and not stored, so after a dataChanged the view gets the
    // current state without anything to clear.
    const HistoryRowInfo row = historyRow(entry, open, historyRowFacts(*model_, entry), calendar);
    switch (Role(role)) {
    case sentence: return row.sentence;
    case detailLine: return row.detailLine.value_or(QString());
    case detailIsCommand: return row.detailIsCommand;
    case statusLine: return row.statusLine;
    case details: return detailsOf(row);
    case actions: return actionsOf(row, copied_.contains(entry.id));
    case toolTip: return row.toolTip;
    case accessibilityHint: return row.accessibilityHint;
    case icon:
        return iconOf(row.icon);
    default: return {};
    }
}

QHash<int, QByteArray> day::HistoryModel::roleNames() const {
    // The id role is published as "entryId" because id has a meaning of its own in QML. The names
    // agree with the keys of historyRowRoles, of which only index and highlighted have no role
    // here; a renamed role has to be changed in both.
    return {{Role::id, "entryId"},         {heading, "heading"},   {sentence, "sentence"},
            {detailLine, "detailLine"},    {detailIsCommand, "detailIsCommand"},
            {moment, "moment"},            {Role::expanded, "expanded"}, {statusLine, "statusLine"},
            {details, "details"},          {actions, "actions"},   {toolTip, "toolTip"},
            {icon, "icon"},                {accessibilityHint, "accessibilityHint"}, {firstOfDay, "firstOfDay"}};
}

} // namespace brx
