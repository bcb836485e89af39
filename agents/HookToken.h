#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Reads the hooks' token from the keychain item "hook_token", or makes a
// new one and stores it there (agents/HookToken.cpp).
void loadHookToken(AppModel& model);

} // namespace brx::agents
