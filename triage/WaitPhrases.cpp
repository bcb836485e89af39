/*
 * Reads a typed "if <who> hasn't replied by <day>" into one person and one day. The text is first
 * normalised, then matched by a single pattern whose two captures go separate ways: `who` to the
 * people lookup and `day` to the due-date parser. Each stage can end the reading with no result,
 * so a wait comes out only when person and day are both settled. No state is kept beyond the
 * compiled patterns.
 */
#include "triage/WaitPhrases.h"

#include "triage/OwedLines.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/records/DueDates.h"

namespace brx::triage {

namespace {

const IcuRegex& whitespaceRuns() {
    static const IcuRegex pattern(QStringLiteral("\\s+"));
    return pattern;
}

// Groups 1 and 2 are `who` and `day`; every other group is non-capturing.
const IcuRegex& waitPhrase() {
    // Both captures are lazy and the pattern is anchored at the end, so the optional tail takes
    // what follows the day: "if Dana hasn't replied by friday or call her" gives "Dana" and
    // "friday". The match lists captures from index 0, so a new capturing group ahead of these
    // would shift what parse reads.
    static const IcuRegex pattern(
        QStringLiteral("\\bif (?<who>[^,]+?) "
                       "(?:hasn't|has not|hasnt|doesn't|does not|doesnt|didn't|did not|won't|will not) "
                       "(?:replied|reply|answered|answer|responded|respond|written back|write back|gotten back|"
                       "get back|got back|written|write)"
                       "(?: to (?:me|us))? by (?<day>[^,.;]+?)(?:\\s+(?:or|and|so|then|otherwise)\\b.*)?$"),
        IcuRegex::CaseInsensitive);
    return pattern;
}

// The typographic apostrophe becomes a plain one because the pattern spells its contractions that
// way.
QString normalised(QStringView text) {
    QString s = whitespaceRuns().replacingMatches(text.trimmed(), u" ");
    s.replace(QChar(0x2019), u'\'');
    return s;
}

} // namespace

std::optional<WaitFor> WaitFor::parse(QStringView text, const std::vector<Person>& people, Timestamp now,
                                      const Calendar& calendar) {
    const QString s = normalised(text);
    const std::optional<IcuRegex::Match> match = waitPhrase().firstMatch(s);
    if (!match || match->groups.size() < 2 || !match->groups[0] || !match->groups[1])
        return std::nullopt;
    const auto captured = [&s](const TextRange& r) { return QStringView(s).mid(r.start, r.end - r.start); };
    const QStringView who = captured(*match->groups[0]);
    const QStringView day = captured(*match->groups[1]);

    std::optional<Person> person;
    for (const Person& candidate : capture::mentioned(who, people)) {
        if (!candidate.email || candidate.email->isEmpty() || candidate.domain)
            continue;
        // A second person with an address makes the phrase ambiguous, so nobody is picked.
        if (person)
            return std::nullopt;
        person = candidate;
    }
    if (!person)
        return std::nullopt;

    const std::optional<Timestamp> by = parseDueDate(day, now, calendar);
    // Day numbers are compared, not instants: the start of today is already past, yet "by today"
    // must pass.
    if (!by || calendar.dayNumber(*by) < calendar.dayNumber(now))
        return std::nullopt;
    return WaitFor{*person, *by, upperFirst(day.trimmed())};
}

} // namespace brx::triage
