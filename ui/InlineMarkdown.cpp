/*
 * Turns a message into Qt styled text in one walk from left to right. inlineMarkdown reduces line
 * ends to \n and hands the text to Parser::parse, which writes tags for the marks it can pair up
 * and sends other text through appendEscaped. parse calls itself for the inside of emphasis and,
 * by way of link, for link labels, each time with a narrower range of the same text and a depth
 * one greater. A mark without a partner is written as it stands. link asks isClickableOutsideLink
 * before it writes an anchor; styledPlainText uses the escaping alone.
 */
#include "ui/InlineMarkdown.h"

#include <QUrl>
#include <array>

namespace brx {

namespace {

// Deeper nesting of emphasis than this is shown as written: real messages
// never need more, and a crafted one cannot run the parser deep.
constexpr int kMaxDepth = 6;
// Differs from link's plain -1 so that parse can remember that no "]" is left in its range; both
// are negative, so one test below zero catches either.
constexpr qsizetype kNoCloseBracket = -2;

// Unicode classes characters such as ` + < and $ as symbols, not punctuation, so both tests are
// needed for a backslash to escape them.
bool isAsciiPunctuation(QChar c) { return c.unicode() < 128 && (c.isPunct() || c.isSymbol()); }

// Positions outside the text count as space, so a run at the very end cannot open and one at the
// very start cannot close.
bool isSpaceAt(QStringView s, qsizetype i) { return i < 0 || i >= s.size() || s[i].isSpace(); }
bool isWordAt(QStringView s, qsizetype i) { return i >= 0 && i < s.size() && s[i].isLetterOrNumber(); }

qsizetype runLength(QStringView s, qsizetype i, qsizetype end, QChar c) {
    qsizetype n = 0;
    while (i + n < end && s[i + n] == c)
        ++n;
    return n;
}

// Looks at the end of `out` to judge a space, so a run is recognised even when parse passes it one
// character at a time: "a  b" becomes "a &nbsp;b". A space at the start of an empty `out` also
// becomes &nbsp;.
void appendEscaped(QString& out, QStringView text) {
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        switch (c.unicode()) {
        case u'&':
        case u'<':
        case u'>':
        case u'"': out += QString(c).toHtmlEscaped(); break;
        case u'\n': out += QLatin1String("<br>"); break;
        case u'\t': out += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;"); break;
        case u' ':
            // Styled text folds runs of spaces; only the first of a run
            // stays a breakable space.
            if (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1String("&nbsp;")) ||
                out.endsWith(QLatin1String("<br>")) || out.isEmpty())
                out += QLatin1String("&nbsp;");
            else
                out += QLatin1Char(' ');
            break;
        default: out += c;
        }
    }
}

class Parser {
  public:
    // Keeps only a view: the string behind `text` must outlive the parser.
    Parser(QStringView text, bool webLinksOnly) : s_(text), webLinksOnly_(webLinksOnly) {}

