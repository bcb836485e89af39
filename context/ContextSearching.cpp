/*
 * Runs one context search from request to outcome. The named person or company is first resolved
 * to a scope through the store; an ambiguous name ends the search there with its candidates.
 * Otherwise the request and scope become a query for the federated search, and afterwards the
 * layer keeps notices and live-only results. What is needed from the model is taken before the
 * first wait, since the model may be gone when a wait ends.
 */
#include "context/ContextSearching.h"

#include "context/ContextLayer.h"
#include "context/ContextSourceList.h"
#include "context/ContextStore.h"
#include "data/ContextSearch.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The scope of the named person or company; none without a name, or with
// an ambiguous one (whose candidates go into `candidates`).
QCoro::Task<std::optional<ContextQuery::Scope>> scopeOf(std::shared_ptr<ContextStore> store,
                                                        ContextSearchRequest request,
                                                        std::shared_ptr<std::vector<ContextEntity>> candidates) {
    // A person named, even blank, wins over a company.
    const bool company = !request.person;
    // Because a given person decides the choice, a blank person beside a named company leaves the
    // name empty and the search without a scope.
    const QString name = (company ? request.company : request.person).value_or(QString()).trimmed();
    if (name.isEmpty()) co_return std::nullopt;
    const std::set<ContextEntity::Kind> kinds{company ? ContextEntity::Kind::company : ContextEntity::Kind::person};
    ContextResolution resolution;
    if (store) resolution = co_await store->resolve(name, kinds);
    if (resolution.kind == ContextResolution::Case::ambiguous) {
        *candidates = resolution.entities;
        co_return std::nullopt;
    }
    if (resolution.kind == ContextResolution::Case::found) co_return co_await store->scopeFor(resolution.entities.front());
    // Reached when the store knows no such name or there is no store: the scope is then made from
    // the typed name itself, so the search stays narrowed.
    co_return ContextQuery::Scope::forText(name, company ? ContextQuery::Scope::Kind::company
                                                         : ContextQuery::Scope::Kind::person);
}

ContextQuery queryOf(const ContextSearchRequest& request, std::optional<ContextQuery::Scope> scope) {
    ContextQuery query;
    query.text = request.query;
    query.scope = std::move(scope);
    query.sources = request.sources;
    query.after = request.after;
    query.before = request.before;
    query.limit = request.limit;
    return query;
}

void keepWhatCameLive(AppModel& model, ContextLayer& layer, const ContextSearchOutcome& outcome) {
    // Asked after the search has finished, so permission withdrawn while it ran already counts
    // here.
    if (!data::contextSearchAllowed(model)) return;
    for (const auto& [source, text] : outcome.reconnect)
        layer.addNotice(text, source);
    // Results that the index also had are left out, as they can be found there already.
    std::vector<ContextResult> liveOnly;
    for (const ContextResult& result : outcome.results)
        if (result.fromLive && !result.fromIndex) liveOnly.push_back(result);
    layer.remember(liveOnly);
}

} // namespace

QCoro::Task<ContextSearchOutcome> context::searchContext(AppModel& model, ContextSearchRequest request,
                                                         double deadlineSeconds) {
    // Follows the model across the waits below; the plain reference must not be used after them.
    ModelPointer self(&model);
    const std::shared_ptr<ContextLayer> layer = agentsState(model).contextLayer;
    const std::shared_ptr<ContextStore> store = layer ? layer->store : nullptr;
    const ContextSourceList sources = contextSources(model);
    const Timestamp now = coreState(model).exactNow;
    Clock* clock = envOf(model).clock;

    // Shared with `scopeOf`, which fills it while this coroutine waits. It is also the only sign
    // that tells an ambiguous name from no name, as both give no scope.
    auto candidates = std::make_shared<std::vector<ContextEntity>>();
    // Each awaited task is named first: GCC 12 can destroy the temporaries
    // of an awaited call twice.
    QCoro::Task<std::optional<ContextQuery::Scope>> scoping = scopeOf(store, request, candidates);
    std::optional<ContextQuery::Scope> scope = co_await std::move(scoping);
    if (!candidates->empty()) {
        ContextSearchOutcome outcome;
        outcome.candidates = std::move(*candidates);
        co_return outcome;
    }
    ContextQuery query = queryOf(request, std::move(scope));
    QCoro::Task<ContextSearchOutcome> searching =
        federatedSearch(std::move(query), store, sources, now, deadlineSeconds, *clock);
    ContextSearchOutcome outcome = co_await std::move(searching);
    // If the model has ended meanwhile, the caller still gets the outcome, but nothing is
    // remembered.
    if (self && layer) keepWhatCameLive(*self, *layer, outcome);
    co_return outcome;
}

} // namespace brx
