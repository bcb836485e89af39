#pragma once

// One search of the user's context: the local index and every live source
// that wants the query, asked at once, each source under its own time limit
// so that a slow service never holds the answer up. The answers are merged
// and ordered; the live items that are records are then kept in the index,
// unless the index was erased while the search ran.

#include "context/ContextEntities.h"
#include "context/ContextQuery.h"
#include "context/ContextRecords.h"
#include "context/ContextScores.h"
#include "context/ContextSources.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class Clock;
class ContextStore;

// What a search found and which sources answered, ran out of time, failed
// or need the user to connect them again.
struct ContextSearchOutcome {
    std::vector<ContextResult> results;
    // The query's scope as it came in.
    std::optional<ContextQuery::Scope> scope;
    // The people or companies an ambiguous name stood for (the layer fills
    // them; a federated search leaves them empty).
    std::vector<ContextEntity> candidates;
    // In source order.
    std::vector<ContextItem::Source> answered;
    std::vector<ContextItem::Source> timedOut;
    std::map<ContextItem::Source, QString> failed;
    std::map<ContextItem::Source, QString> reconnect;
    friend bool operator==(const ContextSearchOutcome&, const ContextSearchOutcome&) = default;
};

namespace context {

// The most results a search gives, and the fewest.
inline constexpr int kMaxFederatedLimit = 25;
// How long the agents' search waits for a source without a limit of its own.
inline constexpr double kDefaultSourceSeconds = 4;

// What one source's turn gave.
struct FederationAnswer {
    enum class Case { items, failed, reconnect, timedOut };
    Case kind = Case::timedOut;
    std::vector<ContextItem> items;
    QString message;
};

// One source's search raced against its time limit on `clock`'s continuous
// clock: at the limit the search is cancelled, nobody waits for it any
// longer, and whatever it answers later is dropped.
QCoro::Task<FederationAnswer> askSource(std::shared_ptr<const ContextSource> source, ContextQuery query, double seconds,
                                        Clock& clock);

// Searches the index of `store` and every source of `sources` that takes
// part in `query`, sources without a limit of their own waiting
// `defaultSeconds`; the limit is kept within 1 to 25 and the index asked
// for twice as many. Never fails: failures end in the outcome or the
// store's log. The live records it keeps reach the index after it has
// answered, before whatever asks the store next.
QCoro::Task<ContextSearchOutcome> federatedSearch(ContextQuery query, std::shared_ptr<ContextStore> store,
                                                  ContextSourceList sources, Timestamp now, double defaultSeconds,
                                                  Clock& clock);

// The live items of a search as the index may keep them: Slack's and the
// meeting notes' without their texts.
ContextItem keptForm(ContextItem item);

} // namespace context
} // namespace brx
