/*
 * Filters and sorts the history log, tracks which entry is current, and opens entries or brings
 * them back. The free functions hold the rules and HistoryListModel applies them to its rows: a
 * changed log or query goes through refilter, while keys and clicks go through select, and both
 * end by handing the current entry to the entry page's model. The current row is not stored but
 * worked out from the rows and the selected id each time, so the rows must be up to date before it
 * is read.
 */
#include "windows/SimpleHistory.h"
#include "windows/HistoryEntry.h"

#include "data/Focus.h"
#include "data/HistoryUndo.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/SendReport.h"
#include "ui/RowKeys.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

using Kind = Activity::Kind;

QString simpleWho(const Activity& entry) {
    if (trimmedText(entry.counterpart).isEmpty())
        return QStringLiteral("You");
    if (entry.namesPerson())
        return firstName(entry.counterpart, QString());
    return entry.counterpart;
}

void openHistoryEntry(AppModel& model, const Activity& entry) {
    // An entry on the list but without a copy of its item also takes the bring-back path, since
    // there is no id to focus.
    if (!(data::isOnList(model, entry) && entry.card)) {
        if (!data::canBringBack(model, entry))
            return;
        data::bringBack(model, entry);
        if (!entry.card)
            return;
    }
    // The entry is still read after History closes, so the caller must pass one that outlives the
    // list's rows.
    listState(model).setHistoryOpen(false);
    listState(model).setPersonOpen(std::nullopt);
    list::focusLoop(model, entry.card->id);
}

bool isSendEntry(const Activity& entry) {
    return entry.kind == Kind::replied || entry.kind == Kind::nudged || entry.kind == Kind::recapped ||
           entry.kind == Kind::sent;
}

HistoryEntryActions historyEntryActions(const AppModel& model, const Activity& entry) {
    HistoryEntryActions a;
    // The same tests in the same order as in openHistoryEntry, so the button's word matches what
    // opening does. Change both together.
    if (data::isOnList(model, entry) && entry.card)
        a.primary = QStringLiteral("Open");
    else if (data::canBringBack(model, entry))
        a.primary = QStringLiteral("Bring back");
    if (data::canOpenOriginal(model, entry))
        a.original = entry.slack ? QStringLiteral("Open in Slack") : QStringLiteral("Open in Gmail");
    if (isSendEntry(entry) && entry.text)
        a.copyText = *entry.text;
    if (entry.card) {
        if (std::optional<Person> person = entry.card->person()) {
            // The title is built before the person is moved from on the next line.
            a.personItem = QStringLiteral("Everything with ") + firstName(person->name, person->email.value_or(QString()));
            a.person = std::move(person);
        }
    }
    a.removeRule = data::canRemoveRule(entry);
    return a;
}

std::vector<Activity> simpleHistoryEntries(const std::vector<Activity>& activity, const QString& query) {
    TextList words;
    for (const QString& word : whiteSpaceWords(lowercased(query)))
        words.push_back(word);
    std::vector<Activity> kept;
    for (const Activity& entry : activity)
        if (words.empty() || entry.matches(words))
            kept.push_back(entry);
    // The comparison has to be strict: with >= two entries of the same moment would each come
    // before the other, which the sort does not allow.
    std::stable_sort(kept.begin(), kept.end(), [](const Activity& a, const Activity& b) { return a.at > b.at; });
    return kept;
}

// A selected id that is no longer listed is treated like no selection and gives row 0.
int currentHistoryRow(const std::vector<Activity>& listed, const std::optional<QString>& selectedId) {
    if (listed.empty())
        return -1;
    if (selectedId)
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i].id == *selectedId)
                return int(i);
    return 0;
}

std::optional<QString> historyStep(const std::vector<Activity>& listed, const std::optional<QString>& selectedId,
                                   int step) {
    if (listed.empty())
        return std::nullopt;
    const int i = currentHistoryRow(listed, selectedId);
    // The empty list has to be ruled out first, as clamp needs an upper bound not below 0. With
    // three rows, +1 from row 2 gives 3 and is held at 2. With no selection the step starts from
    // row 0, so the first step down lands on row 1.
    const int j = std::clamp(i + step, 0, int(listed.size()) - 1);
    return listed[std::size_t(j)].id;
}

// The first row may look current without having been selected, so Return opens only a selected
// entry. Without one, the first press selects the top row and the second opens it.
std::optional<HistoryReturnPress> historyReturnPress(const std::vector<Activity>& listed,
                                                     const std::optional<QString>& selectedId) {
    if (selectedId)
        for (const Activity& entry : listed)
            if (entry.id == *selectedId)
                return HistoryOpen{entry};
    if (!listed.empty())
        return HistoryChoose{listed.front().id};
    return std::nullopt;
}

