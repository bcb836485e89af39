#include "windows/OnboardingConnect.h"

#include "windows/OnboardingFlow.h"

namespace brx::windows {

// Still missing: the connect page.
bool signsInWithGoogle(const OnboardingFlow&) { return false; }
void startGoogleSignIn(OnboardingFlow&) {}

} // namespace brx::windows
