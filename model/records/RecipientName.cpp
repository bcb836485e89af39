#include "model/records/RecipientName.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/records/PersonFirstName.h"

#include <QChar>
#include <QStringList>

namespace brx {

namespace {

const std::set<QString>& guessStopWords() {
    static const std::set<QString> words = [] {
        std::set<QString> s;
        for (const char* w :
             {"info", "team", "hello", "support", "sales", "admin", "no", "noreply", "do", "the", "mail"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

} // namespace

std::optional<QString> nameFromAddress(QStringView address) {
    QStringView local;
    for (QStringView piece : address.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        local = piece;
        break;
    }

    QString separated = local.toString();
    separated.replace(QLatin1Char('-'), QLatin1Char('.')).replace(QLatin1Char('_'), QLatin1Char('.'));
    QStringList pieces = separated.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() == 1) pieces = splitCamelCase(pieces.front());
    if (pieces.size() < 2) return std::nullopt;

    qsizetype firstLength = 0;
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        for (qsizetype i = 0, w = 0; i < pieces[p].size(); i += w) {
            if (!QChar::isLetter(codePointAt(pieces[p], i, &w))) return std::nullopt;
            if (p == 0) ++firstLength;
        }
    }
    if (firstLength < 2 || guessStopWords().contains(lowercased(pieces.front()))) return std::nullopt;

    QStringList words;
    for (const QString& piece : pieces)
        words.push_back(upperFirst(lowercased(piece)));
    return words.join(QLatin1Char(' '));
}

std::optional<QString> recipientName(const std::optional<QString>& name, const QString& address,
                                     const std::set<QString>& skip, const TextMap<QString>& namesByAddress) {
    const QString lower = lowercased(address);
    if (skip.contains(lower)) return std::nullopt;
    if (name && !name->isEmpty() && !equalsIgnoringCase(*name, address) && !name->contains(QLatin1Char('@')))
        return firstName(*name, address);
    if (auto known = namesByAddress.find(lower); known != namesByAddress.end() && !known->second.isEmpty() &&
                                                 !known->second.contains(QLatin1Char('@')))
        return known->second;
    const auto guess = nameFromAddress(address);
    if (!guess) return std::nullopt;
    QString first = firstName(*guess, QString());
    if (first.isEmpty()) return std::nullopt;
    return first;
}

} // namespace brx
