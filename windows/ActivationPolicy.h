#pragma once

// Whether the app shows as a regular application (a window-list and task-bar
// entry with the application menu) or lives in the tray alone.
//
// Still missing: the shell's main window applies the policy to its window
// (task-bar entry or none) through setActivationPolicyApplier; until then
// the policy is only remembered.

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
