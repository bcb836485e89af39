#include "model/records/FreshText.h"

#include "foundation/Text.h"
#include "model/records/MessageFolding.h"

namespace brx {

namespace {

// A wrapped attribution is its first line and at most this many more.
constexpr qsizetype kWrappedLines = 2;

// Whether the line at `i` opens an attribution: it starts "On " and it, or
// it joined with one or two of the lines after it, ends "wrote:".
bool opensAttribution(const QStringList& lines, qsizetype i) {
    QString joined = lines[i].trimmed();
    if (!joined.startsWith(u"On "))
        return false;
    for (qsizetype next = i + 1;; ++next) {
        if (joined.endsWith(u"wrote:"))
            return true;
        if (next > i + kWrappedLines || next >= lines.size())
            return false;
        const QString more = lines[next].trimmed();
        if (more.isEmpty())
            return false;
        joined += u' ' + more;
    }
}

} // namespace

QString freshText(const QString& body) {
    const QStringList lines = messageLines(body);
    qsizetype end = 0;
    for (; end < lines.size(); ++end) {
        const QString trimmed = lines[end].trimmed();
        if (trimmed.startsWith(u"-----Original Message-----") || trimmed.startsWith(u'>') ||
            opensAttribution(lines, end))
            break;
    }
    return trimmedText(lines.mid(0, end).join(u'\n'));
}

} // namespace brx
