/*
 * Hands QML's texts to the list's builders of marked text: a message goes straight through, a
 * sentence once its phrase maps are typed parts.
 */
#include "list/MarkedText.h"

#include "list/QuestionHighlight.h"
#include "ui/SentenceText.h"

#include <QVariantMap>

namespace brx {

QString MarkedText::questions(const QString& message, const QColor& highlight, const QColor& ink) {
    return list::questionHighlighted(message, highlight, ink);
}

QString MarkedText::sentence(const QVariantList& phrases) {
    std::vector<list::Phrase> parts;
    for (const QVariant& phrase : phrases) {
        const QVariantMap values = phrase.toMap();
        // A missing key gives empty text or a plain phrase.
        parts.push_back({values.value(QStringLiteral("text")).toString(), values.value(QStringLiteral("strong")).toBool()});
    }
    return list::sentenceStyledText(parts);
}

} // namespace brx
