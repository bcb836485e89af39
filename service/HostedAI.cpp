// The session token the service's AI relay is called with.

#include "service/HostedAI.h"

#include "model/AppModel.h"
#include "model/ListState.h"

#include "foundation/Keychain.h"

namespace brx {

std::optional<QString> service::hostedAISessionToken(const AppModel& model) {
    if (model.hasSecret(Keychain::openaiApiKey))
        return std::nullopt;
    // Unset counts as allowed; only the organisation can switch it off.
    if (model.list().managed && model.list().managed(QStringLiteral("HostedAI")) == false)
        return std::nullopt;
    return model.secret(Keychain::brenvixSession);
}

} // namespace brx
