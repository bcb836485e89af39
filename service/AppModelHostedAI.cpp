// The session token the service's AI relay is called with.

#include "model/AppModel.h"
#include "model/ListState.h"

#include "foundation/Keychain.h"

namespace brx {

std::optional<QString> AppModel::hostedAISessionToken() const {
    if (hasSecret(Keychain::openaiApiKey))
        return std::nullopt;
    // Unset counts as allowed; only the organisation can switch it off.
    if (list().managed && list().managed(QStringLiteral("HostedAI")) == false)
        return std::nullopt;
    return secret(Keychain::brenvixSession);
}

} // namespace brx
