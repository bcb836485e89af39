// The line a to-do row shows: the written line, else one made by rules from
// the card.

#include "triage/TodoLine.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/CardNames.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace brx {

namespace {

// Counted in user-perceived characters by cutToCharacters. The "…" and an opening such as "Answer
// Arlo: " come on top of it.
constexpr qsizetype kTodoLineLimit = 60;

// The words must be plain lower-case ASCII, since they are looked up with the lowercased result of
// firstWordOf.
QSet<QString> wordSet(std::initializer_list<const char*> words) {
    QSet<QString> set;
    for (const char* word : words)
        set.insert(QString::fromLatin1(word));
    return set;
}

const QSet<QString>& questionWords() {
    static const QSet<QString> words = wordSet({
        "am",   "are",   "is",    "was",  "were",  "can",    "could",
        "would", "will", "shall", "should", "do",  "does",   "did",
        "have", "has",   "had",   "may",  "might", "what",   "when",
        "where", "why",  "how",   "who",  "which", "any",    "anyone"});
    return words;
}

// Both "let's" and "lets" are needed: firstWordOf keeps a straight apostrophe but drops a curly
// one.
const QSet<QString>& requestOpeners() {
    static const QSet<QString> words = wordSet({
        "please", "pls",    "let's",  "lets",     "i",      "i'm",    "we",
        "we're",  "you",    "just",   "quick",    "add",    "approve", "book",
        "call",   "change", "check",  "confirm",  "fix",    "look",   "merge",
        "move",   "remove", "rename", "review",   "schedule", "send", "share",
        "ship",   "sign",   "take",   "update"});
    return words;
}

// A capital followed by a small letter at the start ("Budget", not "A m").
bool startsCapitalised(QStringView text) {
    return text.size() >= 2 && text[0] >= u'A' && text[0] <= u'Z' && text[1] >= u'a' && text[1] <= u'z';
}

QString lowerCapitalisedStart(const QString& text) {
    return startsCapitalised(text) ? lowerFirst(text) : text;
}

// Letters and straight apostrophes of the first word, lowercased: "Please, send" gives "please". A
// word such as "2024" gives an empty string, which is in neither word set.
QString firstWordOf(QStringView text) {
    const QString trimmed = trimmedText(text);
    const qsizetype end = [&] {
        for (qsizetype i = 0; i < trimmed.size(); ++i)
            if (trimmed[i].isSpace())
                return i;
        return trimmed.size();
    }();
    QString word;
    for (QChar c : lowercased(QStringView(trimmed).first(end)))
        if (c.isLetter() || c == u'\'')
            word += c;
    return word;
}

// A run at the start is kept as one space, and lowerCapitalisedStart then finds no capital to
// lower, so pass trimmed text.
QString collapsedSpaces(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (QChar c : text) {
        if (c.isSpace()) {
            if (!inSpace)
                out += u' ';
            inSpace = true;
        } else {
            out += c;
            inSpace = false;
        }
    }
    return out;
}

// "may" isn't in the pattern and stays as written, be it the month or the verb.
QString capitalisedDayAndMonthNames(QString text) {
    static const IcuRegex names(QStringLiteral("\\b(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday|"
                                               "january|february|march|april|june|july|august|september|october|"
                                               "november|december)\\b"),
                                IcuRegex::CaseInsensitive);
    for (const TextRange& r : names.matches(text)) {
        const QString word = QStringView(text).sliced(r.start, r.end - r.start).toString();
        // The ranges were found before the first replacement. They stay right because changing the
        // case of these names keeps their length.
        text.replace(r.start, r.end - r.start, upperFirst(lowercased(word)));
    }
    return text;
}

// The first `limit` user-perceived characters, or none when the text has no
// more than that.
std::optional<QString> cutToCharacters(QStringView text, qsizetype limit) {
    // Counting graphemes keeps an emoji or an accented letter made of several code units in one
    // piece. The finder gives -1 past the end, so a text shorter than the limit, or empty, ends
    // the loop early and counts as not cut.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype n = 0; n < limit && end >= 0; ++n)
        end = finder.toNextBoundary();
    if (end < 0 || end >= text.size())
        return std::nullopt;
    return text.first(end).toString();
}

// The first of title, gist and place that has something in it; the title is tested, but its
// display form is what is shown.
QString replySubject(const Loop& loop) {
    if (!trimmedText(loop.title).isEmpty())
        return trimmedText(loop.displayTitle());
    if (loop.gist && !trimmedText(*loop.gist).isEmpty())
        return trimmedText(*loop.gist);
    return QStringLiteral("A message in ") + (loop.slack ? trimmedText(loop.slack->place) : QStringLiteral("Slack"));
}

// A GitHub review says "Review" once: a title that starts with the word
// (as in "Review: faster start-up") gives only what follows it.
QString reviewLine(const Loop& loop) {
    const QString ask = shortenAsk(askText(loop), loop.counterpart);
    if (loop.source != Loop::Source::github)
        return ask;
    return QStringLiteral("Review \u201C") + withoutLeadingWord(ask, u"Review") + QStringLiteral("\u201D");
}

QString handoffLine(const Loop& loop) {
    // The index is checked against both ends of the list before use; without a next step the
    // card's title stands in.
    if (const std::optional<qsizetype> next = loop.nextStepIndex(); next && loop.steps && *next >= 0 &&
                                                                      *next < qsizetype(loop.steps->size()))
        return (*loop.steps)[std::size_t(*next)].title;
    return loop.displayTitle();
}

} // namespace

