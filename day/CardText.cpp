#include "day/CardText.h"

#include "foundation/Text.h"

#include <QTextBoundaryFinder>

namespace brx::day {

QString plainText(QStringView text) {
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

std::vector<QString> questionsIn(QStringView text) {
    std::vector<QString> found;
    const QString whole = text.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, whole);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QString sentence = trimmedText(QStringView(whole).mid(start, end - start));
        start = end;
        if (!sentence.isEmpty() && sentence.contains(u'?'))
            found.push_back(sentence);
    }
    return found;
}

} // namespace brx::day
