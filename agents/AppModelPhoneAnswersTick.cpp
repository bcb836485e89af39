// The phone's answers to agents' questions: the one-second tick's turn.

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"

#include "model/TickGate.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kPhoneAnswersEvery = 2; // seconds

} // namespace

void AppModel::phoneAnswersTick() {
    std::erase_if(agents().phoneAsks,
                  [&](const auto& entry) { return entry.second.expiresAt <= core().exactNow; });
    if (agents().takingPhoneAnswers ||
        !intervalHasPassed(agents().phoneAnswersTakenAt, core().exactNow, kPhoneAnswersEvery))
        return;
    if (std::none_of(agents().phoneAsks.begin(), agents().phoneAsks.end(),
                     [](const auto& entry) { return entry.second.relayed; }))
        return;
    agents().phoneAnswersTakenAt = core().exactNow;
    handOff(takePhoneAnswers(), "phone answers");
}

// Still missing: taking the phone's answers from the service and answering
// the agents with them; until then nothing is asked of the service.
QCoro::Task<> AppModel::takePhoneAnswers() { co_return; }

} // namespace brx
