/*
 * Turns typed text or a known entity into the scope of a search, and decides which of several
 * candidate entities a text means. Typed text is tried from the most exact reading to the loosest:
 * address, domain, identity key, name. Choosing among candidates works the same way, with exact
 * keys first, then whole names, then the starts of words. That choice ends in one entity, a short
 * list to pick from, or unknown.
 */
#include "context/ContextResolution.h"

#include "context/ContextCandidates.h"
#include "context/ContextKeys.h"
#include "context/ContextQuery.h"

#include "foundation/Text.h"
#include "model/records/Person.h"

#include <algorithm>

namespace brx {

namespace {

// With the prefix "domain:", the key "domain:acme.com" gives "acme.com"; keys of other kinds are
// skipped.
std::vector<QString> withoutPrefix(const TextList& identities, QStringView prefix) {
    std::vector<QString> out;
    for (const QString& key : identities)
        if (key.startsWith(prefix)) out.push_back(key.mid(prefix.size()));
    return out;
}

// Expects at least one entity, as its callers make sure; an empty list would come back as
// ambiguous with nothing to choose from. A longer list keeps its order and is cut at
// kMaxAmbiguous.
ContextResolution oneOrFirstSix(const std::vector<ContextEntity>& entities) {
    if (entities.size() == 1) return ContextResolution::found(entities.front());
    return ContextResolution::ambiguous(std::vector<ContextEntity>(
        entities.begin(), entities.begin() + qsizetype(std::min(entities.size(), context::kMaxAmbiguous))));
}

} // namespace

ContextQuery::Scope ContextQuery::Scope::forText(const QString& text, Kind kind) {
    const QString trimmed = text.trimmed();
    Scope scope;
    scope.kind = kind;
    // Tried before the domain, because an address also has a dot and no space and would otherwise
    // pass for a company's domain.
    if (const std::optional<QString> address = context::normalizedEmail(trimmed)) {
        scope.emails = {*address};
        return scope;
    }
    const QString lower = lowercased(trimmed);
    const bool spaced = std::any_of(lower.begin(), lower.end(), [](QChar c) { return c.isSpace(); });
    // "acme.com" is read as a domain, while "Acme Inc." has a space and stays a name.
    if (kind == Kind::company && lower.contains(u'.') && !spaced) {
        // The lookup wants an address, so a made-up mailbox is put before the domain. The name
        // found is not used for matching, since the scope has a domain.
        if (const std::optional<Person> company = companyFromEmail(QStringLiteral("x@") + lower))
            scope.name = company->name;
        scope.domains = {lower};
        return scope;
    }
    // Only the first key is kept. Text with a colon that yields no key goes on to be a name.
    if (trimmed.contains(u':'))
        if (const std::vector<QString> keys = context::identityKeys(trimmed); !keys.empty()) {
            scope.identities = {keys.front()};
            return scope;
        }
    scope.name = trimmed;
    return scope;
}

ContextQuery::Scope ContextQuery::Scope::forEntity(const ContextEntity& entity,
                                                   const std::optional<ContextNeighbours>& neighbours) {
    Scope scope;
    scope.name = entity.name;
    scope.entity = entity.id;
    // A person's addresses, a company's or deal's domains and the name have fields of their own. A
    // name key left in here could match by name even when the scope has addresses or domains.
    for (const QString& key : entity.identities)
        if (!key.startsWith(u"email:") && !key.startsWith(u"domain:") && !key.startsWith(u"name:"))
            scope.identities.push_back(key);
    if (entity.kind == ContextEntity::Kind::person) {
        scope.kind = Kind::person;
        // A person's neighbours are not looked at. Without any address, the scope can still match
        // by name.
        scope.emails = entity.emails();
        return scope;
    }
    scope.kind = entity.kind == ContextEntity::Kind::company ? Kind::company : Kind::deal;
    scope.domains = withoutPrefix(entity.identities, u"domain:");
    if (neighbours) {
        for (std::size_t i = 0; i < neighbours->people.size() && i < 10; ++i)
            for (QString& email : neighbours->people[i].emails())
                scope.emails.push_back(std::move(email));
        // Only people are capped at ten, not companies. A domain added twice does no harm, as
        // matches() only asks whether one of them fits.
        for (const ContextEntity& company : neighbours->companies)
            if (std::optional<QString> domain = company.domain()) scope.domains.push_back(std::move(*domain));
    }
    return scope;
}

namespace context {

ContextResolution resolveAmong(const QString& trimmed, const std::vector<ContextEntity>& candidates) {
    if (candidates.empty()) return ContextResolution::unknown();
    const std::vector<QString> keys = exactKeysOfText(trimmed);
    // A text that yields exact keys is settled by them alone: an address no candidate has is
    // unknown, even if a name resembles it. With several matches, the first candidate in order
    // wins.
    if (!keys.empty()) {
        for (const ContextEntity& candidate : candidates)
            for (const QString& key : keys)
                if (std::find(candidate.identities.begin(), candidate.identities.end(), key) != candidate.identities.end())
                    return ContextResolution::found(candidate);
        return ContextResolution::unknown();
    }
    const QString lower = lowercased(trimmed);
    std::vector<ContextEntity> exact, words;
    for (const ContextEntity& candidate : candidates) {
        const QString name = lowercased(candidate.name);
        if (name == lower) exact.push_back(candidate);
        const QStringList parts = name.split(u' ', Qt::SkipEmptyParts);
        // For "ann", "Ann Lee" matches but "Joanna Ruiz" doesn't, as only the start of a word
        // counts. A text with a space in it, such as "ann l", can't match here, because the name
        // is split at spaces.
        if (std::any_of(parts.begin(), parts.end(), [&](const QString& w) { return w.startsWith(lower); }))
            words.push_back(candidate);
    }
    if (!exact.empty()) return oneOrFirstSix(exact);
    if (!words.empty()) return oneOrFirstSix(words);
    // With no match by name the candidates still stand, so a single one is taken as found.
    return oneOrFirstSix(candidates);
}

} // namespace context
} // namespace brx
