#include "foundation/MarkdownText.h"

namespace brx {

namespace {

// Every "[label](target)" as its label. A label holds no "]" and a target no
// ")"; anything else is copied as it is.
QString linksAsLabels(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'[') {
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close > i && close + 1 < text.size() && text[close + 1] == u'(') {
                const qsizetype end = text.indexOf(u')', close + 2);
                if (end > close) {
                    out += text.mid(i + 1, close - i - 1);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace

QString plainTextOfMarkdown(QStringView text) { return linksAsLabels(text).simplified(); }

QString plainLinesOfMarkdown(QStringView text) {
    const QString linked = linksAsLabels(text);
    QString out;
    out.reserve(linked.size());
    for (const QChar c : linked)
        if (c != u' ' || (!out.isEmpty() && !out.endsWith(u' ')))
            out += c;
    if (out.endsWith(u' '))
        out.chop(1);
    return out;
}

} // namespace brx
