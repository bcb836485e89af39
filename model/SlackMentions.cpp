/*
 * Cuts the text at each "<@" and keeps the letters and digits that open the pieces after it.
 */
#include "model/SlackMentions.h"

#include <QList>

namespace brx {

namespace {

// The length of the run of letters and digits at the start of `text`.
qsizetype letterDigitRun(QStringView text) {
    qsizetype at = 0;
    while (at < text.size()) {
        char32_t code = text[at].unicode();
        qsizetype width = 1;
        // A character above U+FFFF takes two units and must be classified whole; a lone surrogate
        // is no letter and ends the run.
        if (QChar::isHighSurrogate(code) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[at], text[at + 1]);
            width = 2;
        }
        if (!QChar::isLetterOrNumber(code))
            break;
        at += width;
    }
    return at;
}

} // namespace

TextList slackMentionIDs(const QString& text) {
    TextList ids;
    const QList<QStringView> parts = QStringView(text).split(u"<@");
    // The piece before the first "<@" is no mention: "hi <@W123|ann>" splits into "hi " and
    // "W123|ann>", whose run stops at "|".
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype run = letterDigitRun(parts[i]);
        if (run > 0)
            ids.push_back(parts[i].left(run).toString());
    }
    return ids;
}

} // namespace brx
