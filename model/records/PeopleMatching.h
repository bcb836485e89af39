#pragma once

// Which of the people the user knows a typed phrase names.

#include "model/records/Person.h"

#include <QStringView>
#include <vector>

namespace brx {

// The people a phrase names, in list order: those whose name has two or more
// space-separated words and occurs, lowercased, inside the lowercased phrase;
// when there are none, those whose first name (calledName: a company's whole
// name) has two or more characters and equals, lowercased, one of the
// phrase's words (runs of letters and apostrophes).
std::vector<Person> peopleMatching(QStringView phrase, const std::vector<Person>& people);

} // namespace brx
