// A sentence of phrases as styled text. Phrases are one line: escaping the
// markup characters is all the text needs.

#include "ui/SentenceText.h"

#include <QVariantMap>

namespace brx::list {

QString sentenceStyledText(const std::vector<Phrase>& phrases) {
    QString out;
    bool bold = false;
    for (const Phrase& phrase : phrases) {
        if (phrase.text.isEmpty())
            continue;
        if (phrase.strong != bold)
            out += phrase.strong ? QStringLiteral("<b>") : QStringLiteral("</b>");
        bold = phrase.strong;
        out += phrase.text.toHtmlEscaped();
    }
    if (bold)
        out += QStringLiteral("</b>");
    return out;
}

QVariantList sentencePhraseMaps(const std::vector<Phrase>& phrases) {
    QVariantList out;
    for (const Phrase& p : phrases)
        out.push_back(QVariantMap{{QStringLiteral("text"), p.text}, {QStringLiteral("strong"), p.strong}});
    return out;
}

} // namespace brx::list
