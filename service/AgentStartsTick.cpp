// Agent starts asked for from the phone: the one-second tick's turn.

#include "service/AgentStartsTick.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"

#include "foundation/Keychain.h"
#include "model/TickGate.h"

namespace brx {

namespace {

constexpr double kAgentStartsEvery = 60; // seconds

} // namespace

void service::agentStartsTick(AppModel& model) {
    if (model.agents().takingAgentStarts ||
        !intervalHasPassed(model.agents().agentStartsAskedAt, model.core().exactNow, kAgentStartsEvery))
        return;
    if (!model.hasSecret(Keychain::brenvixSession) || !model.hasSecret(Keychain::brenvixRenewal))
        return;
    model.agents().agentStartsAskedAt = model.core().exactNow;
    handOff(service::takeAgentStarts(model), "agent starts");
}

// Still missing: taking from the service the agent starts asked for from the
// phone and starting those agents; until then nothing is asked of the
// service and no agent starts.
QCoro::Task<> service::takeAgentStarts(AppModel&) { co_return; }

} // namespace brx
