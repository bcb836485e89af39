/*
 * Turns the people book into the searchable People column and handles its keys. refresh() reads
 * the book's rows and the person beside under tracking, narrows the rows by the search, puts
 * companies first and hands cards and headings to the list model. The same pass sets order_, the
 * sequence the arrow keys walk, and the key and index of the person beside. Moving and opening
 * change the model through openPerson, openPageItem and closePeople, and the column shows the
 * result at its next refresh.
 */
#include "people/PeopleColumn.h"

#include "foundation/Codec.h"
#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "people/PeopleBeside.h"
#include "people/PeopleBook.h"
#include "people/PeoplePage.h"
#include "people/PersonLedger.h"
#include "ui/RowMenus.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::people {

QStringList queryWords(const QString& query) {
    return whiteSpaceWords(keyFold(query));
}

// Each word must occur somewhere in the name, address, domain or company label, in any order and
// also inside a longer word. The fields are joined by spaces and a search word holds no blank, so
// a word can't match across two fields. No words at all match everyone.
bool matches(const Person& person, const QStringList& words) {
    const QString text = keyFold(QStringList{person.name, person.email.value_or(QString()),
                                             person.domain.value_or(QString()),
                                             companyLabel(person.email).value_or(QString())}
                                     .join(u' '));
    return std::ranges::all_of(words, [&](const QString& word) { return text.contains(word); });
}

std::vector<PeopleBook::Row> matching(const std::vector<PeopleBook::Row>& rows, const QString& query) {
    const QStringList words = queryWords(query);
    if (words.isEmpty())
        return rows;
    std::vector<PeopleBook::Row> out;
    for (const PeopleBook::Row& row : rows) {
        if (const auto* entry = std::get_if<PeopleBook::Entry>(&row.value)) {
            if (matches(entry->person, words))
                out.push_back(row);
            continue;
        }
        const PeopleBook::Company& company = std::get<PeopleBook::Company>(row.value);
        // A company that matches by itself keeps all its people, whether or not they match one by
        // one.
        if (matches(company.company, words)) {
            out.push_back(row);
            continue;
        }
        // Otherwise the company stays as a row with just the people who match, even if that is a
        // single one. A search for a first name plus the company still finds the person, because
        // their own text holds the company label.
        PeopleBook::Company narrowed{company.company, {}};
        std::ranges::copy_if(company.people, std::back_inserter(narrowed.people),
                             [&](const PeopleBook::Entry& e) { return matches(e.person, words); });
        if (!narrowed.people.empty())
            out.push_back(PeopleBook::Row{std::move(narrowed)});
    }
    return out;
}

std::vector<PeopleBook::Row> companiesFirst(std::vector<PeopleBook::Row> rows) {
    // The partition has to be stable: it keeps the book's order of urgency among the companies and
    // among the others.
    std::ranges::stable_partition(
        rows, [](const PeopleBook::Row& row) { return std::holds_alternative<PeopleBook::Company>(row.value); });
    return rows;
}

// The order joined here is the one the arrow keys step through, and its first item is what Enter
// opens.
std::vector<Loop> pageItems(AppModel& model, const Person& person) {
    const PersonLedger open = ledger(model, person);
    std::vector<Loop> joined = open.owe;
    // The lists are taken by value because the elements of a braced list are const; the loops are
    // then moved out of that copy.
    for (std::vector<Loop> more : {open.promised, open.theyPromised(), open.plainWaits(), open.toRaise})
        std::ranges::move(more, std::back_inserter(joined));
    TextSet shown;
    for (const Loop& loop : listLoops(model))
        shown.insert(loop.id);
    // Only loops the list shows may stay, since loopOpenBeside finds nothing to show for a focused
    // loop outside the list.
    std::erase_if(joined, [&](const Loop& loop) { return !shown.contains(loop.id); });
    return joined;
}

QString othersHeadingId() {
    return QStringLiteral("heading:others");
}

