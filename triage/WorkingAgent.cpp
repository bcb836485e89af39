#include "triage/WorkingAgent.h"

#include "model/Loop.h"

namespace brx::triage {

LoopSource workingAgent(const Loop& loop) {
    if (loop.agentRun)
        if (const std::optional<LoopSource> agent = enumFromText<LoopSource>(loop.agentRun->agent))
            return *agent;
    if (loop.promise) {
        if (loop.promise->agentSession)
            return loop.promise->agentSession->agent;
        if (loop.promise->workAgent)
            if (const std::optional<LoopSource> agent = enumFromText<LoopSource>(*loop.promise->workAgent))
                return *agent;
    }
    return LoopSource::claudeCode;
}

} // namespace brx::triage
