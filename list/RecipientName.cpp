/*
 * Settles what name a recipient is shown by. recipientName tries three sources in turn: the name
 * that came with the address, the table of names by address, and a guess read out of the address
 * itself by nameFromAddress. An address in the skip set gets no name at all. The guess works on
 * whole code points and gives up unless the part before the "@" splits into two or more words made
 * of letters alone.
 */
#include "list/RecipientName.h"

#include "foundation/Text.h"
#include "google/FirstName.h"

#include <QChar>
#include <QStringList>

namespace brx {

namespace {

// Tested against the first word of a guess only, in lower case: "team.berlin" is refused, while
// "berlin.team" passes as "Berlin Team".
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

// Code points of a text.
std::u32string codePoints(QStringView s) {
    std::u32string out;
    out.reserve(std::size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        // A surrogate pair becomes one code point and its second half is skipped; an unpaired half
        // is kept as it is.
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

QString fromCodePoints(const std::u32string& s) {
    return QString::fromUcs4(s.data(), qsizetype(s.size()));
}

// Splits where a lowercase letter is followed by an uppercase one.
std::vector<std::u32string> splitAtCamelCase(const std::u32string& s) {
    std::vector<std::u32string> out(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // "annaLee" gives "anna" and "Lee"; a run of capitals is not split, so "JDoe" stays whole.
        if (i > 0 && QChar::isLower(s[i - 1]) && QChar::isUpper(s[i])) out.emplace_back();
        out.back().push_back(s[i]);
    }
    return out;
}

bool equalsIgnoringCase(QStringView a, QStringView b) {
    return textEquals(lowercased(a), lowercased(b));
}

} // namespace

std::optional<QString> nameFromAddress(QStringView address) {
    QStringView local;
    // Takes the first non-empty piece around "@"; an empty address leaves `local` empty and ends
    // in no name below.
    for (QStringView piece : address.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        local = piece;
        break;
    }

    std::vector<std::u32string> pieces;
    std::u32string current;
    for (char32_t c : codePoints(local)) {
        if (c == U'.' || c == U'-' || c == U'_') {
            if (!current.empty()) pieces.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    // Capitals are tried only when the separators gave a single piece: in "annaLee.smith" the
    // first word stays whole and becomes "Annalee".
    if (pieces.size() == 1) pieces = splitAtCamelCase(pieces.front());
    if (pieces.size() < 2) return std::nullopt;

    for (const auto& piece : pieces)
        for (char32_t c : piece)
            if (!QChar::isLetter(c)) return std::nullopt;
    // A lone initial is too little to go by: "j.smith" gives no name.
    if (pieces.front().size() < 2 || guessStopWords().contains(lowercased(fromCodePoints(pieces.front()))))
        return std::nullopt;

    QStringList words;
    for (const auto& piece : pieces) {
        const QString lower = lowercased(fromCodePoints(piece));
        // Split again after lowercasing, since that can change the number of code points.
        const std::u32string cps = codePoints(lower);
        words.push_back(fromCodePoints(cps.substr(0, 1)).toUpper() + fromCodePoints(cps.substr(1)));
    }
    return words.join(QLatin1Char(' '));
}

std::optional<QString> recipientName(const std::optional<QString>& name, const QString& address,
                                     const std::set<QString>& skip, const TextMap<QString>& namesByAddress) {
    // Both `skip` and `namesByAddress` must hold their addresses in lower case for these lookups
    // to match.
    const QString lower = lowercased(address);
    if (skip.contains(lower)) return std::nullopt;
    if (name && !name->isEmpty() && !equalsIgnoringCase(*name, address) && !name->contains(QLatin1Char('@')))
        return firstName(*name, address);
    // A name from the table is returned whole, not passed through firstName.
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
