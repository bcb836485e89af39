#include "connectors/ConnectorWrites.h"

#include "connectors/MCPClient.h"
#include "connectors/Recipe.h"
#include "connectors/RecipeConnectors.h"
#include "connectors/RemindersConnector.h"
#include "foundation/APIError.h"
#include "foundation/TaskHandle.h"
#include "model/AgentRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

#include <QLoggingCategory>
#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcConnectorWrites, "brenvix.connectors")

// One write in the item's chain: it waits for the write before it, then
// performs its own and hands the outcome to everyone waiting on `mine`.
QCoro::Task<> runInTurn(ModelPointer model, std::optional<TaskHandleOf<bool>> previous,
                        TaskHandleOf<bool> mine, ConnectorRef item, bool reopen) {
    if (previous)
        co_await previous->finished();
    bool written = false;
    if (model) {
        QCoro::Task<bool> writing = connectors::performConnectorWrite(*model, std::move(item), reopen);
        written = co_await std::move(writing);
    }
    mine.finish(written);
}

} // namespace

QCoro::Task<bool> connectors::writeConnectorItem(AppModel& model, ConnectorRef item, bool reopen) {
    const QString key = item.id + u':' + item.item;
    TextMap<TaskHandleOf<bool>>& writes = sourcesState(model).connectorWrites;
    std::optional<TaskHandleOf<bool>> previous;
    if (const auto it = writes.find(key); it != writes.end())
        previous = it->second;
    TaskHandleOf<bool> mine;
    writes[key] = mine;
    ModelPointer self(&model);
    handOff(runInTurn(self, std::move(previous), mine, std::move(item), reopen),
            reopen ? "connector item put back" : "connector item checked off");
    co_await mine.finished();
    const bool written = mine.result().value_or(false);
    if (!self)
        co_return written;
    TextMap<TaskHandleOf<bool>>& now = sourcesState(*self).connectorWrites;
    // A newer write of the item that came meanwhile keeps its place.
    if (const auto it = now.find(key); it != now.end() && it->second == mine)
        now.erase(it);
    if (written && !reopen)
        list::setConnectorCompleted(*self, key, true);
    co_return written;
}

QCoro::Task<bool> connectors::performConnectorWrite(AppModel& model, ConnectorRef item, bool reopen) {
    if (item.id == QLatin1String("reminders")) {
        QCoro::Task<bool> writing = setReminderCompleted(model, std::move(item.item), reopen);
        co_return co_await std::move(writing);
    }
    const ConnectorRecipe* recipe = ConnectorRecipe::withId(item.id);
    if (!recipe || !sourcesState(model).connectedConnectors().contains(recipe->id)) co_return false;
    const std::optional<QString>& tool = reopen ? recipe->reopen : recipe->complete;
    if (!tool)
        co_return false;
    const std::shared_ptr<MCPClient> client = connectorClient(model, *recipe);
    // The card's state that stands for this write (done and not confirmed,
    // or back and not completed) is on disk before the request leaves, so a
    // restart in between still knows the item may have changed.
    saveIfScheduled(model);
    ModelPointer self(&model);
    QCoro::Task<MCPClient::ToolAnswer> calling = client->callTool(*tool, recipe->writeArguments(item.item));
    const MCPClient::ToolAnswer answer = co_await std::move(calling);
    if (!self)
        co_return false;
    const QString problem = QStringLiteral("Couldn't ") +
                            (reopen ? QStringLiteral("put it back") : QStringLiteral("check it off")) +
                            QStringLiteral(" in ") + recipe->name + QStringLiteral(": ");
    const ErrorSource source = ErrorSource::connector(recipe->id);
    if (!answer) {
        // A lost answer, a gateway's 5xx or one that can't be read says
        // nothing sure of the write: the list read next shows it.
        if (!errorMeansNotSent(answer.error())) {
            qCInfo(lcConnectorWrites).noquote()
                << recipe->name << "may have taken a write whose answer said nothing sure of it; its list is read next";
            sourcesState(*self).connectorsReadAt.erase(recipe->id);
            co_return false;
        }
        recordProblem(*self, problem + describe(answer.error()), source);
        co_return false;
    }
    if (answer->isError) {
        recordProblem(*self, problem + APIError::of(APIError::Kind::badResponse, answer->text).description(),
                      source);
        co_return false;
    }
    co_return true;
}

} // namespace brx
