#include "foundation/MarkdownText.h"

namespace brx {

QString plainTextOfMarkdown(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // "[label](target)": the label only. A label holds no "]" and a
        // target no ")"; anything else is copied as it is.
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
    return out.simplified();
}

} // namespace brx
