/*
 * Works out who an item is with: personOfLoop builds a person from the counterpart, and
 * personDisplayName looks for a readable name when the counterpart is only an address.
 */
#include "people/LoopPerson.h"

#include "foundation/Text.h"
#include "model/records/RecipientName.h"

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
    const QString shown = trimmedText(loop.counterpart);
    const QString address = shown.contains(u'@') ? shown : loop.counterpartEmail.value_or(QString());
    // The check for an empty address matters: without it, an empty counterpart with no stored
    // address would equal it and be handled as an address.
    const bool isAddress = shown.contains(u'@') || (!address.isEmpty() && lowercased(address) == lowercased(shown));
    if (!isAddress)
        return shown.isEmpty() ? std::nullopt : std::optional(shown);
    std::optional<QString> oneWord;
    if (const auto known = namesByAddress.find(lowercased(address)); known != namesByAddress.end()) {
        const QString stored = trimmedText(known->second);
        if (!stored.isEmpty() && !stored.contains(u'@')) {
            if (stored.contains(u' '))
                return stored;
            // A single word such as "Ann" is held back, because the guess from the address is
            // preferred and this serves only when there is no guess.
            oneWord = stored;
        }
    }
    if (std::optional<QString> guessed = nameFromAddress(address))
        return guessed;
    return oneWord;
}

} // namespace brx
