/*
 * Builds and compares the steps of a GitHub connection, each held as one alternative of a variant
 * whose index doubles as the step's kind.
 */
#include "model/records/GitHubConnecting.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(GitHubConnecting::EnterCode, BRX_GITHUBCONNECTING_ENTERCODE_FIELDS)
BRX_RECORD_IMPL(GitHubConnecting::ChooseRepositories, BRX_GITHUBCONNECTING_CHOOSEREPOSITORIES_FIELDS)

GitHubConnecting GitHubConnecting::enterCode(QString userCode, Url verificationPage) {
    return EnterCode{std::move(userCode), std::move(verificationPage)};
}

GitHubConnecting GitHubConnecting::chooseRepositories(Url installationPage) {
    return ChooseRepositories{std::move(installationPage)};
}

GitHubConnecting GitHubConnecting::starting() {
    return Starting{};
}

// The variant compares the held alternative first, so two different steps are unequal whatever
// they carry.
bool operator==(const GitHubConnecting& a, const GitHubConnecting& b) {
    return a.payload_ == b.payload_;
}

} // namespace brx
