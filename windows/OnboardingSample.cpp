#include "windows/OnboardingSample.h"

#include "windows/OnboardingFlow.h"

namespace brx::windows {

// Still missing: the sample cards and the voice choice.
std::optional<QString> sentSampleCard(const OnboardingFlow&) { return std::nullopt; }
bool voiceIsPlain(const AppModel&) { return true; }

} // namespace brx::windows
