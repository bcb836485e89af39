#pragma once

// The model's AI sorting engine, built afresh every time one is needed, as
// the other AI clients are (ai/AIClients.h).

#include "triage/Triage.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ai {

// The AI sorting engine: no decisions client while AI sorting is paused.
// Its callbacks hold the model weakly and do nothing once it is gone.
Triage makeTriage(AppModel& model);

} // namespace brx::ai
