/*
 * Holds the rules by which people and companies are keyed, matched to loops and named. A set
 * domain makes a Person a company, and key, matches and firstName all test it before anything
 * else. Loop::person and companyFromEmail build their values with a folded address or domain. The
 * address comparisons in matches rely on that, because they fold only the loop's side.
 */
#include "model/records/Person.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/records/FirstName.h"
#include "model/records/PublicMail.h"
#include "model/records/RecipientName.h"

#include <QStringList>
#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(Person, BRX_PERSON_FIELDS)

QString Person::key() const {
    if (domain)
        return QStringLiteral("org:") + *domain;
    if (email)
        return keyFold(*email);
    return QStringLiteral("name:") + keyFold(name);
}

bool Person::matches(const Loop& loop) const {
    // The "@" put in front makes the whole domain count: for the domain "b.org", neither "ab.org"
    // nor "mail.b.org" matches.
    if (domain)
        return loop.counterpartEmail && keyFold(*loop.counterpartEmail).endsWith(u'@' + *domain);
    // Names decide only when an address is missing on either side; two different addresses are a
    // mismatch even if the names are equal.
    if (email && loop.counterpartEmail)
        return keyFold(*loop.counterpartEmail) == *email;
    return keyFold(loop.counterpart) == keyFold(name);
}

QString Person::firstName() const {
    if (domain)
        return name;
    return brx::firstName(name, email.value_or(QString()));
}

std::optional<QString> Person::displayName(const Loop& loop, const TextMap<QString>& names) {
    const QString shown = trimmedText(loop.counterpart);
    const QString address = shown.contains(u'@') ? shown : loop.counterpartEmail.value_or(QString());
    const bool isAddress = shown.contains(u'@') || (!address.isEmpty() && equalsIgnoringCase(address, shown));
    // An empty counterpart ends here with none even when the loop has an address, since a
    // non-empty address cannot equal it. Past this point the address is never empty.
    if (!isAddress)
        return shown.isEmpty() ? std::nullopt : std::optional(shown);
    std::optional<QString> oneWord;
    if (const auto known = names.find(keyFold(address)); known != names.end()) {
        const QString stored = trimmedText(known->second);
        if (!stored.isEmpty() && !stored.contains(u'@')) {
            // A blank of any kind makes it a whole name.
            if (std::ranges::any_of(stored, [](QChar c) { return c.isSpace(); }))
                return stored;
            oneWord = stored;
        }
    }
    if (std::optional<QString> guessed = nameFromAddress(address))
        return guessed;
    return oneWord;
}

// The person of a loop lives here with the rest of the person rules.
std::optional<Person> Loop::person() const {
    if (isFromCodingAgent() || kind == Kind::recap)
        return std::nullopt;
    if (trimmedText(counterpart).isEmpty())
        return std::nullopt;
    Person p;
    // The name keeps its blanks as written; trimming serves only the test for emptiness above.
    p.name = counterpart;
    // A blank address is no address: it would key the person as "".
    if (counterpartEmail && !trimmedText(*counterpartEmail).isEmpty())
        p.email = keyFold(*counterpartEmail);
    return p;
}

bool isConsumerMailDomain(QStringView domain) {
    const QString folded = keyFold(domain);
    if (people::isPublicMailDomain(folded))
        return true;
    const QStringList labels = folded.split(u'.', Qt::SkipEmptyParts);
    return !labels.isEmpty() && people::isPublicMailProvider(labels.first());
}

std::optional<Person> companyFromEmail(const QString& address) {
    const QStringList parts = keyFold(address).split(u'@', Qt::SkipEmptyParts);
    // Empty parts are dropped by the split, so an empty text or one made only of "@" signs leaves
    // nothing to read.
    if (parts.isEmpty())
        return std::nullopt;
    const QString domain = parts.last();
    if (!domain.contains(u'.') || isConsumerMailDomain(domain))
        return std::nullopt;
    static const QStringList skipped{QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("corp"),
                                     QStringLiteral("us"),   QStringLiteral("eu"),    QStringLiteral("uk"),
                                     QStringLiteral("www")};
    // For "mail.acme.com" the label "mail" is passed over and the name becomes "Acme", while the
    // stored domain keeps all three labels.
    for (const QString& label : domain.split(u'.', Qt::SkipEmptyParts))
        if (!skipped.contains(label))
            return Person{upperFirst(label), std::nullopt, domain};
    return std::nullopt;
}

std::optional<QString> companyLabel(const std::optional<QString>& address) {
    if (!address)
        return std::nullopt;
    const std::optional<Person> company = companyFromEmail(*address);
    if (!company || company->name.isEmpty())
        return std::nullopt;
    // Read by code point, so that a letter stored as a surrogate pair is judged whole; its halves
    // alone would not count as letters.
    for (const char32_t c : company->name.toUcs4())
        if (!QChar::isLetter(c))
            return std::nullopt;
    qsizetype vowels = 0;
    // The name begins with a capital, so it is folded before its characters are looked up among
    // the lower-case vowels.
    for (const QChar c : keyFold(company->name))
        if (QStringLiteral("aeiouy").contains(c))
            ++vowels;
    if (vowels < 2)
        return std::nullopt;
    return company->name;
}

} // namespace brx
