// The phone's answers to agents' questions: the one-second tick's turn.

#include "model/AppModel.h"

#include "model/TickGate.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kPhoneAnswersEvery = 2; // seconds

} // namespace

void AppModel::phoneAnswersTick() {
    std::erase_if(phoneAsks, [&](const auto& entry) { return entry.second.expiresAt <= exactNow; });
    if (takingPhoneAnswers || !intervalHasPassed(phoneAnswersTakenAt, exactNow, kPhoneAnswersEvery))
        return;
    if (std::none_of(phoneAsks.begin(), phoneAsks.end(), [](const auto& entry) { return entry.second.relayed; }))
        return;
    phoneAnswersTakenAt = exactNow;
    handOff(takePhoneAnswers(), "phone answers");
}

// Still missing: taking the phone's answers from the service and answering
// the agents with them; until then nothing is asked of the service.
QCoro::Task<> AppModel::takePhoneAnswers() { co_return; }

} // namespace brx
