#include "meetings/RenderPost.h"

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

// One piece of plain text, escaped for styled text: markup characters as
// entities, line breaks as breaks, and every space after another space (or
// at a line's start) as a space that is not collapsed.
void appendEscaped(QString& out, QStringView piece, bool& lineStartOrSpace) {
    for (const QChar c : piece) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\n':
            out += QStringLiteral("<br>");
            lineStartOrSpace = true;
            continue;
        case u' ':
        case u'\t':
            out += lineStartOrSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            lineStartOrSpace = true;
            continue;
        default: out += c; break;
        }
        lineStartOrSpace = false;
    }
}

} // namespace

QString renderPost(const QString& text) {
    const QString plain = slackEntitiesRead(text);
    const QStringView view(plain);
    QString out;
    out.reserve(plain.size() + plain.size() / 4);
    bool lineStartOrSpace = true;
    qsizetype done = 0;
    qsizetype i = 0;
    while (i < view.size()) {
        if (view[i] != u'*') {
            ++i;
            continue;
        }
        // The closing asterisk of a bold run: the next asterisk, when no
        // line break comes first and at least one character lies between.
        qsizetype j = i + 1;
        while (j < view.size() && view[j] != u'*' && view[j] != u'\n')
            ++j;
        if (j < view.size() && view[j] == u'*' && j > i + 1) {
            appendEscaped(out, view.sliced(done, i - done), lineStartOrSpace);
            out += QStringLiteral("<b>");
            appendEscaped(out, view.sliced(i + 1, j - i - 1), lineStartOrSpace);
            out += QStringLiteral("</b>");
            done = j + 1;
            i = j + 1;
        } else {
            // No run starts at i, nor anywhere before j: go on from j (an
            // asterisk may open a run there).
            i = j;
        }
    }
    appendEscaped(out, view.sliced(done), lineStartOrSpace);
    return out;
}

} // namespace brx::meetings
