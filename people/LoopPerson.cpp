#include "people/LoopPerson.h"

#include "foundation/Text.h"

namespace brx {

std::optional<Person> personOfLoop(const Loop& loop) {
    if (loop.isFromCodingAgent() || loop.kind == Loop::Kind::recap)
        return std::nullopt;
    const QString name = trimmedText(loop.counterpart);
    if (name.isEmpty())
        return std::nullopt;
    Person p;
    p.name = name;
    if (loop.counterpartEmail && !trimmedText(*loop.counterpartEmail).isEmpty())
        p.email = lowercased(trimmedText(*loop.counterpartEmail));
    return p;
}

std::optional<QString> personDisplayName(const Loop& loop, const TextMap<QString>& namesByAddress) {
    const QString name = trimmedText(loop.counterpart);
    if (!name.isEmpty() && !name.contains(u'@'))
        return name;
    QString address = loop.counterpartEmail ? trimmedText(*loop.counterpartEmail) : QString();
    if (address.isEmpty())
        address = name;
    if (address.isEmpty())
        return std::nullopt;
    if (const auto known = namesByAddress.find(lowercased(address));
        known != namesByAddress.end() && !trimmedText(known->second).isEmpty())
        return trimmedText(known->second);
    return address;
}

} // namespace brx
