#pragma once

// The entities a typed text could name (a first name, an address, a
// domain, a key), scored by exact key, by name and by key prefix, of the
// wanted kinds, best first. The work is bounded whatever the graph's size.
// Reads only; throws the database's failure.

#include "context/ContextDatabase.h"
#include "context/ContextEntities.h"

#include <QString>
#include <set>
#include <vector>

namespace brx::context {

// The identity keys a typed text stands for exactly: the keys of an
// address, else of a text with a colon, else the domain key of a dotted
// word without white space; none for a plain name.
std::vector<QString> exactKeysOfText(const QString& trimmed);

// At most `limit` entities of `kinds` that `text` could name, best first.
std::vector<ContextEntity> entityCandidates(ContextDatabase& db, const QString& text, int limit,
                                            const std::set<ContextEntity::Kind>& kinds);

} // namespace brx::context
