// Agent starts asked for from the phone: the one-second tick's turn.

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

void AppModel::agentStartsTick() {
    if (agents().takingAgentStarts ||
        !intervalHasPassed(agents().agentStartsAskedAt, core().exactNow, kAgentStartsEvery))
        return;
    if (!hasSecret(Keychain::brenvixSession) || !hasSecret(Keychain::brenvixRenewal))
        return;
    agents().agentStartsAskedAt = core().exactNow;
    handOff(takeAgentStarts(), "agent starts");
}

// Still missing: taking from the service the agent starts asked for from the
// phone and starting those agents; until then nothing is asked of the
// service and no agent starts.
QCoro::Task<> AppModel::takeAgentStarts() { co_return; }

} // namespace brx
