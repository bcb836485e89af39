/*
 * Puts one query to the user's added apps at the same time and joins what they say into one text,
 * a paragraph per app. askCustomConnectors starts an askAt for each app that has a search; askAt
 * runs askConnectorTool, which sets the time limit around callOf. Answers arrive in finishing
 * order, so each carries a position that restores the apps' order and leads back to its app in
 * `asked`. After the wait the model is checked first, then the list of added apps is read anew for
 * each answer.
 */
#include "connectors/CustomConnectorAsks.h"

#include "connectors/CustomConnectors.h"
#include "data/DataSharing.h"
#include "foundation/Clock.h"
#include "foundation/TaskGroup.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"

#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using namespace Qt::StringLiterals;

// The call keeps its client alive while it runs.
QCoro::Task<MCPClient::ToolAnswer> callOf(std::shared_ptr<MCPClient> client, QString tool, QJsonObject arguments,
                                          CancelToken cancel) {
    QCoro::Task<MCPClient::ToolAnswer> calling = client->callTool(std::move(tool), std::move(arguments), cancel);
    co_return co_await std::move(calling);
}

// One app's place in the apps' order and what it answered.
struct Asked {
    std::size_t position = 0;
    // None when the time ran out; otherwise the answer, or the error the call ended with.
    std::optional<MCPClient::ToolAnswer> answer;
};

QCoro::Task<Asked> askAt(std::size_t position, std::shared_ptr<MCPClient> client, QString tool, QString parameter,
                         QString query, Clock& clock) {
    QCoro::Task<std::optional<MCPClient::ToolAnswer>> asking =
        connectors::askConnectorTool(std::move(client), std::move(tool), std::move(parameter), std::move(query), clock);
    std::optional<MCPClient::ToolAnswer> answer = co_await std::move(asking);
    co_return Asked{position, std::move(answer)};
}

} // namespace

// The time limit's token is handed on to the call, so the call can be told to stop when the time
// is up. The lambda copies what it needs and callOf takes its arguments by value, so neither leans
// on this frame.
QCoro::Task<std::optional<MCPClient::ToolAnswer>> connectors::askConnectorTool(std::shared_ptr<MCPClient> client,
                                                                               QString tool, QString parameter,
                                                                               QString query, Clock& clock) {
    QJsonObject arguments{{parameter, query}};
    // Named: GCC 12 can destroy a temporary of a co_await expression twice.
    QCoro::Task<std::optional<MCPClient::ToolAnswer>> limited = withTimeLimit<MCPClient::ToolAnswer>(
        clock, kAskSeconds, [client, tool, arguments](CancelToken token) { return callOf(client, tool, arguments, token); });
    co_return co_await std::move(limited);
}

QCoro::Task<std::optional<QString>> connectors::askCustomConnectors(AppModel& model, QString query) {
    if (characterCount(query) < 2 || !data::dataSharingAgreed(model))
        co_return std::nullopt;
    // asked[i] is the app whose ask has position i; the two vectors must grow together.
    std::vector<CustomConnector> asked;
    std::vector<QCoro::Task<Asked>> asks;
    // A copy: an ask starts at once, and what it does at once may change the
    // list (the app removed while it is asked).
    const std::vector<CustomConnector> apps = coreState(model).prefs().customConnectors;
    for (const CustomConnector& app : apps) {
        if (!app.tool || !app.parameter)
            continue;
        // The size before the push is this app's position: with three apps, the second without a
        // search, the first gets 0 and the third gets 1.
        asks.push_back(askAt(asked.size(), customClient(model, app), *app.tool, *app.parameter, query,
                             *envOf(model).clock));
        asked.push_back(app);
    }
    if (asks.empty())
        co_return std::nullopt;
    const ModelPointer alive(&model);
    QCoro::Task<std::vector<Asked>> gathering = inFinishingOrder(std::move(asks));
    std::vector<Asked> answers = co_await std::move(gathering);
    if (!alive)
        co_return std::nullopt;
    std::ranges::stable_sort(answers, {}, &Asked::position);
    QStringList paragraphs;
    for (const Asked& one : answers) {
        const CustomConnector& app = asked[one.position];
        // Removed while it was asked: its answer counts for nothing.
        const std::vector<CustomConnector>& now = coreState(model).prefs().customConnectors;
        if (std::ranges::none_of(now, [&](const CustomConnector& c) { return c.id == app.id; }))
            continue;
        // Out of time: nothing is recorded here, so the app's health stays as it was.
        if (!one.answer)
            continue;
        const ErrorSource source = ErrorSource::connector(app.id);
        // The outer optional tells whether the app was in time, the inner value whether the
        // request itself worked.
        if (!*one.answer) {
            recordProblem(model, app.name + u": "_s + describe(one.answer->error()), source);
            continue;
        }
        // Recorded before the text is looked at, so an answer that adds no paragraph still clears
        // an earlier problem.
        recordHealth(model, source, kDistantFuture);
        const QString text = trimmedText((*one.answer)->text);
        if (!(*one.answer)->isError && !text.isEmpty())
            paragraphs.append(u"From "_s + app.name + u": "_s + cutText(text, kAnswerCharacters));
    }
    if (paragraphs.isEmpty())
        co_return std::nullopt;
    co_return paragraphs.join(u'\n');
}

} // namespace brx