HistoryListModel::HistoryListModel(AppModel& model, QObject* parent)
    : FollowingRows<Activity>(parent), model_(model), entry_(new HistoryEntryModel(model, this)) {
    connect(&listState(model_), &ListState::activityChanged, this, &HistoryListModel::refilter);
    // The ages follow the model's clock.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] {
        // With no rows the last index would be row -1, so nothing is sent.
        if (!rows_.empty())
            emit dataChanged(index(0), index(int(rows_.size()) - 1), {RowRole});
    });
    // Fills the list at once and gives the entry page its first entry; entry_ must exist by then.
    refilter();
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Activity& entry = rows_[std::size_t(index.row())];
    const int current = currentRow();
    switch (role) {
    case SelectedRole: return index.row() == current;
    // Differs from SelectedRole when the first row is current only by default: that row is
    // selected but not chosen.
    case ChosenRole: return index.row() == current && selected_ == entry.id;
    case IdRole: return entry.id;
    case RowRole:
        return historyRowMap(entry, true, coreState(model_).exactNow);
    default: return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{SelectedRole, "selected"}, {ChosenRole, "chosen"}, {IdRole, "entryId"}, {RowRole, "row"}};
}

void HistoryListModel::setQuery(const QString& query) {
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    refilter();
    // The empty page's words follow the query even when the list stays.
    emit listChanged();
}

QString HistoryListModel::emptyText() const {
    if (!rows_.empty())
        return {};
    return trimmedText(query_).isEmpty() ? QStringLiteral("Nothing yet") : QStringLiteral("Nothing found");
}

// The selected id is left alone here. If the query hides its entry, the first row becomes current,
// and the entry is current again once it is listed.
void HistoryListModel::refilter() {
    std::vector<Activity> listed = simpleHistoryEntries(listState(model_).activity(), query_);
    if (listed == rows_)
        return;
    // Rows come and go one by one, so the view keeps its place.
    follow(std::move(listed));
    emit listChanged();
    // Sent after the rows have changed, because listeners and showCurrent read the current row
    // from them.
    emit currentChanged();
    showCurrent();
}

void HistoryListModel::showCurrent() {
    const int row = currentRow();
    entry_->setEntry(row < 0 ? std::nullopt : std::optional(rows_[std::size_t(row)]));
}

void HistoryListModel::select(std::optional<QString> id) {
    if (id == selected_)
        return;
    // Read before selected_ changes, as the row is derived from it. Going from no selection to the
    // third row gives 0 and 2, and both are redrawn. Selecting the first row gives 0 twice, yet it
    // still needs redrawing because its chosen state changes.
    const int before = currentRow();
    selected_ = std::move(id);
    const int after = currentRow();
    for (int row : {before, after})
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SelectedRole, ChosenRole});
    emit currentChanged();
    showCurrent();
    if (selected_)
        emit selectionMoved(after);
}

// At either end the step gives the id already held, so the key still counts as handled; only an
// empty list answers false.
bool HistoryListModel::step(int step) {
    const std::optional<QString> next = historyStep(rows_, selected_, step);
    if (!next)
        return false;
    select(next);
    return true;
}

bool HistoryListModel::returnPress() {
    const std::optional<HistoryReturnPress> press = historyReturnPress(rows_, selected_);
    if (!press)
        return false;
    if (const auto* choose = std::get_if<HistoryChoose>(&*press)) {
        select(choose->id);
        return true;
    }
    // Opening may close the page, and this list with it: act on a copy.
    const Activity entry = std::get<HistoryOpen>(*press).entry;
    openHistoryEntry(model_, entry);
    return true;
}

void HistoryListModel::choose(int row) {
    // The row number comes from the view, so one outside the list is ignored.
    if (row < 0 || row >= int(rows_.size()))
        return;
    select(rows_[std::size_t(row)].id);
    emit focusListAsked();
}

void HistoryListModel::toggleSearch() {
    if (searching_) {
        // Leaving the search also clears the query, so the full list returns.
        endSearch();
        return;
    }
    searching_ = true;
    emit searchingChanged();
    emit focusFieldAsked();
}

void HistoryListModel::endSearch() {
    // Clearing the query refills the list before the list column is asked to take the keys. Called
    // while no search is open, this still clears the query and asks for the focus.
    setQuery(QString());
    if (searching_) {
        searching_ = false;
        emit searchingChanged();
    }
    emit focusListAsked();
}

void HistoryListModel::close() {
    listState(model_).setHistoryOpen(false);
}

bool HistoryListModel::key(int key, int modifiers, const QString& text, bool repeat) {
    switch (rowkeys::stepOf({key, text, modifiers, repeat})) {
    case rowkeys::Step::down: return step(+1);
    case rowkeys::Step::up: return step(-1);
    case rowkeys::Step::open: return returnPress();
    case rowkeys::Step::back: close(); return true;
    // This list has no action for the menu step, so it is reported as not handled, like an unknown
    // key.
    case rowkeys::Step::menu:
    case rowkeys::Step::none: break;
    }
    return false;
}

} // namespace brx::windows