// Expects the rows as companiesFirst leaves them. The "Others" heading goes in where a person
// follows a company, which then happens at most once; in mixed rows it would repeat with the same
// id. Without companies there is no such heading.
std::vector<PeopleRowTexts> peopleColumnRows(const std::vector<PeopleBook::Row>& rows, const QString& besideKey,
                                             Timestamp now, const Calendar& calendar,
                                             const std::optional<Timestamp>& shared) {
    const auto card = [&](const PeopleBook::Entry& entry, bool withCompany) {
        // Under a company's heading the label is left out, as the heading already gives it.
        const PeopleFace face{entry.photo, entry.logo, entry.logoInk,
                              withCompany ? companyLabel(entry.person.email) : std::nullopt,
                              peopleBook::line(entry, now, calendar, shared)};
        return peopleCard(entry.person, face, entry.person.key() == besideKey);
    };
    const bool hasCompanies = std::ranges::any_of(
        rows, [](const PeopleBook::Row& row) { return std::holds_alternative<PeopleBook::Company>(row.value); });
    std::vector<PeopleRowTexts> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const auto* entry = std::get_if<PeopleBook::Entry>(&rows[i].value)) {
            if (i > 0 && hasCompanies && std::holds_alternative<PeopleBook::Company>(rows[i - 1].value))
                out.push_back(peopleGroupHeading(QStringLiteral("Others"), std::nullopt, false, othersHeadingId()));
            out.push_back(card(*entry, true));
            continue;
        }
        const PeopleBook::Company& company = std::get<PeopleBook::Company>(rows[i].value);
        out.push_back(peopleGroupHeading(company.company.name, company.company, company.company.key() == besideKey));
        for (const PeopleBook::Entry& entry : company.people)
            out.push_back(card(entry, false));
    }
    return out;
}

QString columnEmptyText(const QString& query) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Nothing open with anyone");
    return QStringLiteral("No one matches \u201c") + trimmed + QStringLiteral("\u201d");
}

} // namespace brx::people

namespace brx {

// findAsked_ starts at the present count, so a request made before the column existed doesn't
// raise focusAsked. The comparison also filters out menu changes that have nothing to do with the
// search.
PeopleColumnModel::PeopleColumnModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), rows_(new PeopleListModel(this)),
      findAsked_(listState(model).menu().findAsked) {
    // The find command asks for the search field again, each time.
    connect(&listState(model), &ListState::menuChanged, this, [this] {
        const qint64 asked = listState(model_).menu().findAsked;
        if (asked == findAsked_)
            return;
        findAsked_ = asked;
        emit focusAsked();
    });
    refresh();
}

PeopleColumnModel::~PeopleColumnModel() = default;

void PeopleColumnModel::setQuery(const QString& query) {
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    refresh();
}

void PeopleColumnModel::refresh() {
    std::vector<PeopleBook::Row> all;
    std::optional<Person> beside;
    // What should bring about a new refresh has to be read inside the first function. The query is
    // used outside it, because setQuery refreshes by itself.
    tracking_ = withTracking(
        [&] {
            all = people::peopleRows(model_);
            beside = people::personBeside(model_);
        },
        [this] { refreshSoon_.ask(); });
    const std::vector<PeopleBook::Row> rows = people::companiesFirst(people::matching(all, query_));
    order_ = people::peopleInOrder(rows);
    besideKey_ = beside ? beside->key() : QString();
    // Taken from all the rows and not the narrowed ones, so that typing a search doesn't make the
    // shared meeting appear in or vanish from the lines.
    const std::optional<Timestamp> shared = peopleBook::sharedMeeting(people::bookEntries(all));
    rows_->follow(
        people::peopleColumnRows(rows, besideKey_, coreState(model_).exactNow, Calendar::current(), shared));
    // Must come after `follow`, as the index is looked up in the new rows.
    besideIndex_ = besideKey_.isEmpty() ? -1 : rows_->indexOf(besideKey_);
    emptyText_ = people::columnEmptyText(query_);
    emit changed();
}

