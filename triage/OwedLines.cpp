/*
 * Turns one line the user typed into things owed, each with its text, person, due phrase and
 * repeat. The parser strips a lead-in, decides whether the line reads as a task, takes out the
 * repeat and then the date, and looks for known people in what is left. Each step works on the
 * text the step before left behind, so their order matters. A line that reads as told to someone
 * is parsed a second time, from the words after the promise.
 */
#include "triage/OwedLines.h"

#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "model/records/DueDates.h"
#include "model/records/RecipientName.h"
#include "model/records/WordSet.h"
#include "platform/DateDetector.h"

#include <QLocale>
#include <algorithm>

namespace brx::capture {

namespace {

// The range is half open: its end is the first position not included.
QStringView slice(QStringView text, TextRange range) { return text.sliced(range.start, range.end - range.start); }

// White space as the patterns' \s has it (Unicode White_Space, all of it
// in the Basic Multilingual Plane).
bool isWhite(QChar c) { return c.isSpace(); }

// The pieces of the text between runs of white space, none empty.
std::vector<QStringView> spaceSeparated(QStringView text) {
    std::vector<QStringView> out;
    qsizetype from = 0;
    // Runs one step past the last character, so that the final piece is closed without a separate
    // case.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isWhite(text[i]))
            continue;
        if (i > from)
            out.push_back(text.sliced(from, i - from));
        from = i + 1;
    }
    return out;
}

// The text with every run of white space made one space.
QString singleSpaced(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isWhite(text[i]))
            out += text[i];
        else if (i == 0 || !isWhite(text[i - 1]))
            out += u' ';
    }
    return out;
}

// The text without the first match of `pattern`, single-spaced and trimmed;
// none when the pattern does not match.
std::optional<QString> withoutMatch(QStringView text, const IcuRegex& pattern) {
    const std::optional<IcuRegex::Match> m = pattern.firstMatch(text);
    if (!m)
        return std::nullopt;
    QString rest = text.left(m->range.start).toString();
    rest += text.sliced(m->range.end);
    return trimmedText(singleSpaced(rest));
}

} // namespace

