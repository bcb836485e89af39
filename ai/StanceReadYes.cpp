// The yes detector for drafts without a stance of their own, the day or date
// it agrees to, and the stance that applies to a card's draft.

#include "ai/StanceReadYes.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

namespace {

// A capturing group, so any pattern built on it counts its own groups after this one.
const QString kWeekdays = QStringLiteral("(monday|tuesday|wednesday|thursday|friday|saturday|sunday)");

QString sliceOf(QStringView text, TextRange range) {
    return text.sliced(range.start, range.end - range.start).toString();
}

} // namespace

// Tries the fullest form first: with the lone-weekday pattern in front, "Thursday, the 20th" would
// give just "Thursday" and lose the number. A lone date such as "the 20th" comes last.
std::optional<QString> Stance::datePhrase(QStringView text) {
    static const IcuRegex dayAndDate(kWeekdays + QStringLiteral(",?\\s+(the\\s+)?(\\d{1,2})(st|nd|rd|th)\\b"),
                                     IcuRegex::CaseInsensitive);
    static const IcuRegex day(QStringLiteral("\\b") + kWeekdays + QStringLiteral("\\b"), IcuRegex::CaseInsensitive);
    static const IcuRegex date(QStringLiteral("\\bthe\\s+(\\d{1,2})(st|nd|rd|th)\\b"), IcuRegex::CaseInsensitive);

    if (const std::optional<IcuRegex::Match> m = dayAndDate.firstMatch(text)) {
        // "Thursday, the 20th" gives "Thu 20th": the day's first three
        // letters and the number with its ending.
        const QString matched = sliceOf(text, m->range);
        // Groups count from 0: weekday, "the", digits, ending. Only "the" may be absent from a
        // match, so 2 and 3 are set here.
        const TextRange number{m->groups[2]->start, m->groups[3]->end};
        return upperFirst(lowercased(matched.first(3))) + u' ' + lowercased(sliceOf(text, number));
    }
    if (const std::optional<IcuRegex::Match> m = day.firstMatch(text))
        return upperFirst(lowercased(sliceOf(text, m->range)));
    if (const std::optional<IcuRegex::Match> m = date.firstMatch(text))
        return lowercased(sliceOf(text, m->range));
    return std::nullopt;
}

// "Yes, Thursday the 20th works." gives "Says yes to Thu 20th". A yes without a day or date gives
// none.
std::optional<Stance> Stance::infer(const QString& draft) {
    static const IcuRegex agrees(
        QStringLiteral("\\b(yes|works|confirmed|can confirm|happy to confirm|sounds good|that's fine|is fine)\\b"));
    // One refusal outweighs every yes: "Monday doesn't work, Friday works" gives none. Both
    // patterns are lower case and case-sensitive, hence the search in `lower`.
    static const IcuRegex refuses(QStringLiteral("\\b(doesn't|does not|won't|can't|cannot|not)\\s+(work|confirm)"));

    const QString lower = lowercased(draft);
    // A bracket marks a gap still to fill and a question leaves the matter open, so neither counts
    // as a yes.
    if (lower.contains(u'[') || lower.contains(u'?'))
        return std::nullopt;
    if (!agrees.search(lower) || refuses.search(lower))
        return std::nullopt;
    const std::optional<QString> phrase = datePhrase(draft);
    if (!phrase)
        return std::nullopt;
    return Stance{QStringLiteral("Says yes to ") + *phrase, true, draft, std::nullopt};
}

std::optional<Stance> currentStance(const Loop& loop) {
    if (!loop.draft || trimmedText(*loop.draft).isEmpty())
        return std::nullopt;
    // Compared untrimmed: once the user turns a yes into a no, the stored stance must not stay on
    // the card.
    if (loop.stance && loop.stance->draft == *loop.draft)
        return loop.stance;
    return Stance::infer(*loop.draft);
}

} // namespace brx
