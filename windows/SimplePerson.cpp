/*
 * Turns one person's or company's ledger into a single list of picks, and keeps the rows and the
 * detail pane in step with it. A model signal or a new pick leads to refresh, which rebuilds the
 * lists, the pick order, the shown pick and the rows, then hands the shown item or entry to the
 * pane's models. Keys and clicks only choose a pick and go through that same rebuild. The user's
 * pick is stored apart from the shown one, because its row can leave the list while the page is
 * open. The free functions hold the ordering and stepping rules and touch no page state.
 */
#include "windows/SimplePerson.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PersonStanding.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/SendReport.h"
#include "panel/SimpleRow.h"
#include "people/OpenPerson.h"
#include "people/PersonLedger.h"
#include "state/Preferences.h"
#include "ui/RowKeys.h"
#include "windows/HistoryEntry.h"
#include "windows/SimpleItemCard.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The prefix keeps an item and an entry with the same id apart: id 7 gives "item:7" or "entry:7".
QString keyOf(const PersonPick& pick) {
    return (pick.kind == PersonPick::Kind::item ? QStringLiteral("item:") : QStringLiteral("entry:")) + pick.id;
}

} // namespace

// One set of seen ids serves both lists, so a loop that is both owed and waited on stays in the
// open list only. With owe {a, b}, snoozed {b} and waitingOn {a, c}, open is a, b and waiting is
// c.
PersonItemLists personItemLists(const people::PersonLedger& ledger) {
    PersonItemLists lists;
    QSet<QString> seen;
    for (const std::vector<Loop>* part : {&ledger.owe, &ledger.promised, &ledger.toRaise, &ledger.snoozed})
        for (const Loop& l : *part)
            if (!seen.contains(l.id)) {
                seen.insert(l.id);
                lists.open.push_back(l);
            }
    for (const Loop& l : ledger.waitingOn)
        if (!seen.contains(l.id)) {
            seen.insert(l.id);
            lists.waiting.push_back(l);
        }
    return lists;
}

std::vector<PersonPick> personPickOrder(const PersonItemLists& lists, const std::vector<Activity>& recent) {
    std::vector<PersonPick> order;
    for (const std::vector<Loop>* part : {&lists.open, &lists.waiting})
        for (const Loop& l : *part)
            order.push_back({PersonPick::Kind::item, l.id});
    for (const Activity& a : recent)
        order.push_back({PersonPick::Kind::entry, a.id});
    return order;
}

// A pick that is no longer listed falls back to the first row with chosen false, so callers can
// tell a default from the user's own choice.
ShownPick shownPick(const std::vector<PersonPick>& order, const std::optional<PersonPick>& picked) {
    if (picked && std::find(order.begin(), order.end(), *picked) != order.end())
        return {picked, true};
    if (!order.empty())
        return {order.front(), false};
    return {};
}

std::optional<PersonPick> stepPick(const std::vector<PersonPick>& order, const std::optional<PersonPick>& picked,
                                   int step) {
    if (order.empty())
        return std::nullopt;
    // Steps count from the row on show, even if the user picked nothing. With three rows and no
    // pick, +1 goes to row 1, while -1 is clamped to row 0, which is still returned as a pick.
    const ShownPick shown = shownPick(order, picked);
    const auto at = shown.pick ? std::find(order.begin(), order.end(), *shown.pick) : order.end();
    const int i = at == order.end() ? 0 : int(at - order.begin());
    return order[std::size_t(std::clamp(i + step, 0, int(order.size()) - 1))];
}

std::optional<QString> personReplySentence(const std::optional<Relationship>& relationship) {
    if (!relationship)
        return std::nullopt;
    if (std::optional<QString> theirs = relationship->theirReplyPhrase())
        return theirs;
    return relationship->yourReplyPhrase();
}

// The card is built from the body's inner model, so body_ has to be initialised first; the
// members' declaration order in the class ensures that.
SimplePersonModel::SimplePersonModel(AppModel& model, Person person, QObject* parent)
    : QObject(parent), model_(model), person_(std::move(person)), body_(new ItemPanelModel(model, this)),
      card_(new SimpleItemCardModel(model, body_->body(), this)), entry_(new HistoryEntryModel(model, this)) {
    // The page shows its item in the compact card, never the panel.
    body_->body().setPanel(false);
    connect(body_, &ItemPanelModel::changed, card_, &SimpleItemCardModel::refresh);
    // The body gives the keys back to the list; choosing its item picks it.
    connect(body_, &ItemPanelModel::refocusListAsked, this, &SimplePersonModel::focusListAsked);
    connect(body_, &ItemPanelModel::chosenAsked, this, [this] {
        // The id is empty while the pane shows an entry or nothing, and an empty id must not
        // become a pick.
        const QString id = body_->loopId();
        if (!id.isEmpty())
            setPicked({PersonPick::Kind::item, id});
    });
    CoreState& core = coreState(model_);
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&listState(model_), &ListState::activityChanged, this, again);
    // The line of how the user answers them.
    connect(&listState(model_), &ListState::interactionsChanged, this, again);
    connect(&listState(model_), &ListState::relationshipsChanged, this, again);
    refresh();
}

SimplePersonModel::~SimplePersonModel() = default;

QString SimplePersonModel::nameHelp() const {
    if (person_.email)
        return *person_.email;
    return person_.domain.value_or(person_.name);
}

