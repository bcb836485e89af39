// The gist line a drafted reply ends with.

#include "ai/DraftGist.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QSet>

namespace brx {

namespace {

// What is stripped from both ends of a gist line: white space, straight and curly double quotes,
// straight single quotes, and the asterisks and underscores of Markdown emphasis.
bool isGistEdge(char32_t c) {
    return QChar::isSpace(c) || c == u'"' || c == 0x201C || c == 0x201D || c == u'\'' || c == u'*' || c == u'_';
}

// Entries are lower-case, so the text must be lowercased before the lookup. "may" is not listed,
// so "Anna may need you" is not taken for a date.
const QSet<QString>& dateAndNumberWords() {
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const char* w :
             {"monday",   "tuesday",  "wednesday", "thursday",  "friday",    "saturday", "sunday",   "mondays",
              "tuesdays", "wednesdays", "thursdays", "fridays", "weekend",   "january",  "february", "march",
              "april",    "june",     "july",      "august",    "september", "october",  "november", "december",
              "today",    "tonight",  "tomorrow",  "yesterday", "noon",      "midnight", "am",       "pm",
              "one",      "two",      "three",     "four",      "five",      "six",      "seven",    "eight",
              "nine",     "ten",      "eleven",    "twelve",    "hundred",   "thousand", "million",  "percent"})
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words;
}

// The name as the gist instruction quotes it: one line, no double quotes, at
// most 60 characters.
QString gistPromptName(const QString& name) {
    // Line breaks become spaces and double quotes are dropped, because the name is placed inside
    // quoted examples on one line of the instruction. A quote left in would end the example early.
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            out += u' ';
        else if (c != u'"' && c != QChar(0x201C) && c != QChar(0x201D))
            out += c;
    }
    // Trimmed again after the cut, as the 60th character may be a space.
    return trimmedText(firstCharacters(out.simplified(), 60));
}

} // namespace

QString gistInstruction(const QString& name) {
    const QString cleaned = gistPromptName(name);
    // A name made only of quotes or blanks is empty by now and gets the general wording too.
    const QString n = cleaned.isEmpty() ? QStringLiteral("the sender") : cleaned;
    return QStringLiteral("- After the reply, on a last line of its own, write \"Gist:\" and one short sentence that "
                          "says what ") +
           n + QStringLiteral(" needs, starting with \"") + n +
           QStringLiteral("\". The user reads it, so call them \"you\", never \"the user\", such as \"") + n +
           QStringLiteral(" needs your sign-off.\" or \"") + n +
           QStringLiteral(" needs you to review the contract.\" At most ten words. Never repeat a number, price, date, "
                          "day or time from the message. That line isn't part of the reply.");
}

MarkerSplit splitGist(QStringView reply) {
    return splitMarkerLine(reply, u"gist:");
}

// Errs towards yes: a single digit anywhere is enough, so "the Q3 plan" counts.
bool mentionsNumberOrDate(QStringView text) {
    for (QChar c : text)
        if (c.isDigit() || QStringView(u"$€£¥₹").contains(c))
            return true;
    const QString lower = lowercased(text);
    const QSet<QString>& words = dateAndNumberWords();
    QString word;
    auto inList = [&] { return !word.isEmpty() && words.contains(word); };
    for (QChar c : lower) {
        // Whole words are compared, so "someone" does not match "one". A hyphen ends a word, so
        // "twenty-one" is looked up as "twenty" and then "one", which matches.
        if (c.isLetter() || c == u'\'' || c == QChar(0x2019)) {
            word += c;
            continue;
        }
        if (inList())
            return true;
        word.clear();
    }
    // The last word has no character after it to trigger the lookup in the loop, as in "needs it
    // today".
    return inList();
}

// Tidies only the ends, the spacing and the final mark; a line that breaks any other rule is
// dropped, not repaired. "**Anna needs your sign-off**" for "Anna" loses its asterisks, passes the
// checks and comes back as "Anna needs your sign-off."
std::optional<QString> cleanGist(const std::optional<QString>& gist, const QString& name) {
    if (!gist)
        return std::nullopt;
    // Empty lines at the start are skipped, and whatever follows the first line kept is ignored.
    const QList<QStringView> lines = QStringView(*gist).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    // Every run of white space as one space.
    QString line = trimmedWhere(lines.front(), isGistEdge).toString().simplified();
    // Looser than the ten words the instruction asks for: 14 words pass and 15 do not.
    if (line.isEmpty() || characterCount(line) > 90 || line.split(u' ', Qt::SkipEmptyParts).size() > 14)
        return std::nullopt;
    if (!name.isEmpty() && !lowercased(line).startsWith(lowercased(name)))
        return std::nullopt;
    // The word boundaries let "the users" through but catch "the user's". The pattern is compiled
    // once.
    static const IcuRegex theUser(QStringLiteral("\\bthe user\\b"), IcuRegex::CaseInsensitive);
    if (theUser.search(line) || mentionsNumberOrDate(line))
        return std::nullopt;
    // Added after the length check, so a result can reach 91 characters.
    if (!line.endsWith(u'.') && !line.endsWith(u'?') && !line.endsWith(u'!'))
        line += u'.';
    return line;
}

} // namespace brx
