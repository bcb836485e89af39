// The session token the service's AI relay is called with.

#include "model/AppModel.h"

#include "foundation/Keychain.h"

namespace brx {

std::optional<QString> AppModel::hostedAISessionToken() const {
    const TextMap<QString>& stored = secrets();
    if (auto own = stored.find(QString(Keychain::openaiApiKey)); own != stored.end() && !own->second.isEmpty())
        return std::nullopt;
    // Unset counts as allowed; only the organisation can switch it off.
    if (managed && managed(QStringLiteral("HostedAI")) == false)
        return std::nullopt;
    auto session = stored.find(QString(Keychain::brenvixSession));
    if (session == stored.end() || session->second.isEmpty())
        return std::nullopt;
    return session->second;
}

} // namespace brx