    QString parse(qsizetype from, qsizetype to, int depth) {
        QString out;
        // Kinds of closer known to be missing from some position on in this
        // range: an opener after that position cannot be closed either.
        std::array<qsizetype, 6> missingFrom;
        // Kept per call, since a nested call has its own end. Slots 0 and 1 are for one and two
        // asterisks, 2 and 3 for one and two underscores, 4 for "[".
        missingFrom.fill(-1);
        qsizetype i = from;
        while (i < to) {
            const QChar c = s_[i];
            // Both characters are consumed here, so an escaped mark can open nothing. A backslash
            // before a letter is ordinary text.
            if (c == u'\\' && i + 1 < to && isAsciiPunctuation(s_[i + 1])) {
                appendEscaped(out, s_.mid(i + 1, 1));
                i += 2;
            } else if (c == u'`') {
                const qsizetype n = runLength(s_, i, to, c);
                const qsizetype close = findBackticks(i + n, to, n);
                if (close < 0) {
                    // The whole run is written, so its shorter remainder is not tried as an opener
                    // of its own.
                    appendEscaped(out, s_.mid(i, n));
                    i += n;
                    continue;
                }
                QStringView code = s_.mid(i + n, close - i - n);
                // One space on each side is dropped, which lets a span begin or end with a
                // backtick: "`` ` ``" shows a single backtick.
                if (code.size() >= 2 && code.front() == u' ' && code.back() == u' ')
                    code = code.mid(1, code.size() - 2);
                out += QLatin1String("<tt>");
                appendEscaped(out, code);
                out += QLatin1String("</tt>");
                i = close + n;
            } else if ((c == u'*' || c == u'_') && depth < kMaxDepth && canOpen(i, to)) {
                const qsizetype n = runLength(s_, i, to, c);
                bool done = false;
                // Strong is tried before emphasis. In "**a*" no run of two closes, so the single
                // mark does, giving <i>*a</i>.
                for (const qsizetype want : {qsizetype(2), qsizetype(1)}) {
                    if (n < want)
                        continue;
                    const int kind = (c == u'*' ? 0 : 2) + int(want - 1);
                    if (missingFrom[kind] >= 0 && i >= missingFrom[kind])
                        continue;
                    // Delimiters of the run beyond `want` are text inside.
                    const qsizetype close = findCloser(i + n, to, c, want);
                    if (close < 0) {
                        missingFrom[kind] = i;
                        continue;
                    }
                    const QLatin1String tag = want == 2 ? QLatin1String("b") : QLatin1String("i");
                    out += QLatin1Char('<') + tag + QLatin1Char('>');
                    // The range stops at the closer, so nothing inside can take it as its own.
                    out += parse(i + want, close, depth + 1);
                    out += QLatin1String("</") + tag + QLatin1Char('>');
                    i = close + want;
                    done = true;
                    break;
                }
                if (!done) {
                    appendEscaped(out, s_.mid(i, n));
                    i += n;
                }
            } else if (c == u'*' || c == u'_') {
                // A run that cannot open stands as written, whole: no part of
                // it opens either, so "N10__x__y" keeps its underscores.
                const qsizetype n = runLength(s_, i, to, c);
                appendEscaped(out, s_.mid(i, n));
                i += n;
            } else if (c == u'[' && depth < kMaxDepth && !(missingFrom[4] >= 0 && i >= missingFrom[4])) {
                const qsizetype after = link(out, i, to, depth);
                if (after < 0) {
                    if (after == kNoCloseBracket)
                        missingFrom[4] = i;
                    // Only the bracket is written; what follows it is still read for marks.
                    appendEscaped(out, s_.mid(i, 1));
                    ++i;
                } else {
                    i = after;
                }
            } else {
                appendEscaped(out, s_.mid(i, 1));
                ++i;
            }
        }
        return out;
    }

  private:
    // The start of the next run of exactly `n` backticks, or -1.
    qsizetype findBackticks(qsizetype from, qsizetype to, qsizetype n) const {
        qsizetype i = from;
        while (i < to) {
            if (s_[i] == u'`') {
                const qsizetype run = runLength(s_, i, to, u'`');
                // A longer or shorter run is stepped over whole, so "``a`b``" is one span holding
                // a`b.
                if (run == n)
                    return i;
                i += run;
            } else {
                ++i;
            }
        }
        return -1;
    }

    // An opening run is followed by a non-space; an underscore run also
    // does not stand inside a word (snake_case stays as written).
    bool canOpen(qsizetype i, qsizetype to) const {
        const qsizetype n = runLength(s_, i, to, s_[i]);
        // isSpaceAt sees the whole text, so the second test is what keeps a run at the end of a
        // nested range from opening.
        if (isSpaceAt(s_, i + n) || i + n >= to)
            return false;
        return s_[i] != u'_' || !isWordAt(s_, i - 1);
    }