// The question test comes first, so "Please send it?" is a question by its ending and "Can you
// send it." is one by its first word, although each would also pass as a request.
TodoTextKind todoTextKind(QStringView text) {
    static const IcuRegex asks(QStringLiteral("\\?\\s*$"));
    static const IcuRegex tells(QStringLiteral("[.!]\\s*$"));
    const QString first = firstWordOf(text);
    if (asks.search(text) || questionWords().contains(first))
        return TodoTextKind::question;
    if (tells.search(text) || requestOpeners().contains(first))
        return TodoTextKind::request;
    return TodoTextKind::other;
}

QString shortenForTodo(const QString& text) {
    // Names of days come after the lowering, which undoes it where needed: "Friday sync" turns
    // into "friday sync" and back into "Friday sync".
    QString out = capitalisedDayAndMonthNames(lowerCapitalisedStart(collapsedSpaces(text)));
    const std::optional<QString> cut = cutToCharacters(out, kTodoLineLimit);
    if (!cut)
        return out;
    out = *cut;
    // Cuts back to before the last white space, since the limit may have fallen inside a word.
    // Text without any white space keeps its first 60 characters.
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (!out[i].isSpace())
            continue;
        qsizetype start = i;
        while (start > 0 && out[start - 1].isSpace())
            --start;
        out.truncate(start);
        break;
    }
    // Drops punctuation left hanging by the cut, so that "the budget," ends as "the budget…".
    static const IcuRegex trailing(QStringLiteral("[\\s,;:\u2013\u2014-]+$"));
    if (const std::optional<IcuRegex::Match> m = trailing.firstMatch(out))
        out.truncate(m->range.start);
    return out + QChar(0x2026);
}

QString todoFallbackLine(const QString& subject, const QString& name) {
    const bool named = !name.isEmpty();
    switch (todoTextKind(subject)) {
    case TodoTextKind::question:
        return (named ? QStringLiteral("Answer ") + name + QStringLiteral(": ") : QStringLiteral("Answer: ")) +
               shortenForTodo(subject);
    case TodoTextKind::request:
        return (named ? QStringLiteral("Reply to ") + name + QStringLiteral(": ") : QStringLiteral("Reply: ")) +
               shortenForTodo(subject);
    case TodoTextKind::other:
        break;
    }
    // Unlike the two forms above, this one doesn't pass through shortenForTodo, so the
    // 60-character limit doesn't apply to the subject.
    return (named ? QStringLiteral("Reply to ") + name + QStringLiteral(" about ") : QStringLiteral("Reply about ")) +
           lowerCapitalisedStart(subject);
}

// A written line of nothing but white space counts as missing, and the card's kind then picks the
// rule.
QString todoLine(const Loop& loop) {
    if (loop.todoTitle) {
        const QString written = trimmedText(*loop.todoTitle);
        if (!written.isEmpty())
            return written;
    }
    switch (loop.kind) {
    case Loop::Kind::reply:
        return todoFallbackLine(replySubject(loop), firstName(loop.counterpart));
    case Loop::Kind::review:
        return reviewLine(loop);
    case Loop::Kind::handoff:
        return handoffLine(loop);
    case Loop::Kind::recap:
        return QStringLiteral("Send the recap of ") + loop.counterpart;
    default:
        return loop.displayTitle();
    }
}

} // namespace brx
