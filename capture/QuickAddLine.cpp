/*
 * Reads one typed line into a quick-add command, the choices to offer beside it and the parts of
 * the line to mark. The palette's rows are tried first, then a direct reading as something owed,
 * then the bare line as a list entry, so a line with a letter in it always ends in a command.
 * Choices and marks both start from that same command, which keeps them in step with it. No result
 * is kept between calls: each function reads the line afresh.
 */
#include "capture/QuickAddLine.h"

#include "capture/PaletteDraftRows.h"
#include "capture/PaletteQuery.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "platform/DateDetector.h"
#include "triage/OwedLines.h"
#include "triage/Reminder.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::capture {

namespace {

// Looks at the character ending just before the position, or at the one starting there. A letter
// outside the basic plane takes two UTF-16 units, so the pair is joined first; half of it alone
// would not count as a letter. Past either end the answer is false, which makes the text's ends
// word boundaries.
bool isLetterAt(QStringView text, qsizetype at, bool before) {
    if (before) {
        if (at <= 0)
            return false;
        char32_t c = text[at - 1].unicode();
        if (QChar::isLowSurrogate(c) && at >= 2 && text[at - 2].isHighSurrogate())
            c = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
        return QChar::isLetter(c);
    }
    if (at >= text.size())
        return false;
    char32_t c = text[at].unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        c = QChar::surrogateToUcs4(text[at], text[at + 1]);
    return QChar::isLetter(c);
}

// Ends are exclusive, so 0 to 4 and 4 to 8 only touch and do not overlap. An empty range overlaps
// nothing.
bool overlaps(TextRange a, TextRange b) {
    return a.start < a.end && b.start < b.end && a.start < b.end && b.start < a.end;
}

// The period phrases are a fallback, looked for only when the detector finds no date at all.
std::optional<TextRange> firstDateRange(AppModel& model, QStringView line) {
    const std::vector<DetectedDate> dates =
        detectDateTimes(line, coreState(model).exactNow, Calendar::current().timeZone, QLocale());
    if (dates.empty())
        return periodPhraseRange(line);
    return TextRange{dates.front().start, dates.front().start + dates.front().length};
}

} // namespace

std::vector<PaletteItem> quickAddRows(AppModel& model, QStringView line) {
    // A line that outsideLine shortens gets no rows at all, rather than rows for the part that is
    // left.
    if (trimmedText(line).isEmpty() || outsideLine(line).size() < line.size())
        return {};
    std::vector<PaletteItem> rows = typedLineRows(model, line, queryWords(line)).rows;
    std::erase_if(rows, [](const PaletteItem& row) { return row.group != PaletteItem::Group::remember; });
    return rows;
}

std::optional<PaletteItem::Command> quickAddCommand(AppModel& model, QStringView line) {
    if (letterCount(line) == 0)
        return std::nullopt;
    std::optional<PaletteItem::Command> command;
    // The first row that is something owed or a reminder wins. Rows of other kinds are passed over
    // here; quickAddChoices offers them instead.
    for (const PaletteItem& row : quickAddRows(model, line))
        if (std::holds_alternative<palette::Remember>(row.command) ||
            std::holds_alternative<palette::Remind>(row.command)) {
            command = row.command;
            break;
        }
    // Tried only on a line outsideLine leaves whole; a shortened one goes on to the plain entry
    // below, with all its words.
    if (!command && outsideLine(line).size() == line.size()) {
        std::vector<Owed> owed = Owed::parse(line, list::knownPeople(model), true);
        if (!owed.empty())
            command = palette::Remember{std::move(owed.front())};
    }
    if (!command) {
        Owed plain;
        plain.what = upperFirst(trimmedText(line));
        command = palette::Remember{std::move(plain)};
    }

    auto* remember = std::get_if<palette::Remember>(&*command);
    if (!remember || remember->owed.due)
        return command;
    if (const std::optional<TextRange> phrase = periodPhraseRange(remember->owed.what)) {
        auto [what, due] = Owed::splitDue(*phrase, remember->owed.what);
        // "Send the report next week" has letters beside the phrase, so the due words can be split
        // off. If none are left, the text stays whole and no due is set, so an entry never loses
        // its wording.
        if (letterCount(what) > 0) {
            remember->owed.what = std::move(what);
            remember->owed.due = std::move(due);
        }
    }
    return command;
}

