/*
 * Turns the rows of the people book into the drawn entries, the key order and the count line of
 * the People page. PeoplePageModel::refresh reads the rows under tracking, then gives their keys
 * to keys_ and their entries to rows_; a tracked change asks refreshSoon_ for the next refresh. A
 * pick, from the keys or from opening someone, goes through setPicked, which builds the entries
 * again with the new selection.
 */
#include "people/PeoplePage.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "people/PeopleBook.h"
#include "ui/RowKeys.h"
#include "ui/RowMenus.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::people {

// Must agree with the order of peoplePageRows, since the keys step through this list while the
// view draws that one. A company of Ann and Bob followed by Cid gives the company, Ann, Bob, Cid.
std::vector<Person> peopleInOrder(const std::vector<PeopleBook::Row>& rows) {
    std::vector<Person> order;
    for (const PeopleBook::Row& row : rows) {
        if (const auto* entry = std::get_if<PeopleBook::Entry>(&row.value)) {
            order.push_back(entry->person);
            continue;
        }
        const PeopleBook::Company& company = std::get<PeopleBook::Company>(row.value);
        order.push_back(company.company);
        for (const PeopleBook::Entry& entry : company.people)
            order.push_back(entry.person);
    }
    return order;
}

// Companies themselves are left out: a company of two people followed by one person gives three
// entries, the number the count line shows.
std::vector<PeopleBook::Entry> bookEntries(const std::vector<PeopleBook::Row>& rows) {
    std::vector<PeopleBook::Entry> entries;
    for (const PeopleBook::Row& row : rows) {
        if (const auto* entry = std::get_if<PeopleBook::Entry>(&row.value))
            entries.push_back(*entry);
        else
            std::ranges::copy(std::get<PeopleBook::Company>(row.value).people, std::back_inserter(entries));
    }
    return entries;
}

QString peopleCountLine(qsizetype count) {
    if (count == 0)
        return QStringLiteral("Nothing open with anyone");
    if (count == 1)
        return QStringLiteral("One person with something open");
    return QStringLiteral("%1 people with something open").arg(count);
}

std::vector<PeopleRowTexts> peoplePageRows(const std::vector<PeopleBook::Row>& rows, Timestamp now,
                                           const Calendar& calendar, const QString& picked) {
    // Worked out once over everybody, members of companies included, because each person's line is
    // worded with the same value.
    const std::optional<Timestamp> shared = peopleBook::sharedMeeting(bookEntries(rows));
    // Members go without a company label, as the company's own row stands right above them.
    const auto face = [&](const PeopleBook::Entry& entry, bool withCompany) {
        return PeopleFace{entry.photo, entry.logo, entry.logoInk,
                          withCompany ? companyLabel(entry.person.email) : std::nullopt,
                          peopleBook::line(entry, now, calendar, shared)};
    };
    std::vector<PeopleRowTexts> out;
    for (const PeopleBook::Row& row : rows) {
        if (const auto* entry = std::get_if<PeopleBook::Entry>(&row.value)) {
            out.push_back(peopleRow(entry->person, face(*entry, true), picked == entry->person.key()));
            continue;
        }
        const PeopleBook::Company& company = std::get<PeopleBook::Company>(row.value);
        PeopleFace companyFace;
        companyFace.line = QStringLiteral("%1 people \u00b7 ").arg(company.people.size()) +
                           peopleBook::companyLine(company.people, now, calendar);
        out.push_back(peopleRow(company.company, companyFace, picked == company.company.key()));
        for (const PeopleBook::Entry& entry : company.people) {
            PeopleRowTexts member = peopleRow(entry.person, face(entry, false), picked == entry.person.key());
            member.indented = true;
            out.push_back(std::move(member));
        }
    }
    return out;
}

} // namespace brx::people

namespace brx {

PeoplePageModel::PeoplePageModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), rows_(new PeopleListModel(this)), keys_(new RowKeys(this)) {
    connect(keys_, &RowKeys::pickedChanged, this, [this] { setPicked(keys_->picked()); });
    connect(keys_, &RowKeys::open, this, &PeoplePageModel::openKey);
    connect(keys_, &RowKeys::back, this, &PeoplePageModel::close);
    // The first refresh also starts the tracking; without it no change in the model would ask for
    // a later one.
    refresh();
}

PeoplePageModel::~PeoplePageModel() = default;

QString PeoplePageModel::emptyText() {
    return QStringLiteral("Nobody's waiting on you, and you're not waiting on anyone. When that changes, they show "
                          "here.");
}

int PeoplePageModel::pickedIndex() const {
    return picked_.isEmpty() ? -1 : rows_->indexOf(picked_);
}

void PeoplePageModel::refresh() {
    std::vector<PeopleBook::Row> rows;
    // Only what peopleRows reads is tracked; exactNow is read further down, outside the closure.
    tracking_ = withTracking([&] { rows = people::peopleRows(model_); }, [this] { refreshSoon_.ask(); });
    order_ = people::peopleInOrder(rows);
    QStringList keys;
    for (const Person& person : order_)
        keys << person.key();
    keys_->setOrder(keys);
    rows_->follow(people::peoplePageRows(rows, coreState(model_).exactNow, Calendar::current(), picked_));
    const qsizetype count = qsizetype(people::bookEntries(rows).size());
    const QString line = people::peopleCountLine(count);
    // Both are compared because a company without people would give rows with a count of zero. The
    // first refresh gets past this check, as countLine_ starts empty and no count line is.
    if (line == countLine_ && empty_ == rows.empty())
        return;
    countLine_ = line;
    empty_ = rows.empty();
    emit changed();
}

void PeoplePageModel::setPicked(const QString& key) {
    if (key == picked_)
        return;
    // Stored before keys_ is told: should keys_ answer with pickedChanged, the connected call
    // comes back with the same key and ends at the check above.
    picked_ = key;
    keys_->setPicked(key);
    refresh();
    emit pickedChanged();
}

void PeoplePageModel::openKey(const QString& key) {
    const auto it = std::ranges::find_if(order_, [&](const Person& p) { return p.key() == key; });
    if (it != order_.end())
        openPerson(*it);
}

void PeoplePageModel::openPerson(const Person& person) {
    setPicked(person.key());
    brx::openPerson(model_, person);
}

void PeoplePageModel::close() {
    closePeople(model_);
}

QObject* PeoplePageModel::menuFor(const QString& key) {
    const auto it = std::ranges::find_if(order_, [&](const Person& p) { return p.key() == key; });
    if (it == order_.end())
        return nullptr;
    // Holds one menu at a time. deleteLater keeps the old one alive until control is back in the
    // event loop, so a menu still handling a click is not destroyed under it.
    if (menu_)
        menu_->deleteLater();
    // A copy, since refresh replaces order_ while the menu may still hold its open action.
    const Person person = *it;
    menu_ = new PersonContextMenu(person, [this, person] { openPerson(person); }, this);
    return menu_;
}

} // namespace brx
