#include "connectors/GranolaNotes.h"

#include "connectors/MCPClient.h"
#include "foundation/Keychain.h"

namespace brx {

// The meeting-notes connector over its service's MCP client, which signs in
// with the credentials kept under "granola_tokens".
std::shared_ptr<GranolaNotes> triage::firstGranola(AppModel&) {
    return std::make_shared<GranolaNotes>(std::make_shared<MCPClient>(std::make_shared<MCPAuth>(
        GranolaNotes::endpoint(), QStringLiteral("Granola"), QString(Keychain::granolaTokens))));
}

} // namespace brx
