/*
 * Forms the key that stands for a person or a company, and derives a company from the domain of a
 * mail address.
 */
#include "people/Person.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "people/PublicMail.h"

#include <QStringList>

namespace brx {

BRX_RECORD_IMPL(Person, BRX_PERSON_FIELDS)

QString Person::key() const {
    // The domain is tested first, so a company that also has an address does not share a key with
    // the person at that address.
    if (domain) return QStringLiteral("org:") + *domain;
    if (email) return lowercased(*email);
    return QStringLiteral("name:") + lowercased(name);
}

std::optional<Person> Person::companyFromEmail(const std::optional<QString>& address) {
    if (!address)
        return std::nullopt;
    // Text without an "@" is taken whole as the domain, while "ann@" leaves "ann", which fails the
    // test for a dot.
    const QStringList parts = lowercased(*address).split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    const QString domain = parts.last();
    if (!domain.contains(QLatin1Char('.')) || people::isPublicMailDomain(domain))
        return std::nullopt;
    const QStringList labels = domain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (!labels.isEmpty() && people::isPublicMailProvider(labels.first()))
        return std::nullopt;
    static const QStringList skipped{QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("corp"),
                                     QStringLiteral("us"),   QStringLiteral("eu"),    QStringLiteral("uk"),
                                     QStringLiteral("www")};
    // For mail.acme.com, "mail" is skipped and "acme" gives the name "Acme"; the domain stays
    // mail.acme.com in full. When every label is skipped there is no company.
    for (const QString& label : labels) {
        if (skipped.contains(label))
            continue;
        return Person{label.left(1).toUpper() + label.mid(1), std::nullopt, domain};
    }
    return std::nullopt;
}

} // namespace brx