QString SimplePersonModel::shownKey() const { return shown_.pick ? keyOf(*shown_.pick) : QString(); }

// Leaves picked_ alone even when its row is gone, so the user's pick is shown again if the row
// comes back.
void SimplePersonModel::refresh() {
    const people::PersonLedger ledger = people::ledger(model_, person_);
    const PersonItemLists lists = personItemLists(ledger);
    recent_ = ledger.recent;
    order_ = personPickOrder(lists, recent_);
    shown_ = shownPick(order_, picked_);
    sentence_ = personReplySentence(list::relationshipWith(model_, person_)).value_or(QString());
    starred_ = !list::matchingKeys(person_, coreState(model_).prefs().priorityPeople).empty();

    items_ = lists.open;
    // This must join the lists in the same order as personPickOrder, because the loops below use
    // one running index for both items_ and order_.
    items_.insert(items_.end(), lists.waiting.begin(), lists.waiting.end());
    // A company's rows name whose item each is; a person's need not.
    const TextMap<QString> names = person_.domain ? groupHeadings(items_) : TextMap<QString>();
    const Timestamp now = coreState(model_).exactNow;
    rows_.clear();
    int index = 0;
    for (const Loop& l : items_) {
        // Waited-on items follow the open ones, so with two open and one waiting, indexes 0 and 1
        // are plain and 2 is muted.
        const bool muted = index >= int(lists.open.size());
        const auto name = names.find(l.id);
        const list::SimpleRowContent row = list::simpleRowContent(
            model_, l, name == names.end() ? QString() : name->second, false, false, muted);
        rows_ << QVariantMap{{QStringLiteral("kind"), QStringLiteral("item")},
                             {QStringLiteral("key"), keyOf(order_[std::size_t(index)])},
                             {QStringLiteral("index"), index},
                             {QStringLiteral("row"), list::simpleRowMap(row)}};
        ++index;
    }
    // The divider has no index and does not advance the count. After it, a row's position in rows_
    // is one more than its pick index, so clicks must pass "index", not the row's position.
    if (!items_.empty() && !recent_.empty())
        rows_ << QVariantMap{{QStringLiteral("kind"), QStringLiteral("divider")},
                             {QStringLiteral("key"), QStringLiteral("divider")}};
    for (const Activity& a : recent_) {
        rows_ << QVariantMap{{QStringLiteral("kind"), QStringLiteral("entry")},
                             {QStringLiteral("key"), keyOf(order_[std::size_t(index)])},
                             {QStringLiteral("index"), index},
                             {QStringLiteral("row"), historyRowMap(a, bool(person_.domain), now)}};
        ++index;
    }

    // The pane: the shown item's body, or the shown entry's page.
    QString bodyId;
    // Stays empty unless an entry is shown, so the entry model is also told when there is none.
    std::optional<Activity> entry;
    if (!shown_.pick) {
        detail_ = QStringLiteral("nothing");
    } else if (shown_.pick->kind == PersonPick::Kind::item) {
        detail_ = QStringLiteral("item");
        bodyId = shown_.pick->id;
    } else {
        detail_ = QStringLiteral("entry");
        for (const Activity& a : recent_)
            if (a.id == shown_.pick->id)
                entry = a;
    }
    body_->setLoopId(bodyId);
    // Three states: none without an item, false for an item shown by default, true for one the
    // user picked.
    body_->body().setChosen(bodyId.isEmpty() ? std::nullopt : std::optional<bool>(shown_.chosen));
    entry_->setEntry(entry);
    emit changed();
}

void SimplePersonModel::setPicked(const PersonPick& pick) {
    // Compared before the assignment. Picking the default first row for the first time counts as a
    // move, since picked_ was still none; picking the same row again refreshes without pickMoved.
    const bool moved = picked_ != pick;
    picked_ = pick;
    // The rows are rebuilt before pickMoved goes out, so a listener finds the new shown pick in
    // place.
    refresh();
    if (moved)
        emit pickMoved(keyOf(pick));
}

// At either end the pick stays put and the answer is still true; false means the list is empty.
bool SimplePersonModel::step(int step) {
    const std::optional<PersonPick> next = stepPick(order_, picked_, step);
    if (!next)
        return false;
    setPicked(*next);
    return true;
}

// An index out of range changes no pick, but the list still asks for the keys.
void SimplePersonModel::click(int index) {
    if (index >= 0 && index < int(order_.size()))
        setPicked(order_[std::size_t(index)]);
    emit focusListAsked();
}

// Does not set starred_ itself; refresh works it out from the priority people in the settings.
void SimplePersonModel::toggleStar() { list::togglePriorityPerson(model_, person_); }

void SimplePersonModel::close() { closePerson(model_); }

bool SimplePersonModel::key(int key, int modifiers, const QString& text, bool repeat) {
    switch (rowkeys::stepOf({key, text, modifiers, repeat})) {
    case rowkeys::Step::down: return step(+1);
    case rowkeys::Step::up: return step(-1);
    case rowkeys::Step::back: close(); return true;
    // Open and menu have no action here, so they are reported as not handled, like any key without
    // a step.
    case rowkeys::Step::open:
    case rowkeys::Step::menu:
    case rowkeys::Step::none: break;
    }
    return false;
}

} // namespace brx::windows
