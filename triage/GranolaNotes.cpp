/*
 * Passes a question on to the query held in `query_` and hands back its answer or error unchanged;
 * the question is moved along, so it must not be read after that.
 */
#include "triage/GranolaNotes.h"

#include "connectors/MCPClient.h"

namespace brx {

GranolaNotes::GranolaNotes(std::shared_ptr<MCPClient> client) : client_(std::move(client)) {}

GranolaNotes::GranolaNotes(Query query) : query_(std::move(query)) {}

QCoro::Task<std::expected<std::optional<QString>, RequestError>> GranolaNotes::ask(QString question) const {
    if (query_)
        co_return co_await query_(std::move(question));
    // Still missing: the question through the service's MCP client.
    co_return std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Granola"))});
}

} // namespace brx
