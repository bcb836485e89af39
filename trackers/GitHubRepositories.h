#pragma once

// The GitHub repositories a fix can be filed in, and the fix card a filed
// issue belongs to.

#include "trackers/GitHubClient.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::trackers {

// The full names of the repositories the client's token can file in, each
// once, sorted by their lower-case forms: for a GitHub App's user token the
// repositories of the App's installations it reaches (100 per installation),
// for any other token the user's own 100 pushed to last, less those it may
// not push to. Any failed read or answer that is not JSON fails it all.
QCoro::Task<std::expected<QStringList, RequestError>> repositories(const GitHubClient& client);

// Reads the repositories a fix can be filed in under `token` into the model's
// `fixRepositories` (views hear of it only when the list changed) and clears
// `fixRepositoriesProblem`; a failed read keeps the list and says why in
// `fixRepositoriesProblem`. Nothing without a token.
QCoro::Task<void> loadFixRepositories(AppModel& model, QString token);
// The same under the stored GitHub token; nothing without one.
QCoro::Task<void> loadFixRepositories(AppModel& model);

// The first fix card of the list (done ones too) filed as the issue at
// `issueURL`; given an author, only an issue filed by them (ignoring case)
// or by nobody known counts.
const Loop* fixLoop(const AppModel& model, const Url& issueURL, const std::optional<QString>& author);

} // namespace brx::trackers
