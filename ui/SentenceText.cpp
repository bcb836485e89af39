// A sentence of phrases as styled text. Phrases are one line: escaping the
// markup characters is all the text needs.

#include "ui/SentenceText.h"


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

} // namespace brx::list
