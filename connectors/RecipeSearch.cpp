/*
 * Asks the signed-in to-do connectors for items that name one person and turns each answer into at
 * most one line of text. searchRecipeConnectors starts a searchOne for each connector that can
 * take a query, so the searches overlap instead of adding up. Each result carries the position its
 * search was started at, because results arrive in finishing order and are sorted back before the
 * texts are returned.
 */
#include "connectors/RecipeSearch.h"

#include "connectors/MCPClient.h"
#include "connectors/Recipe.h"
#include "connectors/RecipeConnectors.h"
#include "foundation/Clock.h"
#include "foundation/IcuRegex.h"
#include "foundation/TaskGroup.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

struct SearchFound {
    std::size_t position = 0;
    std::optional<QString> text;
};

// The recipe is held by reference across the wait, so it must outlive the search; the client, the
// arguments and the pattern are the task's own copies.
QCoro::Task<SearchFound> searchOne(std::size_t position, Clock& clock, std::shared_ptr<MCPClient> client,
                             const connectors::ConnectorRecipe& recipe, QJsonObject arguments, QString pattern) {
    const QString tool = recipe.search->name;
    QCoro::Task<std::optional<MCPClient::ToolAnswer>> limited = withTimeLimit<MCPClient::ToolAnswer>(
        clock, connectors::kRecipeSearchSeconds,
        [client, tool, arguments](CancelToken token) { return client->callTool(tool, arguments, token); });
    const std::optional<MCPClient::ToolAnswer> answer = co_await std::move(limited);
    SearchFound found{position, std::nullopt};
    // A search that ran out of time, a call that failed and a tool that reported an error all end
    // without text, so the other connectors' results still count.
    if (!answer || !*answer || (*answer)->isError)
        co_return found;
    const IcuRegex names(pattern, IcuRegex::CaseInsensitive);
    QStringList titles;
    for (const connectors::ConnectorItem& item : recipe.items((*answer)->structured).value_or(
             std::vector<connectors::ConnectorItem>{})) {
        if (titles.size() >= connectors::kMostSearchTitles)
            break;
        // The service decides for itself what matches the query, so each title is tested again:
        // for "Ann", "Call Ann back" stays and "Plan annual review" goes.
        if (names.search(item.title))
            titles.append(item.title);
    }
    if (!titles.isEmpty())
        found.text = QStringLiteral("Open in ") + recipe.name + QStringLiteral(": ") + titles.join(QStringLiteral("; "));
    co_return found;
}

} // namespace

QCoro::Task<std::vector<QString>> connectors::searchRecipeConnectors(AppModel& model, QString firstName) {
    // The name is outside text: it is matched as itself, never as a pattern.
    const QString pattern = QStringLiteral("\\b") + IcuRegex::literal(firstName) + QStringLiteral("\\b");
    std::vector<QCoro::Task<SearchFound>> searches;
    for (const ConnectorRecipe& recipe : ConnectorRecipe::all()) {
        if (!sourcesState(model).connectedConnectors().contains(recipe.id) || !recipe.search ||
            !recipe.searchKey)
            continue;
        QJsonObject arguments = recipe.search->arguments;
        arguments.insert(*recipe.searchKey, firstName);
        // The size is read before the push, so positions run 0, 1, 2 without gaps for skipped
        // connectors.
        searches.push_back(searchOne(searches.size(), *envOf(model).clock, connectorClient(model, recipe),
                                     recipe, std::move(arguments), pattern));
    }
    QCoro::Task<std::vector<SearchFound>> gathering = inFinishingOrder(std::move(searches));
    std::vector<SearchFound> found = co_await std::move(gathering);
    std::sort(found.begin(), found.end(), [](const SearchFound& a, const SearchFound& b) { return a.position < b.position; });
    std::vector<QString> texts;
    for (SearchFound& one : found)
        if (one.text)
            texts.push_back(std::move(*one.text));
    co_return texts;
}

} // namespace brx
