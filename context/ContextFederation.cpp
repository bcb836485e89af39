#include "context/ContextFederation.h"

#include "context/ContextIndexSearch.h"
#include "context/ContextStore.h"
#include "foundation/Clock.h"
#include "foundation/TaskGroup.h"
#include "model/TickGate.h"

#include <algorithm>

namespace brx::context {

namespace {

using SourceAnswer = std::expected<std::vector<ContextItem>, ContextSourceError>;

// The source's search, holding the source for as long as the search runs,
// also once nobody waits for it any more.
QCoro::Task<SourceAnswer> searchHolding(std::shared_ptr<const ContextSource> source, ContextQuery query,
                                        CancelToken cancel) {
    SourceAnswer answer = co_await source->search(std::move(query), std::move(cancel));
    co_return answer;
}

using Numbered = std::pair<std::size_t, FederationAnswer>;

QCoro::Task<Numbered> askNumbered(std::size_t position, std::shared_ptr<const ContextSource> source, ContextQuery query,
                                  double seconds, Clock& clock) {
    FederationAnswer answer = co_await askSource(std::move(source), std::move(query), seconds, clock);
    co_return Numbered{position, std::move(answer)};
}

// The index restriction a scope makes: its entity, else its first address,
// domain or identity key; none for a scope of a name alone.
std::optional<ContextScope> indexTarget(const std::optional<ContextQuery::Scope>& scope) {
    if (!scope) return std::nullopt;
    ContextScope out;
    out.mode = ContextScope::Mode::restrict;
    if (scope->entity)
        out.target = ContextScope::Target::forEntity(*scope->entity);
    else if (!scope->emails.empty())
        out.target = ContextScope::Target::forEmail(scope->emails.front());
    else if (!scope->domains.empty())
        out.target = ContextScope::Target::forDomain(scope->domains.front());
    else if (!scope->identities.empty())
        out.target = ContextScope::Target::forKey(scope->identities.front());
    else
        return std::nullopt;
    return out;
}

// Keeps the live records of a search in the index unless it was erased
// since `epoch`, with nobody waiting: the store's worker takes its jobs in
// turn, so whatever asks the store after the search finds them.
QCoro::Task<> keepRecords(std::shared_ptr<ContextStore> store, std::vector<ContextItem> keep, qint64 epoch) {
    QCoro::Task<int> writing = store->writeIfCurrent(std::move(keep), epoch);
    co_await std::move(writing);
}

} // namespace

QCoro::Task<FederationAnswer> askSource(std::shared_ptr<const ContextSource> source, ContextQuery query, double seconds,
                                        Clock& clock) {
    // Named, not a temporary of the awaited call: GCC 12 can destroy such a
    // closure twice.
    auto operation = [source = std::move(source), query = std::move(query)](CancelToken token) {
        return searchHolding(source, query, std::move(token));
    };
    QCoro::Task<std::optional<SourceAnswer>> racing =
        withTimeLimit<SourceAnswer>(clock, seconds, std::move(operation));
    std::optional<SourceAnswer> answer = co_await std::move(racing);
    FederationAnswer out;
    if (!answer) co_return out;
    if (*answer) {
        out.kind = FederationAnswer::Case::items;
        out.items = std::move(**answer);
        co_return out;
    }
    const ContextSourceError& error = answer->error();
    const auto* problem = std::get_if<ContextSourceProblem>(&error);
    out.kind = problem && problem->kind == ContextSourceProblem::Case::needsReconnecting
                   ? FederationAnswer::Case::reconnect
                   : FederationAnswer::Case::failed;
    out.message = describeSourceError(error);
    co_return out;
}

ContextItem keptForm(ContextItem item) {
    if (!keepsOnlyMetadata(item.source)) return item;
    item.title.clear();
    item.gist.clear();
    item.keywords.clear();
    item.brenvixWrote = {};
    return item;
}

QCoro::Task<ContextSearchOutcome> federatedSearch(ContextQuery query, std::shared_ptr<ContextStore> store,
                                                  ContextSourceList sources, Timestamp now, double defaultSeconds,
                                                  Clock& clock) {
    // The epoch as the search starts, read on the worker before the index is
    // searched; the live sources need not wait for it (nor for what the
    // worker is busy with).
    QCoro::Task<qint64> epochRead = store->epoch();
    query.limit = std::clamp(query.limit, 1, kMaxFederatedLimit);
    ContextSearchOutcome outcome;
    outcome.scope = query.scope;

    ContextSearch indexSearch;
    indexSearch.text = query.text;
    indexSearch.scope = indexTarget(query.scope);
    const bool scopeTarget = indexSearch.scope.has_value();
    if (query.scope && !scopeTarget && query.scope->name)
        indexSearch.text = query.text + u' ' + *query.scope->name;
    indexSearch.sources = query.sources;
    indexSearch.after = query.after;
    indexSearch.before = query.before;
    indexSearch.limit = 2 * query.limit;
    // Runs on the store's worker beside the sources.
    QCoro::Task<std::vector<ContextHit>> hitsRunning = store->search(std::move(indexSearch));

    ContextSourceList wanted;
    for (const std::shared_ptr<const ContextSource>& source : sources)
        if (source && source->takesPart(query)) wanted.push_back(source);
    std::vector<QCoro::Task<Numbered>> asks;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        asks.push_back(
            askNumbered(i, wanted[i], query, wanted[i]->timeLimit().value_or(defaultSeconds), clock));
    std::vector<Numbered> answers = co_await inFinishingOrder(std::move(asks));
    std::sort(answers.begin(), answers.end(), [](const Numbered& a, const Numbered& b) { return a.first < b.first; });

    std::vector<LiveItem> live;
    std::vector<ContextItem> keep;
    for (auto& [position, answer] : answers) {
        const ContextSource& source = *wanted[position];
        switch (answer.kind) {
        case FederationAnswer::Case::items: {
            outcome.answered.push_back(source.id());
            const double n = double(answer.items.size());
            for (std::size_t i = 0; i < answer.items.size(); ++i) {
                ContextItem& item = answer.items[i];
                if (source.isRecord(item)) keep.push_back(keptForm(item));
                live.push_back({std::move(item), 1 - double(i) / n});
            }
            break;
        }
        case FederationAnswer::Case::failed: outcome.failed[source.id()] = answer.message; break;
        case FederationAnswer::Case::reconnect: outcome.reconnect[source.id()] = answer.message; break;
        case FederationAnswer::Case::timedOut: outcome.timedOut.push_back(source.id()); break;
        }
    }

    const std::vector<ContextHit> hits = co_await std::move(hitsRunning);
    const qint64 epoch = co_await std::move(epochRead);
    outcome.results = mergeResults(hits, live, query, scopeTarget, now);
    // The store compares the epoch on its worker: nothing of a search that
    // ran while the index was erased is written. The outcome does not wait
    // for the writing.
    if (!keep.empty()) handOff(keepRecords(store, std::move(keep), epoch), "keeping a search's live records");
    co_return outcome;
}

} // namespace brx::context
