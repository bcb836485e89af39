/*
 * Turns a query into one question, puts it to the connectors together and makes an item of each
 * usable answer. The item's ref holds the connector's id and the question, not the answer, so a
 * read calls the tool again with the same question. Failures of single connectors are tolerated in
 * a search as long as another one gives an item.
 */
#include "context/ConnectorContextSource.h"

#include "context/ContextRefs.h"
#include "foundation/TaskGroup.h"
#include "foundation/TextCharacters.h"

#include <algorithm>

namespace brx {

namespace {

using Numbered = std::pair<std::size_t, MCPClient::ToolAnswer>;

// The position travels with the answer, since answers arrive in finishing order. The parameters
// are taken by value, so the connector and its function live in this coroutine while the call is
// under way.
QCoro::Task<Numbered> askOne(std::size_t position, ConnectorContextSource::Connector connector, QString question,
                             CancelToken cancel) {
    MCPClient::ToolAnswer answer = co_await connector.ask(question, cancel);
    co_return Numbered{position, std::move(answer)};
}

} // namespace

bool ConnectorContextSource::takesPart(const ContextQuery& query) const {
    return ContextSource::takesPart(query) && !connectors_.empty();
}

// The text "budget" with a scope named "Design" gives "budget Design"; without text the scope's
// name alone is the question.
QString ConnectorContextSource::question(const ContextQuery& query) {
    const QString text = query.text.trimmed();
    if (query.scope && query.scope->name && !query.scope->name->isEmpty())
        return text.isEmpty() ? *query.scope->name : text + u' ' + *query.scope->name;
    return text;
}

ContextSource::Result<std::vector<ContextItem>> ConnectorContextSource::search(ContextQuery query,
                                                                               CancelToken cancel) const {
    const QString asked = question(query);
    // A question of fewer than two characters is not asked: the result is an empty list, not an
    // error.
    if (characterCount(asked) < 2) co_return std::vector<ContextItem>{};
    // Copied before the first wait, so the code after it does not reach back into the source's
    // members.
    const std::vector<Connector> connectors = connectors_;
    const Timestamp now = now_;
    std::vector<QCoro::Task<Numbered>> asks;
    for (std::size_t i = 0; i < connectors.size(); ++i)
        asks.push_back(askOne(i, connectors[i], asked, cancel));
    std::vector<Numbered> answers = co_await inFinishingOrder(std::move(asks));
    // Back to the connectors' own order, so the items do not depend on which answer came first.
    std::sort(answers.begin(), answers.end(), [](const Numbered& a, const Numbered& b) { return a.first < b.first; });
    std::vector<ContextItem> items;
    std::optional<RequestError> lastFailure;
    for (const auto& [position, answer] : answers) {
        // The call itself failed. An answer the tool marks as an error is skipped below without
        // being remembered as a failure.
        if (!answer) {
            lastFailure = answer.error();
            continue;
        }
        if (answer->isError) continue;
        const QString text = answer->text.trimmed();
        if (text.isEmpty()) continue;
        const Connector& connector = connectors[position];
        ContextRef ref;
        ref.connector = connector.id;
        ref.query = asked;
        ContextItem item;
        // The same question to the same connector gives the same key, whatever the answer says.
        item.key = QStringLiteral("connector:") + connector.id + u':' + context::stableHash(asked);
        item.source = ContextItem::Source::connector;
        item.ref = ref.json();
        item.at = now;
        item.title = connector.name + QStringLiteral(": ") + context::cutWithEllipsis(asked, kTitleQuestionLimit);
        item.gist = context::cutWithEllipsis(text, kGistLimit);
        items.push_back(std::move(item));
    }
    // A failure is reported only when there is no item at all. With several failures it is the
    // last one in the connectors' order, not in time.
    if (items.empty() && lastFailure) co_return std::unexpected(ContextSourceError(*lastFailure));
    co_return items;
}

ContextSource::Result<ContextBody> ConnectorContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                                CancelToken cancel) const {
    if (!ref.connector || !ref.query) co_return std::unexpected(ContextSourceProblem::notFound());
    const auto found = std::find_if(connectors_.begin(), connectors_.end(),
                                    [&](const Connector& c) { return c.id == *ref.connector; });
    if (found == connectors_.end()) co_return std::unexpected(ContextSourceProblem::notFound());
    // A copy, as in search, because the connector's name is needed after the wait.
    const Connector connector = *found;
    MCPClient::ToolAnswer answer = co_await connector.ask(*ref.query, cancel);
    if (!answer) co_return std::unexpected(ContextSourceError(std::move(answer.error())));
    if (answer->isError)
        co_return std::unexpected(
            ContextSourceProblem::failed(connector.name + QStringLiteral(": ") + context::cutWithEllipsis(answer->text, kProblemLimit)));
    // The offset applies to the answer just fetched. The title carries the whole question, which a
    // search cuts.
    co_return context::bodyWindow(ContextItem::Source::connector, connector.name + QStringLiteral(": ") + *ref.query,
                                  std::nullopt, answer->text.trimmed(), limit, offset);
}

} // namespace brx
