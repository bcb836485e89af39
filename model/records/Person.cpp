#include "model/records/Person.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/records/PublicMail.h"

#include <QStringList>

namespace brx {

BRX_RECORD_IMPL(Person, BRX_PERSON_FIELDS)

QString Person::key() const {
    if (domain) return QStringLiteral("org:") + *domain;
    if (email) return lowercased(*email);
    return QStringLiteral("name:") + lowercased(name);
}

std::optional<Person> companyFromEmail(const QString& address) {
    const QString lower = lowercased(trimmedText(address));
    const QString domain = lower.mid(lower.lastIndexOf(u'@') + 1);
    if (!domain.contains(u'.') || people::isPublicMailDomain(domain) ||
        people::isPublicMailProvider(QStringView(domain).left(domain.indexOf(u'.'))))
        return std::nullopt;
    static const QStringList passedOver{QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("corp"),
                                        QStringLiteral("us"),   QStringLiteral("eu"),    QStringLiteral("uk"),
                                        QStringLiteral("www")};
    for (const QString& label : domain.split(u'.', Qt::SkipEmptyParts))
        if (!passedOver.contains(label))
            return Person{upperFirst(label), std::nullopt, domain};
    return std::nullopt;
}

std::optional<QString> companyWord(const std::optional<QString>& address) {
    if (!address)
        return std::nullopt;
    const std::optional<Person> company = companyFromEmail(*address);
    if (!company || company->name.isEmpty())
        return std::nullopt;
    int vowels = 0;
    for (const QChar c : company->name) {
        if (!c.isLetter())
            return std::nullopt;
        if (QStringLiteral("aeiouy").contains(c.toLower()))
            ++vowels;
    }
    if (vowels < 2)
        return std::nullopt;
    return company->name;
}

} // namespace brx
