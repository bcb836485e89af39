/*
 * Finds people in two passes: whole names first, and first names only when no whole name occurs. A
 * phrase with "jane doe" therefore does not bring in another Jane as well.
 */
#include "model/records/PeopleMatching.h"

#include "foundation/Text.h"
#include "model/records/RecipientName.h"

#include <QSet>
#include <QString>

namespace brx {

std::vector<Person> peopleMatching(QStringView phrase, const std::vector<Person>& people) {
    const QString lower = lowercased(phrase);
    std::vector<Person> found;
    for (const Person& person : people)
        if (person.name.split(u' ', Qt::SkipEmptyParts).size() >= 2 && lower.contains(lowercased(person.name)))
            found.push_back(person);
    if (!found.empty())
        return found;

    QSet<QString> words;
    qsizetype start = -1;
    // The index runs one past the end, where inWord is false, so that a word ending the phrase is
    // still closed and stored.
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        // Marks count as part of a word, so a letter followed by a combining accent is not cut in
        // two.
        const bool inWord = i < lower.size() && (lower[i].isLetter() || lower[i].isMark() || lower[i] == u'\'');
        if (inWord && start < 0) {
            start = i;
        } else if (!inWord && start >= 0) {
            words.insert(lower.mid(start, i - start));
            start = -1;
        }
    }
    for (const Person& person : people) {
        const QString first = lowercased(calledName(person));
        if (first.size() >= 2 && words.contains(first))
            found.push_back(person);
    }
    return found;
}

} // namespace brx
