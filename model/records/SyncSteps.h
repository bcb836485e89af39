#pragma once

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class GoogleAuth;
} // namespace brx

namespace brx::shell {

// What one pass carries from step to step: the authorisations of the Google
// accounts it reads, in list order.
struct SyncPass {
    std::vector<std::shared_ptr<GoogleAuth>> accounts;
};

// One step of the pass: its name, when it runs (always when absent) and
// what it does. A step reports its own failures and never throws.
struct SyncStep {
    QLatin1StringView name;
    std::function<bool(AppModel&)> when;
    std::function<QCoro::Task<void>(AppModel&, SyncPass&)> run;
};

// One sub-step of the GitHub step, given the token; an error ends the step.
struct GitHubStep {
    QLatin1StringView name;
    std::function<QCoro::Task<std::optional<RequestError>>(AppModel&, QString token)> run;
};

std::vector<SyncStep> standardSyncSteps();
std::vector<GitHubStep> standardGitHubSteps();

} // namespace brx::shell
