#include "meetings/RenderPost.h"

#include "ui/InlineMarkdown.h"

#include <QSet>
#include <QStringView>

namespace brx::meetings {

namespace {

// Slack writes &, < and > as entities; the preview shows the characters.
QString slackEntitiesRead(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            const QStringView rest = text.sliced(i);
            if (rest.startsWith(u"&amp;")) {
                out += u'&';
                i += 4;
                continue;
            }
            if (rest.startsWith(u"&lt;")) {
                out += u'<';
                i += 3;
                continue;
            }
            if (rest.startsWith(u"&gt;")) {
                out += u'>';
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A stretch outside every bold run and code span, for the Markdown reader:
// its asterisks escaped, so that each stands as written, and so is a
// backslash before one (or before the bold run or code span that follows),
// which would otherwise escape it.
void appendOutsideBold(QString& out, QStringView piece) {
    for (qsizetype k = 0; k < piece.size(); ++k) {
        const QChar c = piece[k];
        if (c == u'*' || (c == u'\\' && (k + 1 == piece.size() || piece[k + 1] == u'*'))) out += u'\\';
        out += c;
    }
}

// The end of the code span whose opening backticks start at `from` (after
// its closing run of as many backticks), or -1 when none closes it.
// `unclosed` holds the lengths of runs already known to have no closer
// further on, so that each length is searched for once.
qsizetype closingBackticks(QStringView text, qsizetype from, QSet<qsizetype>& unclosed) {
    qsizetype n = 0;
    while (from + n < text.size() && text[from + n] == u'`')
        ++n;
    if (unclosed.contains(n)) return -1;
    qsizetype i = from + n;
    while (i < text.size()) {
        if (text[i] != u'`') {
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < text.size() && text[i + run] == u'`')
            ++run;
        if (run == n)
            return i + run;
        i += run;
    }
    unclosed.insert(n);
    return -1;
}

} // namespace

QString renderPost(const QString& text) {
    const QString plain = slackEntitiesRead(text);
    const QStringView view(plain);
    QString markdown;
    markdown.reserve(plain.size() + plain.size() / 8);
    QSet<qsizetype> unclosedRuns;
    qsizetype done = 0;
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] == u'`') {
            // A code span shows its characters as written, asterisks and
            // backslashes too: it goes to the reader whole.
            const qsizetype close = closingBackticks(view, i, unclosedRuns);
            if (close > i) {
                appendOutsideBold(markdown, view.sliced(done, i - done));
                markdown += view.sliced(i, close - i);
                done = i = close;
                continue;
            }
            while (i < view.size() && view[i] == u'`')
                ++i;
            continue;
        }
        if (view[i] != u'*') {
            ++i;
            continue;
        }
        // The closing asterisk of a bold run: the next asterisk, when no
        // line break comes first and at least one character lies between
        // (a code span there belongs to the run).
        qsizetype j = i + 1;
        while (j < view.size() && view[j] != u'*' && view[j] != u'\n')
            ++j;
        // Markdown takes "**x**" as bold only when x neither starts nor
        // ends with a space, nor ends with a backslash (which would escape
        // the closing asterisk): otherwise the run stays as written, so the
        // preview never shows doubled asterisks.
        const bool bold = j < view.size() && view[j] == u'*' && j > i + 1 && !view[i + 1].isSpace() &&
                          !view[j - 1].isSpace() && view[j - 1] != u'\\';
        if (bold) {
            appendOutsideBold(markdown, view.sliced(done, i - done));
            markdown += QStringLiteral("**");
            markdown += view.sliced(i + 1, j - i - 1);
            markdown += QStringLiteral("**");
            done = j + 1;
            i = j + 1;
        } else {
            ++i;
        }
    }
    appendOutsideBold(markdown, view.sliced(done));
    return inlineMarkdown(markdown);
}

} // namespace brx::meetings
