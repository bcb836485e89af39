/*
 * Turns addresses and partly known names into text for display. The map builders index people by
 * folded address, and recipientName tries the given name, then such a map, then a guess by
 * nameFromAddress, ending with no name when all of them fail. The remaining functions build reply
 * entries and short phrases from values passed in and keep no state.
 */
#include "model/records/RecipientName.h"

#include "foundation/Text.h"
#include "model/Activity.h"
#include "model/records/FirstName.h"
#include "model/records/PersonFirstName.h"

#include <QChar>
#include <QStringList>

namespace brx {

namespace {

// Compared with the lowercased first piece only, so "no-reply" is refused for its "no", while a
// later piece such as "team" is let through.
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

// Walks the people with an address, first met first, once per lowercased
// address.
template <typename Value>
TextMap<QString> byAddress(const std::vector<Person>& people, Value value) {
    TextMap<QString> out;
    for (const Person& person : people)
        if (person.email && !person.email->isEmpty())
            out.try_emplace(keyFold(*person.email), value(person));
    return out;
}

} // namespace

TextMap<QString> namesByAddress(const std::vector<Person>& people) {
    return byAddress(people, [](const Person& p) { return p.name; });
}

TextMap<QString> displayNamesByAddress(const std::vector<Person>& people) {
    return byAddress(people, calledName);
}

QString calledName(const Person& person) { return person.firstName(); }

// For a local part "jane.doe" the pieces are "jane" and "doe", and the result is "Jane Doe".
std::optional<QString> nameFromAddress(QStringView address) {
    QStringView local;
    // Takes the first non-empty piece, so text without an "@" is treated as a local part in whole.
    for (QStringView piece : address.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        local = piece;
        break;
    }

    QString separated = local.toString();
    separated.replace(QLatin1Char('-'), QLatin1Char('.')).replace(QLatin1Char('_'), QLatin1Char('.'));
    QStringList pieces = separated.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Camel case is tried only when no separator split the text, so "JaneDoe" gives two pieces but
    // "JaneDoe.smith" keeps "JaneDoe" as one.
    if (pieces.size() == 1) pieces = splitCamelCase(pieces.front());
    if (pieces.size() < 2) return std::nullopt;

    qsizetype firstLength = 0;
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        // Steps by code point, with `w` holding the width of the last one, so a letter stored as a
        // surrogate pair is tested whole and counts once towards firstLength.
        for (qsizetype i = 0, w = 0; i < pieces[p].size(); i += w) {
            // One digit or other sign anywhere refuses the whole guess: "jane.doe2" gives none.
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
    // A given name that fails these tests does not end the search; the map and then the guess are
    // still tried.
    if (name && !name->isEmpty() && !equalsIgnoringCase(*name, address) && !name->contains(QLatin1Char('@')))
        return firstName(*name, address);
    // Returned as the map holds it, without shortening, so the choice of map decides whether a
    // full or a called name is shown.
    if (auto known = namesByAddress.find(lower); known != namesByAddress.end() && !known->second.isEmpty() &&
                                                 !known->second.contains(QLatin1Char('@')))
        return known->second;
    const auto guess = nameFromAddress(address);
    if (!guess) return std::nullopt;
    QString first = firstName(*guess, QString());
    if (first.isEmpty()) return std::nullopt;
    return first;
}

std::vector<EmailAddress> addressEntries(const std::optional<TextList>& addresses, const QString& single,
                                         const QString& name, const QString& nameAddress) {
    const auto entry = [&](const QString& address) {
        return EmailAddress{equalsIgnoringCase(address, nameAddress) ? name : QString(), address};
    };
    std::vector<EmailAddress> out;
    // A list with a single address is passed over in favour of `single`, so the result always has
    // at least one entry.
    if (addresses && addresses->size() > 1) {
        for (const QString& address : *addresses)
            out.push_back(entry(address));
    } else {
        out.push_back(entry(single));
    }
    return out;
}

QString addressLine(const QString& label, const QString& name, const QString& address) {
    QString line = label + u' ';
    // A name that only repeats the address is dropped, so the address is not shown twice.
    if (!name.isEmpty() && !equalsIgnoringCase(name, address))
        line += name + QStringLiteral(" \u00B7 ");
    return line + address;
}

// The result depends on both the number of people n and the number of known names k; with no
// people at all it reads "All 0".
QString namesPhrase(const std::vector<std::optional<QString>>& names) {
    const qsizetype n = qsizetype(names.size());
    QStringList known;
    for (const std::optional<QString>& name : names)
        if (name)
            known.push_back(*name);
    const qsizetype k = known.size();
    if (k == 0)
        return QStringLiteral("All ") + QString::number(n);
    // Three people with two known names give "A, B and 1 more"; three known out of three give "A,
    // B, C" with nothing added.
    if (n < 4 || k < 3) {
        QString out = known.join(QStringLiteral(", "));
        if (k < n)
            out += QStringLiteral(" and ") + QString::number(n - k) + QStringLiteral(" more");
        return out;
    }
    // The rest counts the known names left out as well as the unknown ones: five people with three
    // known names give "A, B and 3 more".
    return known[0] + QStringLiteral(", ") + known[1] + QStringLiteral(" and ") + QString::number(n - 2) +
           QStringLiteral(" more");
}

QString activitySourceWord(const Activity& activity) {
    return activity.slack ? QStringLiteral("Slack") : QStringLiteral("Gmail");
}

QString notifiesAllLine(qint64 count, const QString& channel) {
    return QStringLiteral("Notifies all ") + QString::number(count) + QStringLiteral(" people in ") + channel +
           u'.';
}

} // namespace brx
