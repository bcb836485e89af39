#pragma once

// The results a search of the user's context hands back, and the step that
// makes one ordered list of them from the hits of the local index and the
// items the live sources found just now: the same key becomes one result,
// every result is scored, and the best come first, cut to the query's limit.

#include "context/ContextQuery.h"
#include "context/ContextRecords.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

// One result of a search, from the index, a live source or both.
struct ContextResult {
#define BRX_CONTEXTRESULT_FIELDS(F)                                                                          \
    F(QString, key)                                                                                          \
    F(ContextItem::Source, source)                                                                           \
    F(Timestamp, at)                                                                                         \
    F(std::optional<Timestamp>, end)                                                                         \
    F(QString, title)                                                                                        \
    F(QString, snippet)                                                                                      \
    F(TextList, people)                                                                                      \
    F(QString, ref)                                                                                          \
    F(double, score)                                                                                         \
    F(bool, fromIndex)                                                                                       \
    F(bool, fromLive)
    BRX_FIELDS(BRX_CONTEXTRESULT_FIELDS)
};
BRX_RECORD(ContextResult)

namespace context {

// An item a live source found, with how high it stood in that source's
// answer (1 for the first, in (0, 1]).
struct LiveItem {
    ContextItem item;
    double standing = 0;
};

// The score of a result that stood at `standing` (in [0, 1]) in its list:
// 0.35 of the standing, 0.45 of the share of `terms` its title, snippet and
// people hold, up to 0.25 for being near `now` (half of it a month away),
// 0.3 more when it concerns the query's scope and 0.1 more when both the
// index and a live source had it. 1.45 at most.
ContextResult scoreResult(ContextResult result, double standing, bool inScope, const std::vector<QString>& terms,
                          Timestamp now);

// The hits and the live items (in answer order, source by source) as one
// list of at most the query's limit, best first; of equal scores the later
// first. `scopeTarget`: the index search was restricted to the query's
// scope, so every hit concerns it.
std::vector<ContextResult> mergeResults(const std::vector<ContextHit>& hits, const std::vector<LiveItem>& live,
                                        const ContextQuery& query, bool scopeTarget, Timestamp now);

} // namespace context
} // namespace brx
