#pragma once

// What a typed name stands for among the entities of the context graph,
// and the scope a search about someone gets: the addresses, domains and
// keys an item must involve to be about that person, company or deal.

#include "context/ContextEntities.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct ContextResolution {
    enum class Case { found, ambiguous, unknown };
    Case kind = Case::unknown;
    // found: the one entity; ambiguous: the candidates, best first.
    std::vector<ContextEntity> entities;

    static ContextResolution found(ContextEntity entity) { return {Case::found, {std::move(entity)}}; }
    static ContextResolution ambiguous(std::vector<ContextEntity> entities) {
        return {Case::ambiguous, std::move(entities)};
    }
    static ContextResolution unknown() { return {}; }
    friend bool operator==(const ContextResolution&, const ContextResolution&) = default;
};

namespace context {

// At most this many ambiguous candidates are kept.
inline constexpr std::size_t kMaxAmbiguous = 6;
// How many candidates a resolution looks at.
inline constexpr int kResolutionCandidates = 8;

// The decision over the candidates of a trimmed text, best first: a text
// that stands for keys resolves only to a holder of one of them; a name to
// the one equal name, else the one word it begins, else the one candidate;
// several give the first six.
ContextResolution resolveAmong(const QString& trimmed, const std::vector<ContextEntity>& candidates);

} // namespace context
} // namespace brx