    bool canClose(qsizetype i, qsizetype want) const {
        if (isSpaceAt(s_, i - 1))
            return false;
        // Only `want` marks are used up, so the character after those decides. In "_a_b_" the
        // middle underscore has a letter after it and the last one closes.
        return s_[i] != u'_' || !isWordAt(s_, i + want);
    }

    // The next closing run of `c` at least `want` long, or -1. Code spans
    // are skipped whole.
    qsizetype findCloser(qsizetype from, qsizetype to, QChar c, qsizetype want) const {
        qsizetype i = from;
        while (i < to) {
            // An escaped mark cannot close. The step may pass `to`, which the loop test allows
            // for.
            if (s_[i] == u'\\') {
                i += 2;
            } else if (s_[i] == u'`') {
                const qsizetype n = runLength(s_, i, to, u'`');
                const qsizetype close = findBackticks(i + n, to, n);
                // Backticks that never close are text, and the search goes on right after them.
                i = close < 0 ? i + n : close + n;
            } else if (s_[i] == c) {
                const qsizetype n = runLength(s_, i, to, c);
                if (n >= want && canClose(i, want))
                    return i;
                i += n;
            } else {
                ++i;
            }
        }
        return -1;
    }

    // A link "[text](address)" starting at `i`: appends it and returns the
    // position after it; -1 when there is none there, kNoCloseBracket when
    // no "]" follows in the range at all.
    qsizetype link(QString& out, qsizetype i, qsizetype to, int depth) {
        qsizetype close = -1;
        for (qsizetype j = i + 1; j < to; ++j) {
            if (s_[j] == u'\\') {
                ++j;
            } else if (s_[j] == u'[') {
                // Giving up at a second "[" leaves that one to be tried by parse, so in "[a
                // [b](address)" the inner link still works.
                return -1;
            } else if (s_[j] == u']') {
                close = j;
                break;
            }
        }
        if (close < 0)
            return kNoCloseBracket;
        if (close + 1 >= to || s_[close + 1] != u'(')
            return -1;
        qsizetype end = -1;
        // The address runs to the first ")"; a space, "(" or "<" before it means this is no link.
        for (qsizetype j = close + 2; j < to; ++j) {
            if (s_[j] == u')') {
                end = j;
                break;
            }
            if (s_[j].isSpace() || s_[j] == u'(' || s_[j] == u'<')
                return -1;
        }
        if (end < 0)
            return -1;
        const QString address = s_.mid(close + 2, end - close - 2).toString();
        const QString label = parse(i + 1, close, depth + 1);
        // Strict mode makes a malformed address an invalid URL, which isClickableOutsideLink
        // refuses.
        const QUrl url(address, QUrl::StrictMode);
        // Enough to tell a web page, because the next test lets through only http, https and
        // mailto.
        const bool web = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0;
        if (!address.isEmpty() && isClickableOutsideLink(url) && (web || !webLinksOnly_)) {
            out += QLatin1String("<a href=\"");
            // Escaping turns a quote into an entity, so the address cannot end the attribute
            // early.
            appendEscaped(out, address);
            out += QLatin1String("\">") + label + QLatin1String("</a>");
        } else {
            out += label;
        }
        return end + 1;
    }


    QStringView s_;
    bool webLinksOnly_ = false;
};

} // namespace

bool isClickableOutsideLink(const QUrl& url) {
    // A URL without a scheme is relative and is refused here.
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

QString styledPlainText(const QString& text) {
    QString lines = text;
    // Pairs go first; the other order would turn each \r\n into two line breaks.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    appendEscaped(out, lines);
    return out;
}

QString inlineMarkdown(const QString& text, MarkdownLinks links) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // `lines` stays alive until parse returns, as the parser's view needs.
    Parser parser(lines, links == MarkdownLinks::webOnly);
    return parser.parse(0, lines.size(), 0);
}

} // namespace brx
