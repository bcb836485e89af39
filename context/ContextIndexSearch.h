#pragma once

// Searching the context index: a text made search terms and a full-text
// match expression, an optional scope (a person, company or deal) that
// keeps or ranks first the items linked with it, a set of sources, a time
// window and a limit; the hits best first. All values are bound to the
// statements, whose texts differ only by the shape of the query.

#include "context/ContextDatabase.h"
#include "context/ContextEntities.h"

#include <QString>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brx::context {

// The words of a text (runs of letters, marks and digits of any script),
// lower-cased with the full mapping, in order, repeats kept; the first 12.
std::vector<QString> searchTerms(QStringView text);

enum class TermsMatch { all, any };
// Every term quoted, the last one a prefix when it has two characters or
// more, joined for all terms (spaces) or any term (" OR "); none without
// terms.
std::optional<QString> ftsMatchExpression(QStringView text, TermsMatch match);

// The most hits one search gives, and the fewest.
inline constexpr int kMaxSearchLimit = 500;

struct ContextSearch {
    QString text;
    std::optional<ContextScope> scope;
    // Empty: every source.
    std::set<ContextItem::Source> sources;
    // The window: from `after` (included) to `before` (left out).
    std::optional<Timestamp> after;
    std::optional<Timestamp> before;
    int limit = 10;
};

// The mask of a set of sources: the bit of each source's number; every
// source's bit for the empty set.
std::uint64_t sourceMask(const std::set<ContextItem::Source>& sources);

// The statement of a search with or without terms, for no scope or the
// scope of an entity of `kind` in `mode`. With terms, every match's id,
// time, relevance and scope boost, or with `newestOnly` those of the 10,000
// newest matches (the match expression ?1, the source mask ?2, the window ?3
// and ?4, the entity id ?5); without, the hits, newest first (the entity id
// ?7).
std::string searchStatement(bool withTerms, std::optional<ContextEntity::Kind> kind, ContextScope::Mode mode,
                            bool newestOnly);

// The entity a scope's target stands for, if any: a name only when exactly
// one entity has it (letter case aside).
std::optional<ContextEntity> resolveScope(ContextDatabase& db, const ContextScope::Target& target);

// The hits of `search` with the recency counted from `now`; the items of
// any term when all terms together find none. Throws Failure.
std::vector<ContextHit> searchIndex(ContextDatabase& db, const ContextSearch& search, Timestamp now);

// The item of exactly that key with score 0, or none. Throws Failure.
std::optional<ContextHit> hitForKey(ContextDatabase& db, const QString& key);

} // namespace brx::context
