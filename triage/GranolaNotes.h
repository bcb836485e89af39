#pragma once

// The meeting-notes connector: the client through which the model asks the
// meeting-notes service about meetings and people.

namespace brx {

// Still missing: the service's MCP client (signed in with the service name
// "Granola" and the keychain item "granola_tokens", its first back-off pause
// 60 seconds), the questions asked of it and the reading of its answers.
// Until then the model holds one connector that asks nothing.
class GranolaNotes {
  public:
    GranolaNotes() = default;
    GranolaNotes(const GranolaNotes&) = delete;
    GranolaNotes& operator=(const GranolaNotes&) = delete;
};

} // namespace brx