std::vector<PaletteItem> quickAddChoices(AppModel& model, QStringView line) {
    std::vector<PaletteItem> others = quickAddRows(model, line);
    std::erase_if(others, [](const PaletteItem& row) {
        return std::holds_alternative<palette::Remember>(row.command) ||
               std::holds_alternative<palette::Remind>(row.command);
    });
    // The lead alone would be no choice, so it is offered only beside a row of another kind.
    if (others.empty())
        return {};
    const std::optional<PaletteItem::Command> command = quickAddCommand(model, line);
    if (!command)
        return {};
    PaletteItem lead{.group = PaletteItem::Group::remember, .command = *command, .key = QStringLiteral("list")};
    if (const auto* remember = std::get_if<palette::Remember>(&*command)) {
        lead.title = remember->owed.what;
        lead.subtitle = remember->owed.due ? QStringLiteral("Add to the list") + kPaletteJoin +
                                                 QStringLiteral("due ") + *remember->owed.due
                                           : QStringLiteral("Add to the list");
        lead.symbol = QStringLiteral("plus.circle");
    } else if (const auto* remind = std::get_if<palette::Remind>(&*command)) {
        lead.title = remind->reminder.what;
        lead.subtitle = upperFirst(Reminder::whenPhrase(remind->reminder.moment, remind->reminder.person.name));
        lead.symbol = QStringLiteral("bubble.left");
    } else {
        return {};
    }
    std::vector<PaletteItem> choices{std::move(lead)};
    choices.insert(choices.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return choices;
}

std::vector<TextRange> quickAddMarks(AppModel& model, QStringView line) {
    const std::optional<PaletteItem::Command> command = quickAddCommand(model, line);
    if (!command)
        return {};
    // Only the readers' share of the line is looked at.
    const QStringView read = outsideLine(line);
    std::optional<TextRange> date;
    std::optional<Person> person;
    if (const auto* remember = std::get_if<palette::Remember>(&*command)) {
        if (remember->owed.due)
            date = wholeWordRange(*remember->owed.due, read);
        person = remember->owed.person;
    } else if (const auto* remind = std::get_if<palette::Remind>(&*command)) {
        person = remind->reminder.person;
    } else if (const auto* wait = std::get_if<palette::WaitFor>(&*command)) {
        date = firstDateRange(model, read);
        person = wait->wait.person;
    } else if (std::holds_alternative<palette::Plan>(*command)) {
        date = firstDateRange(model, read);
    } else {
        return {};
    }

    std::vector<TextRange> marks;
    std::optional<TextRange> name;
    if (person) {
        // The full name is tried first; where the line has only "Anna" for Anna Berg, the first
        // name is marked.
        name = wholeWordRange(person->name, read);
        if (!name)
            name = wholeWordRange(person->firstName(), read);
    }
    if (name)
        marks.push_back(*name);
    // Where the two overlap the name wins and the date goes unmarked, so marks never cover the
    // same text twice.
    if (date && !(name && overlaps(*date, *name)))
        marks.push_back(*date);
    // The name was put in first, yet in "By Friday call Anna" the date starts at 3 and the name at
    // 15.
    std::sort(marks.begin(), marks.end(), [](TextRange a, TextRange b) { return a.start < b.start; });
    return marks;
}

std::optional<TextRange> periodPhraseRange(QStringView text) {
    // Built once and reused. The closing word boundary keeps "next weekend" out; "end of month"
    // and "end of next month" match, but "next month" alone does not.
    static const IcuRegex phrase(
        QStringLiteral("(?i)\\b(?:next week|end of (?:the |this |next )?(?:week|month))\\b"));
    const std::optional<IcuRegex::Match> match = phrase.firstMatch(text);
    return match ? std::optional<TextRange>(match->range) : std::nullopt;
}

std::optional<TextRange> wholeWordRange(QStringView needle, QStringView text) {
    if (needle.isEmpty())
        return std::nullopt;
    // The needle as a literal, matched with case folding where it stands in
    // the text, so the range is one of the text itself.
    const IcuRegex literal(IcuRegex::literal(needle), IcuRegex::CaseInsensitive);
    // Goes on past matches inside longer words: for "Ann" in "Anna asked Ann", the match at 0 is
    // followed by a letter, so the one at 11 is returned. Only letters block a match, so "Ann's"
    // still counts.
    for (const TextRange& found : literal.matches(text))
        if (!isLetterAt(text, found.start, true) && !isLetterAt(text, found.end, false))
            return found;
    return std::nullopt;
}

} // namespace brx::capture
