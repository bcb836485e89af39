#pragma once

// Whether the app shows as a regular application (its windows in the window
// list and the task bar) or lives in the tray alone. The shell's window
// registry applies it to the windows it makes; on X11 through the window
// manager's skip-task-bar state, while on Wayland the compositor decides.

#include <functional>

namespace brx {

enum class ActivationPolicy { regular, accessory };

// Sets the app's policy and hands it to the installed applier.
void setActivationPolicy(ActivationPolicy policy);
// The policy last set; regular before any was set.
ActivationPolicy activationPolicy();
// Installs what applying a policy means, replacing the one before; an empty
// function removes it. Main thread only.
void setActivationPolicyApplier(std::function<void(ActivationPolicy)> applier);

} // namespace brx
