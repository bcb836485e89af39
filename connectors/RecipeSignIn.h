#pragma once

// The browser sign-in a to-do connector runs: the MCP sign-in that the
// user-added apps use too, replaceable (tests put a fake browser in).

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <functional>
#include <memory>

namespace brx {
class AppModel;
class MCPAuth;
} // namespace brx

namespace brx::connectors {

// Signs `auth`'s server in through the browser and stores its credentials
// under its key; the browser shows `donePage` (plain text) once it is done. A
// refusal by the user fails as `signInDeclined`, a sign-in that ran out of
// time as `timedOut`.
using RecipeSignIn = std::function<QCoro::Task<std::expected<void, RequestError>>(
    AppModel& model, std::shared_ptr<MCPAuth> auth, QString donePage)>;

// The sign-in in use.
RecipeSignIn& recipeSignIn();

} // namespace brx::connectors
