#pragma once

// The connect page of the first run.

namespace brx::windows {

class OnboardingFlow;

// The connect page's main action is the Google sign-in.
bool signsInWithGoogle(const OnboardingFlow& flow);
// Records the consent and starts a Google sign-in with the service's, or
// opens the Google setup sheet when no sign-in client is at hand.
void startGoogleSignIn(OnboardingFlow& flow);

} // namespace brx::windows
