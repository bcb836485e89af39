#pragma once

// The progress of connecting GitHub, followed by the connection sheet.

#include "foundation/Codec.h"
#include "foundation/Url.h"

#include <variant>

namespace brx {

// The steps of trackers/GitHubConnect.h; none while no connection runs.
class GitHubConnecting {
  public:
    enum class Case { enterCode, chooseRepositories, starting };

    // The user is to type `userCode` on `verificationPage`; the sign-in polls
    // for the token meanwhile.
    struct EnterCode {
#define BRX_GITHUBCONNECTING_ENTERCODE_FIELDS(F) F(QString, userCode) F(Url, verificationPage)
        BRX_FIELDS(BRX_GITHUBCONNECTING_ENTERCODE_FIELDS)
    };
    // Signed in, but the App is installed nowhere the user can see: the user
    // is to install it on `installationPage` and choose repositories there.
    struct ChooseRepositories {
#define BRX_GITHUBCONNECTING_CHOOSEREPOSITORIES_FIELDS(F) F(Url, installationPage)
        BRX_FIELDS(BRX_GITHUBCONNECTING_CHOOSEREPOSITORIES_FIELDS)
    };
    // Asking GitHub for a code.
    struct Starting {
        friend bool operator==(const Starting&, const Starting&) = default;
    };

    // The alternatives in the order of `Case`.
    using Payload = std::variant<EnterCode, ChooseRepositories, Starting>;

    GitHubConnecting(EnterCode v) : payload_(std::move(v)) {}
    GitHubConnecting(ChooseRepositories v) : payload_(std::move(v)) {}
    GitHubConnecting(Starting v) : payload_(v) {}

    static GitHubConnecting enterCode(QString userCode, Url verificationPage);
    static GitHubConnecting chooseRepositories(Url installationPage);
    static GitHubConnecting starting();

    Case kind() const { return static_cast<Case>(payload_.index()); }
    const Payload& payload() const { return payload_; }
    // The payload when the step is of that case, else null.
    template <class C> const C* as() const { return std::get_if<C>(&payload_); }

    // Same case and equal payloads.
    friend bool operator==(const GitHubConnecting& a, const GitHubConnecting& b);

  private:
    Payload payload_;
};

BRX_RECORD(GitHubConnecting::EnterCode)
BRX_RECORD(GitHubConnecting::ChooseRepositories)

} // namespace brx
