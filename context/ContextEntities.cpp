/*
 * Gives the context graph's values their behaviour: reading addresses and domains out of an
 * entity's prefixed identity keys, and comparing and hashing search scopes. Equality and hashing
 * look at the same parts of a scope and must change together.
 */
#include "context/ContextEntities.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

namespace brx {

BRX_RECORD_IMPL(ContextEntity, BRX_CONTEXTENTITY_FIELDS)
BRX_RECORD_IMPL(ContextNeighbours, BRX_CONTEXTNEIGHBOURS_FIELDS)

std::vector<QString> ContextEntity::emails() const {
    std::vector<QString> out;
    for (const QString& key : identities)
        if (key.startsWith(u"email:"))
            out.push_back(key.mid(6));
    return out;
}

// 7 is the length of "domain:", as 6 above is that of "email:".
std::optional<QString> ContextEntity::domain() const {
    for (const QString& key : identities)
        if (key.startsWith(u"domain:"))
            return key.mid(7);
    return std::nullopt;
}

bool operator==(const ContextScope::Target& a, const ContextScope::Target& b) {
    if (a.kind != b.kind)
        return false;
    // Just the payload that the kind uses counts; the other field is ignored.
    if (a.kind == ContextScope::Target::Case::entity)
        return a.entity == b.entity;
    return textEquals(a.text, b.text);
}

bool operator==(const ContextScope& a, const ContextScope& b) { return a.target == b.target && a.mode == b.mode; }

void hashInto(Hasher& h, const ContextScope::Target& v) {
    h.feedInt(std::int64_t(v.kind));
    if (v.kind == ContextScope::Target::Case::entity)
        h.feedInt(v.entity);
    else
        h.feedText(v.text);
}

void hashInto(Hasher& h, const ContextScope& v) {
    hashInto(h, v.target);
    h.feedInt(std::int64_t(v.mode));
}

namespace context {

// The range is checked before the cast, so a stored 3 gives none, not an invalid kind. A new kind
// needs the bound raised.
std::optional<ContextEntity::Kind> entityKindFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return ContextEntity::Kind(raw);
}

} // namespace context
} // namespace brx
