/*
 * Scans an answer for "[[key]]" markers, copying the text between them and collecting each
 * distinct key. An opening that cannot be a marker stays in the text as written, and the scan goes
 * on right behind it. One that may still be arriving at the end is hidden, so the function can be
 * run again on a growing answer.
 */
#include "chat/Citations.h"

#include "foundation/Text.h"

#include <QTextBoundaryFinder>

namespace brx::chat {

namespace {

constexpr qsizetype kLongestKey = 200;

// Whether the text has more than `limit` user-perceived characters, without
// counting past what decides it.
bool longerThan(QStringView text, qsizetype limit) {
    // A character takes at least one UTF-16 unit, so a text of no more than `limit` units cannot
    // be longer.
    if (text.size() <= limit)
        return false;
    // Bounds the work on a long text: with a limit of 200 at most 3200 units are examined.
    const qsizetype window = std::min<qsizetype>(text.size(), limit * 16);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        if (++count > limit)
            return true;
    return window < text.size(); // more than 16 units a character: the rest counts
}

bool isSpace(QChar c) { return c == u' ' || c == u'\t'; }

void dropTrailingSpaces(QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    text.truncate(end);
}

// Line breaks are not trimmed, so a key with one at its edge is still refused by
// holdsBreakOrBracket.
QStringView trimKey(QStringView key) {
    return trimmedWhere(key, [](char32_t c) { return QChar::isSpace(c) && !isLineBreak(c); });
}

// The bracket first: in a run of openings it is met at once.
bool holdsBreakOrBracket(QStringView text) { return text.contains(u'[') || text.contains(u'\n'); }

} // namespace

CitedAnswer stripCitations(QStringView text) {
    CitedAnswer answer;
    qsizetype at = 0;                   // start of the remaining input
    qsizetype close = -2;               // the first "]]" at or after `closeFrom` (-1: none)
    qsizetype closeFrom = text.size() + 1;
    // Remembers the last search, as `from` only grows: a close still ahead is reused, and a search
    // that found none is not repeated. Without this, many openings in a long text would each scan
    // to its end. The starting values make the first call search.
    const auto firstClose = [&](qsizetype from) {
        if (close == -1 && from >= closeFrom)
            return qsizetype(-1);
        if (close >= from && from >= closeFrom)
            return close;
        closeFrom = from;
        close = text.indexOf(u"]]", from);
        return close;
    };
    while (true) {
        const qsizetype open = text.indexOf(u"[[", at);
        if (open < 0) {
            answer.text += text.mid(at);
            break;
        }
        const QStringView before = text.mid(at, open - at);
        const qsizetype afterStart = open + 2;
        const qsizetype end = firstClose(afterStart);
        // No close is left. What follows is hidden only while it could still become a key; a line
        // break, a "[" or more than 200 characters proves it is plain text.
        if (end < 0) {
            const QStringView after = text.mid(afterStart);
            if (holdsBreakOrBracket(after) || longerThan(after, kLongestKey)) {
                answer.text += before;
                answer.text += u"[[";
                at = afterStart;
                continue;
            }
            answer.text += before;
            dropTrailingSpaces(answer.text);
            break;
        }
        const QStringView key = trimKey(text.mid(afterStart, end - afterStart));
        // Resuming just after the "[[" lets a marker inside the refused stretch be found: "[[a
        // [[b]]" gives the text "[[a" and the key "b".
        if (key.isEmpty() || holdsBreakOrBracket(key) || longerThan(key, kLongestKey)) {
            answer.text += before;
            answer.text += u"[[";
            at = afterStart;
            continue;
        }
        answer.text += before;
        if (!answer.keys.contains(key.toString()))
            answer.keys << key.toString();
        dropTrailingSpaces(answer.text);
        at = end + 2;
        // At the start of a line the spaces after the marker go too, so the line does not begin
        // indented.
        if (answer.text.isEmpty() || answer.text.endsWith(u'\n')) {
            while (at < text.size() && isSpace(text[at]))
                ++at;
        } else if (at < text.size()) {
            qsizetype width = 1;
            const char32_t next = codePointAt(text, at, &width);
            // Keeps words apart without doubling spaces: "Paid[[card:1]]today" and "Paid
            // [[card:1]] today" both give "Paid today", and "Paid [[card:1]]." gives "Paid.".
            // Before another marker nothing is added; the last of a run decides.
            if (!QChar::isSpace(next) && !QChar::isPunct(next) && !text.mid(at).startsWith(u"[["))
                answer.text += u' ';
        }
    }
    return answer;
}

} // namespace brx::chat
