#pragma once

// The meeting-notes connector: the client through which the model asks the
// meeting-notes service about meetings and people.

#include <QString>
#include <optional>

namespace brx {

// Still missing: the service's MCP client (signed in with the service name
// "Granola" and the keychain item "granola_tokens", its first back-off pause
// 60 seconds), the questions asked of it and the reading of its answers.
// Until then the model holds one connector that asks nothing.
class GranolaNotes {
  public:
    // A next step found in meeting notes: whom it is for, what it is, when
    // it is due and the words in the notes.
    struct FoundPromise {
        QString person;
        QString what;
        std::optional<QString> due;
        std::optional<QString> said;
    };

    GranolaNotes() = default;
    GranolaNotes(const GranolaNotes&) = delete;
    GranolaNotes& operator=(const GranolaNotes&) = delete;
};

} // namespace brx
