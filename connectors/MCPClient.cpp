#include "connectors/MCPClient.h"

#include "foundation/Text.h"
#include "connectors/GranolaNotes.h"

namespace brx {

namespace {

// The meeting-notes tool's result: its usable answer, or a bad response when
// the service marked it as an error.
std::expected<std::optional<QString>, RequestError> granolaAnswer(const MCPClient::ToolResult& result) {
    if (result.isError)
        return std::unexpected(RequestError{
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Granola: ") + cutText(result.text, 160))});
    return GranolaNotes::usableAnswer(result.text);
}

} // namespace

MCPClient::MCPClient(MCPAuth auth) : auth_(std::move(auth)) {}

MCPClient::~MCPClient() = default;

// Still missing: the MCP session with the server (initialisation, the OAuth
// sign-in through the stored credentials and the "tools/call" request). Until
// it exists the call fails as not connected, with the service's name.
QCoro::Task<MCPClient::ToolAnswer> MCPClient::callTool(QString, QJsonObject) {
    co_return std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, auth_.service)});
}

QCoro::Task<std::expected<std::optional<QString>, RequestError>> MCPClient::queryGranolaMeetings(QString question) {
    QJsonObject arguments;
    arguments.insert(QLatin1StringView("query"), question);
    const ToolAnswer answer = co_await callTool(QString::fromLatin1("query_granola_meetings"), std::move(arguments));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return granolaAnswer(*answer);
}

} // namespace brx
