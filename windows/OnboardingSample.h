#pragma once

// The sample morning and the voice pages of the first run.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class OnboardingFlow;

// The sample card this run sent or marked done, if any.
std::optional<QString> sentSampleCard(const OnboardingFlow& flow);
// Nothing chosen on the voice page yet: usual length and no tone.
bool voiceIsPlain(const AppModel& model);

} // namespace brx::windows
