#include "slack/SlackColleagues.h"
#include "model/OwnAddresses.h"

#include "model/EmailAddress.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace brx {

namespace {

// The domains of public free-mail services: an own address at one of them
// says nothing about where the user works.
constexpr std::array<const char*, 11> kConsumerMailDomains{
    "gmail.com", "googlemail.com", "outlook.com",    "hotmail.com",  "live.com",     "icloud.com",
    "me.com",    "yahoo.com",      "proton.me",      "protonmail.com", "fastmail.com",
};

bool isConsumerMailDomain(const QString& domain) {
    return std::ranges::any_of(kConsumerMailDomains, [&](const char* d) { return domain == QLatin1String(d); });
}

// The domains of the user's own addresses, less the consumer ones.
QSet<QString> workDomains(const AppModel& model) {
    QSet<QString> domains;
    for (const QString& own : allOwnAddresses(model)) {
        const QStringList parts = own.split(u'@', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            continue;
        const QString domain = addressDomain(parts.last());
        if (!isConsumerMailDomain(domain))
            domains.insert(domain);
    }
    return domains;
}

} // namespace

std::optional<QString> slack::emailDomain(QStringView address) {
    if (address.isEmpty() || address.count(u'@') == address.size())
        return std::nullopt;
    return addressDomain(address);
}

bool slack::isColleagueAddress(const AppModel& model, QStringView address) {
    const std::optional<QString> domain = emailDomain(address);
    return domain && workDomains(model).contains(*domain);
}

} // namespace brx
