/*
 * Picks the item and the person shown beside the list from the model's state at the moment of the
 * call. loopOpenBeside starts from the focused loop and, in the glass look, asks personBeside
 * whether a person stands there; that person then decides whether the loop may show. personBeside
 * prefers an open person page to the first row of the people book.
 */
#include "people/PeopleBeside.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PeopleBook.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::people {

std::optional<Loop> loopOpenBeside(AppModel& model) {
    const std::optional<QString> focused = coreState(model).focusedLoopID();
    if (!focused)
        return std::nullopt;
    const std::vector<Loop> shown = listLoops(model);
    // The focus can name a loop the list doesn't show at present; that counts as nothing open.
    const auto it = std::ranges::find_if(shown, [&](const Loop& l) { return l.id == *focused; });
    if (it == shown.end())
        return std::nullopt;
    if (!list::usesGlassSea(model))
        return *it;
    if (listState(model).historyOpen()) return std::nullopt;
    const std::optional<Person> person = personBeside(model);
    if (!person)
        return *it;
    // A focused loop that wasn't opened from the page, or that belongs to someone else, leaves the
    // place to the person.
    if (listState(model).pageItemID() == it->id && person->matches(*it)) return *it;
    return std::nullopt;
}

std::optional<Person> personBeside(AppModel& model) {
    if (!list::usesGlassSea(model))
        return std::nullopt;
    if (std::optional<Person> open = listState(model).personOpen()) return open;
    if (!listState(model).peopleOpen()) return std::nullopt;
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
