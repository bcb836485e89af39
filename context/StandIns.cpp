// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "context/ContextServices.h"
#include "context/ChatHub.h"
#include "context/ChatProcess.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextLayer.h"
#include "context/ContextStore.h"
#include "foundation/AppFolder.h"
#include "foundation/Clock.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the chat views make the hub with the model's callbacks.
std::shared_ptr<ChatHub> context::makeChats(AppModel&) { return std::make_shared<ChatHub>(); }

// The one context store of a model, which its layer and its index share:
// made when the first of them is made (while the model itself is still being
// made, so from the process's app folder and clock, not the model's), saved
// as "context-index" in the app folder, or only kept in memory without one.
static std::shared_ptr<ContextStore> sharedContextStore(AppModel& model) {
    static const AppModel* owner = nullptr;
    static std::weak_ptr<ContextStore> shared;
    if (std::shared_ptr<ContextStore> store = shared.lock(); store && owner == &model)
        return store;
    const std::optional<QString> folder = appSupportFolder();
    auto store = std::make_shared<ContextStore>(
        folder ? std::optional(*folder + QLatin1Char('/') + QLatin1String(ContextStore::kFileName)) : std::nullopt,
        ContextStore::kSaveDelay, Clock::system());
    owner = &model;
    shared = store;
    return store;
}

std::shared_ptr<ContextLayer> context::firstContextLayer(AppModel& model) {
    return std::make_shared<ContextLayer>(sharedContextStore(model));
}
std::shared_ptr<ContextIndexState> context::firstContextIndex(AppModel& model) {
    return std::make_shared<ContextIndexState>(sharedContextStore(model));
}

// A chat's process runs the agent's tool; tests put their own in its place.
std::function<std::shared_ptr<ChatProcess>()> context::firstMakeChatProcess(AppModel&) {
    return [] { return std::make_shared<ChatProcess>(); };
}

// Still missing: the context index refreshes itself soon after a change of
// the list, once the context store and its indexing exist.
void context::refreshContextSoon(AppModel&) {}

// Still missing: the context index's gate (whether indexing is allowed)
// comes with the index state's passes.
void context::applyContextIndexGate(AppModel&) {}

// Still missing: the context index's first indexing at the service start.
void context::startContextIndexing(AppModel&) {}

// Still missing: stopping the indexing runs under way, which come with the
// index's passes; until then quitting only writes the store's changes.
QCoro::Task<> context::stopContextIndexing(AppModel& model) {
    const std::shared_ptr<ContextIndexState> index = model.agents().contextIndex;
    if (!index || !index->store) co_return;
    const std::shared_ptr<ContextStore> store = index->store;
    QCoro::Task<> saving = store->saveNow();
    co_await std::move(saving);
}

} // namespace brx