QStringView outsideLine(QStringView text) {
    if (text.size() <= kReadLineLength)
        return text;
    qsizetype end = kReadLineLength;
    // A cut between the two halves of a surrogate pair would leave a broken character, so the line
    // ends one unit earlier.
    if (text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

// Counts code points, not UTF-16 units: codePointAt sets the width that the loop steps by, so a
// letter outside the Basic Multilingual Plane counts once.
qsizetype letterCount(QStringView text) {
    qsizetype letters = 0, width = 0;
    for (qsizetype i = 0; i < text.size(); i += width)
        if (QChar::isLetter(codePointAt(text, i, &width)))
            ++letters;
    return letters;
}

const QSet<QString>& Owed::actionVerbs() {
    // Entries must be single lowercase words, since parse looks up the lowercased first word of
    // the line.
    static const QSet<QString> verbs = wordSet({
        u"send",     u"share",   u"email",    u"call",    u"text",     u"ping",    u"message", u"reply",
        u"write",    u"draft",   u"intro",    u"introduce", u"connect", u"review", u"read",    u"check",
        u"confirm",  u"approve", u"sign",     u"finish",  u"prepare",  u"update",  u"fix",     u"ship",
        u"deliver",  u"submit",  u"book",     u"schedule", u"set",     u"plan",    u"invite",  u"forward",
        u"follow",   u"get",     u"give",     u"pay",     u"order",    u"buy",     u"return",  u"ask",
        u"tell",     u"remind",  u"find",     u"make",    u"put",      u"add",     u"look",    u"reach",
        u"meet",     u"help",    u"file",     u"loop",    u"circle",   u"renew",   u"cancel",  u"pick",
        u"drop",     u"take",    u"bring",    u"grab",    u"clean",    u"wash",    u"print",   u"mail",
        u"post",     u"register", u"apply",   u"research", u"start",   u"move",    u"sell",    u"install",
        u"organize", u"try",     u"visit",    u"watch",   u"learn",    u"study",   u"cook",    u"water",
        u"walk",     u"charge",  u"back",     u"go",
    });
    return verbs;
}

// Weekday, weekly and monthly are tried in that order and the first match decides, so a line
// naming both a week and a month repeats weekly. Without a match the text comes back unchanged.
std::pair<QString, std::optional<QString>> Owed::splitRepeat(QStringView text) {
    static const IcuRegex weekday(
        QStringLiteral("(?i)\\b(?:every|each)\\s+(monday|tuesday|wednesday|thursday|friday|saturday|sunday)s?\\b|"
                       "\\bon\\s+(monday|tuesday|wednesday|thursday|friday|saturday|sunday)s\\b"));
    static const IcuRegex weekly(QStringLiteral("(?i)\\b(?:every|each)\\s+week\\b|\\bweekly\\s*[.!]?\\s*$"));
    static const IcuRegex monthly(QStringLiteral("(?i)\\b(?:every|each)\\s+month\\b|\\bmonthly\\s*[.!]?\\s*$"));

    // Each pattern is tried only when the text holds the words it needs.
    const auto holds = [&](const char* word) { return containsCaseBlind(text, QLatin1StringView(word)); };
    const bool mayNameWeekday = holds("day") && (holds("every") || holds("each") || holds("on"));
    if (const std::optional<IcuRegex::Match> m = mayNameWeekday ? weekday.firstMatch(text) : std::nullopt) {
        // The first group is filled by "every" or "each", the second by "on" with a plural day;
        // "on Monday" is therefore a date and no repeat.
        const std::optional<TextRange>& day = m->groups[0] ? m->groups[0] : m->groups[1];
        if (day) {
            const QString name = upperFirst(lowercased(slice(text, *day)));
            // The day's name stays in the text so that the date step can still find it: "water
            // plants every monday" becomes "water plants Monday", weekly.
            QString out = text.left(m->range.start).toString() + name;
            out += text.sliced(m->range.end);
            return {trimmedText(out), QStringLiteral("weekly")};
        }
    }
    // A bare "weekly" counts only at the end: "send report weekly." gives "send report", while
    // "send weekly report" does not repeat.
    if (std::optional<QString> out = holds("week") ? withoutMatch(text, weekly) : std::nullopt)
        return {std::move(*out), QStringLiteral("weekly")};
    if (std::optional<QString> out = holds("month") ? withoutMatch(text, monthly) : std::nullopt)
        return {std::move(*out), QStringLiteral("monthly")};
    return {text.toString(), std::nullopt};
}

// Cuts the date out together with the connector before it: "Send deck by Friday please" gives
// "Send deck" and "please" with two spaces between, which parse later makes one, and the phrase
// "Friday".
std::pair<QString, QString> Owed::splitDue(TextRange range, QStringView text) {
    static const IcuRegex connector(QStringLiteral("(?i)\\s*\\b(by|on|before|until|due|for)\\s*$"));
    QStringView before = text.left(range.start);
    // The pattern is tried only when a connector ends the text before.
    const QStringView last = trimmedWhere(before, [](char32_t c) { return QChar::isSpace(c); });
    // A looser test than the pattern: "standby" passes it, but the word boundary in the pattern
    // then keeps the word whole.
    const bool mayEndInConnector =
        std::ranges::any_of(std::initializer_list<const char16_t*>{u"by", u"on", u"before", u"until", u"due", u"for"},
                            [&](const char16_t* w) { return last.endsWith(QStringView(w), Qt::CaseInsensitive); });
    if (const std::optional<IcuRegex::Match> m = mayEndInConnector ? connector.firstMatch(before) : std::nullopt)
        before = before.left(m->range.start);
    QString out = before.toString() + u' ';
    out += text.sliced(range.end);
    return {trimmedText(out), slice(text, range).toString()};
}

std::vector<Owed> Owed::parse(QStringView text, const std::vector<Person>& people, bool meantAsOwed) {
    static const IcuRegex told(QStringLiteral("^(?i)(?:i\\s+)?(?:told|promised)\\s+(.+?)\\s+(?:that\\s+)?"
                                              "(?:i['\\u2019]d|i would|i['\\u2019]ll|i will)\\s+(.+)$"));
    static const IcuRegex leadIn(QStringLiteral("^(?i)(remind me to|remember to|i need to|i have to|i should|"
                                                "i promised to|i will|i'll|todo:?|to do:?)(\\s+|$)"));
    const QString line = trimmedText(outsideLine(text));

    // "I told Ann I'd send the deck": the deck is owed to the first person
    // named, when the line names someone known.
    const bool mayBeTold =
        containsCaseBlind(line, QLatin1StringView("told")) || containsCaseBlind(line, QLatin1StringView("promised"));
    if (const std::optional<IcuRegex::Match> m = mayBeTold ? told.firstMatch(line) : std::nullopt;
        m && m->groups[0] && m->groups[1]) {
        const std::vector<Person> named = mentioned(slice(line, *m->groups[0]), people);
        if (!named.empty()) {
            // The second pass gets no people, so it cannot take this branch again or find another
            // owner, and it counts as meant, so "send the deck" needs no third word. With nobody
            // known in the line, the ordinary reading below goes on.
            std::vector<Owed> out = parse(slice(line, *m->groups[1]), {}, true);
            for (Owed& owed : out)
                owed.person = named.front();
            return out;
        }
    }

    QStringView stripped = line;
    if (const std::optional<IcuRegex::Match> m = leadIn.firstMatch(line))
        stripped = QStringView(line).sliced(m->range.end);
    // A lead-in match always takes at least its own words, so a shorter text means that one was
    // found.
    const bool ledIn = meantAsOwed || stripped.size() != line.size();
    const std::vector<QStringView> words = spaceSeparated(stripped);
    if (stripped.contains(u'?') || words.empty())
        return {};
    if (actionVerbs().contains(lowercased(words.front()))) {
        if (words.size() < 3 && !ledIn)
            return {};
    } else if (!ledIn) {
        return {};
    }

    auto [rest, repeats] = splitRepeat(stripped);
    std::optional<QString> due;
    const std::vector<DetectedDate> dates = detectDates(rest, Timestamp::now(), systemZone(), QLocale());
    // Only the first date is used, and its range is checked against the text because slicing
    // outside it is not allowed.
    if (!dates.empty() && dates.front().start >= 0 && dates.front().length >= 0 &&
        dates.front().start + dates.front().length <= rest.size()) {
        auto [shorter, phrase] =
            splitDue(TextRange{dates.front().start, dates.front().start + dates.front().length}, rest);
        rest = std::move(shorter);
        due = std::move(phrase);
    }
    const QString cleaned = trimmedWhere(singleSpaced(rest), [](char32_t c) {
                                return QChar::isSpace(c) || c == U',' || c == U'.' || c == U';';
                            }).toString();

    // People are looked up after the due phrase is gone, so a name inside that phrase is not taken
    // for the person owed.
    const std::vector<Person> named = mentioned(cleaned, people);
    const auto owedTo = [&](std::optional<Person> person) { return Owed{std::move(person), upperFirst(cleaned), due, repeats}; };
    std::vector<Owed> out;
    if (words.size() >= 2 && !named.empty()) {
        const QSet<QString> cleanedWords = textWordSet(cleaned);
        // At most three people, each with their own entry and the same text. A person is skipped
        // when the words hold nothing beyond their name.
        for (size_t i = 0; i < named.size() && i < 3; ++i) {
            QSet<QString> left = cleanedWords;
            for (const QString& part : lowercased(named[i].name).split(u' ', Qt::SkipEmptyParts))
                left.remove(part);
            if (!left.isEmpty())
                out.push_back(owedTo(named[i]));
        }
        if (!out.empty())
            return out;
    }
    // Known people named and nothing beyond their names (or one word alone).
    if (!named.empty())
        return {};
    // Two letters at least, so that leftovers such as a lone number or initial do not become a
    // task.
    if (letterCount(cleaned) >= 2)
        out.push_back(owedTo(std::nullopt));
    return out;
}

// A full name found anywhere in the text rules out the first-name search, so a person named only
// by first name beside it is left out. The result follows the order of `people`, not of the text,
// which decides whom front() gives in parse.
std::vector<Person> mentioned(QStringView text, const std::vector<Person>& people) {
    if (people.empty())
        return {};
    const QString lower = lowercased(text);
    std::vector<Person> byFullName;
    for (const Person& person : people)
        if (person.name.split(u' ', Qt::SkipEmptyParts).size() >= 2 && lower.contains(lowercased(person.name)))
            byFullName.push_back(person);
    if (!byFullName.empty())
        return byFullName;
    const QSet<QString> words = textWordSet(text.toString());
    std::vector<Person> byFirstName;
    for (const Person& person : people) {
        const QString word = lowercased(calledName(person));
        // Compared as whole words, unlike the full names above. Names of one character are
        // skipped, as they would match stray letters; the length is in code points so that a
        // surrogate pair is not taken for two.
        if (word.toUcs4().size() >= 2 && words.contains(word))
            byFirstName.push_back(person);
    }
    return byFirstName;
}

} // namespace brx::capture
