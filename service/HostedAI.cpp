// The session token the service's AI relay is called with.

#include "service/HostedAI.h"

#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include <optional>

#include "foundation/Keychain.h"

namespace brx {

std::optional<QString> service::hostedAISessionToken(const AppModel& model) {
    if (hasSecret(model, Keychain::openaiApiKey)) return std::nullopt;
    // Unset counts as allowed; only the organisation can switch it off.
    if (listState(model).managed && listState(model).managed(QStringLiteral("HostedAI")) == false)
        return std::nullopt;
    return secret(model, Keychain::brenvixSession);
}

} // namespace brx
