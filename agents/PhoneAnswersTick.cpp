// The phone's answers to agents' questions: the one-second tick's turn.

#include "agents/PhoneAnswersTick.h"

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

void agents::phoneAnswersTick(AppModel& model) {
    std::erase_if(model.agents().phoneAsks,
                  [&](const auto& entry) { return entry.second.expiresAt <= model.core().exactNow; });
    if (model.agents().takingPhoneAnswers ||
        !intervalHasPassed(model.agents().phoneAnswersTakenAt, model.core().exactNow, kPhoneAnswersEvery))
        return;
    if (std::none_of(model.agents().phoneAsks.begin(), model.agents().phoneAsks.end(),
                     [](const auto& entry) { return entry.second.relayed; }))
        return;
    model.agents().phoneAnswersTakenAt = model.core().exactNow;
    handOff(agents::takePhoneAnswers(model), "phone answers");
}

// Still missing: taking the phone's answers from the service and answering
// the agents with them; until then nothing is asked of the service.
QCoro::Task<> agents::takePhoneAnswers(AppModel&) { co_return; }

} // namespace brx