// Returns true when the key was used here and false when it is left to others.
bool PeopleColumnModel::press(int key, int modifiers) {
    (void)modifiers;
    switch (key) {
    case Qt::Key_Down: return move(1);
    case Qt::Key_Up: return move(-1);
    case Qt::Key_Return:
    case Qt::Key_Enter: return openBeside();
    case Qt::Key_Escape: return back();
    default: return false;
    }
}

// With an item open from the page the arrows step through that person's items; otherwise they step
// through the people in the column. Both stop at the ends instead of wrapping round.
bool PeopleColumnModel::move(int step) {
    const std::optional<Person> beside = people::personBeside(model_);
    const std::optional<QString> open = listState(model_).pageItemID();
    if (open && beside) {
        const std::vector<Loop> items = people::pageItems(model_, *beside);
        // The key still counts as used, so it doesn't go on to change the person.
        if (items.empty())
            return true;
        const auto at = std::ranges::find(items, *open, &Loop::id);
        const qsizetype last = qsizetype(items.size()) - 1;
        // From the last of 3 items, a step down gives 3, held to 2, so the same item is opened
        // again. An open item that has left the list sends the user to the first.
        const qsizetype to = at == items.end() ? 0 : std::clamp(qsizetype(at - items.begin()) + step, qsizetype(0), last);
        openPageItem(model_, items[std::size_t(to)]);
        return true;
    }
    if (order_.empty())
        return false;
    const QString besideKey = beside ? beside->key() : QString();
    const auto at = std::ranges::find_if(order_, [&](const Person& p) { return p.key() == besideKey; });
    const qsizetype last = qsizetype(order_.size()) - 1;
    // Used when no one is beside, or when the search hides that person: Down then enters at the
    // top and Up at the bottom.
    qsizetype to = step > 0 ? 0 : last;
    if (beside && at != order_.end())
        to = std::clamp(qsizetype(at - order_.begin()) + step, qsizetype(0), last);
    openPerson(model_, order_[std::size_t(to)]);
    return true;
}

bool PeopleColumnModel::openBeside() {
    if (listState(model_).pageItemID()) return false;
    std::optional<Person> target = people::personBeside(model_);
    if (!target && !order_.empty())
        target = order_.front();
    if (!target)
        return false;
    const QString key = target->key();
    const bool shown = std::ranges::any_of(order_, [&](const Person& p) { return p.key() == key; });
    // If the search has hidden the person beside, Enter goes to the first match below instead of
    // opening an item of someone not in the column. With no rows at all, the person beside is
    // still used.
    if (order_.empty() || shown) {
        const std::vector<Loop> items = people::pageItems(model_, *target);
        if (!items.empty())
            openPageItem(model_, items.front());
        return true;
    }
    openPerson(model_, order_.front());
    return true;
}

// Goes back one level at a time: the first Escape closes the open item and ends its editing, the
// next one leaves the person page and People.
bool PeopleColumnModel::back() {
    if (listState(model_).pageItemID()) {
        listState(model_).setPageItemID(std::nullopt);
        coreState(model_).setEditingLoopID(std::nullopt);
        return true;
    }
    closePeople(model_);
    return true;
}

// Gives none for a key no longer in the rows and for rows that don't open anything.
std::optional<Person> PeopleColumnModel::personOfKey(const QString& key) const {
    if (const people::PeopleRowTexts* row = rows_->find(key); row && row->opens)
        return row->person;
    return std::nullopt;
}

void PeopleColumnModel::openKey(const QString& key) {
    if (const std::optional<Person> person = personOfKey(key))
        openPerson(model_, *person);
}

QObject* PeopleColumnModel::menuFor(const QString& key) {
    const std::optional<Person> person = personOfKey(key);
    if (!person)
        return nullptr;
    // The former menu goes by deleteLater, so that one still handling an event can finish first.
    if (menu_)
        menu_->deleteLater();
    // The callback holds its own copy of the person, so the menu keeps working after a refresh
    // replaces the rows.
    menu_ = new PersonContextMenu(*person, [this, p = *person] { openPerson(model_, p); }, this);
    return menu_;
}

} // namespace brx
