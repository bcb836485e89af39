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

} // namespace brx
