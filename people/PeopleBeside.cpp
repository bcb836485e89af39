#include "people/PeopleBeside.h"

#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/records/Person.h"
#include "people/PeopleBook.h"

#include <algorithm>

namespace brx::people {

namespace {

// The card is with the person or company.
bool belongsTo(const Loop& loop, const Person& person) { return person.matches(loop); }

} // namespace

std::optional<Loop> loopBeside(AppModel& model) {
    if (model.list().historyOpen())
        return std::nullopt;
    const std::optional<QString> focused = model.core().focusedLoopID();
    if (!focused)
        return std::nullopt;
    const std::optional<Person> open = model.list().personOpen();
    if (open && model.list().pageItemID() != focused)
        return std::nullopt;
    const std::vector<Loop> shown = model.listLoops();
    const auto it = std::ranges::find_if(shown, [&](const Loop& l) { return l.id == *focused; });
    if (it == shown.end())
        return std::nullopt;
    if (open && !belongsTo(*it, *open))
        return std::nullopt;
    return *it;
}

std::optional<Person> personBeside(AppModel& model) {
    if (!list::usesGlassSea(model))
        return std::nullopt;
    if (std::optional<Person> open = model.list().personOpen())
        return open;
    if (!model.list().peopleOpen())
        return std::nullopt;
    // The first row of the book: a person, or a company's first person.
    const std::vector<PeopleBook::Row> rows = peopleRows(model);
    if (rows.empty())
        return std::nullopt;
    if (const auto* entry = std::get_if<PeopleBook::Entry>(&rows.front().value))
        return entry->person;
    const PeopleBook::Company& company = std::get<PeopleBook::Company>(rows.front().value);
    if (company.people.empty())
        return std::nullopt;
    return company.people.front().person;
}

} // namespace brx::people
