#include "agents/HookRoutes.h"

#include "agents/AgentAdds.h"
#include "agents/AgentDrafts.h"
#include "agents/AgentReviews.h"
#include "agents/HandoffRequest.h"
#include "agents/HookHandlers.h"
#include "agents/HookToken.h"
#include "agents/PrepTools.h"
#include "agents/ToolServer.h"
#include "data/ContextSearch.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

const QByteArray kJson = "application/json";

HTTPResponse answer(int status, QByteArray body = {}) { return HTTPResponse{status, kJson, std::move(body)}; }

bool carriesToken(const HTTPRequest& request, const QString& token) {
    return agents::hookTokenMatches(token, request.header("x-brenvix-token").value_or(QString()));
}

// The agent's first authorised call of the tools is remembered in the
// settings.
void noteAgentToolsHeard(AppModel& model, LoopSource agent) {
    const QString name = enumText(agent);
    const TextList& heard = coreState(model).prefs().agentToolsHeardFrom;
    if (std::find(heard.begin(), heard.end(), name) != heard.end()) return;
    coreState(model).mutatePrefs([&](Preferences& p) { p.agentToolsHeardFrom.push_back(name); });
    savePrefs(model);
}

// Reading the list and the day, offered only while the settings let agents
// read the list; it holds the model weakly: once it is gone it answers
// "Brenvix is quitting.".
std::function<QCoro::Task<ToolReply>(MCPListRequest)> listReader(ModelPointer model) {
    const AppWiring& w = appWiring();
    if (!model || !coreState(*model).prefs().agentsReadList || !w.agentListText || !w.agentDayText)
        return nullptr;
    return [model](MCPListRequest request) -> QCoro::Task<ToolReply> {
        if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
        if (request.today) co_return ToolReply{appWiring().agentDayText(*model), false};
        co_return ToolReply{appWiring().agentListText(*model, request.person, request.kind != MCPListKind::waiting,
                                                      request.kind != MCPListKind::owed),
                            false};
    };
}

// The brief of a prep the user started, beside the list and under the same
// setting.
std::function<QCoro::Task<ToolReply>(MCPBriefRequest)> briefReader(ModelPointer model) {
    if (!model || !coreState(*model).prefs().agentsReadList || !agents::prepTools().brief) return nullptr;
    return [model](MCPBriefRequest request) -> QCoro::Task<ToolReply> {
        if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
        co_return ToolReply{agents::prepTools().brief(*model, request.tag, request.meeting, request.person), false};
    };
}

// The operations behind an agent's tools, each holding the model weakly:
// once it is gone they answer "Brenvix is quitting.".
MCPToolHandlers agentToolHandlers(ModelPointer model, LoopSource agent) {
    MCPToolHandlers h;
    h.list = listReader(model);
    h.brief = briefReader(model);
    if (model && data::contextSearchAllowed(*model) && appWiring().addContextTools)
        appWiring().addContextTools(*model, h);
    h.addToList = [model, agent](QString line) -> QCoro::Task<ToolReply> {
        if (!model) co_return ToolReply{QStringLiteral("Brenvix is quitting."), true};
        co_return agents::addToListFromAgent(*model, line, agent);
    };
    h.proposeMessage = [model, agent](agents::AgentDraftRequest request) -> QCoro::Task<ToolReply> {
        co_return co_await agents::proposeDraft(model, std::move(request), agent);
    };
    h.requestReview = [model, agent](agents::AgentReviewRequest request) -> QCoro::Task<ToolReply> {
        co_return co_await agents::requestReview(model, std::move(request), agent);
    };
    h.handOff = [model, agent](HandoffRequest given) { return agents::receiveHandoff(model, std::move(given), agent); };
    return h;
}

QCoro::Task<HTTPResponse> serveAgentTools(AppModel& model, HTTPRequest request, LoopSource agent) {
    const QString token = agentsState(model).hookToken;
    const bool authorised = request.method == QLatin1StringView("POST") && !request.header("origin") &&
                            (carriesToken(request, token) ||
                             agents::hookTokenMatches(token, request.queryItem("token").value_or(QString())));
    if (authorised) noteAgentToolsHeard(model, agent);
    co_return co_await answerMCPRequest(std::move(request), token, agentToolHandlers(&model, agent));
}

// The chat agent's tools, only while context search is allowed: reading,
// and the colours of the service's Gmail labels.
QCoro::Task<HTTPResponse> serveChatTools(AppModel& model, HTTPRequest request) {
    MCPToolHandlers h;
    if (data::contextSearchAllowed(model)) {
        h.list = listReader(&model);
        if (appWiring().addContextTools) appWiring().addContextTools(model, h);
        if (appWiring().addLabelColorTools) appWiring().addLabelColorTools(model, h);
    }
    co_return co_await answerMCPRequest(std::move(request), agentsState(model).hookToken, std::move(h));
}

// Cursor's hooks wait for an answer only before a prompt goes: "continue".
QCoro::Task<HTTPResponse> serveCursorHook(ModelPointer model, QByteArray body) {
    const QJsonDocument event = QJsonDocument::fromJson(body);
    if (!event.isObject()) co_return answer(200, "{}");
    const bool beforePrompt =
        event.object().value(QLatin1StringView("hook_event_name")).toString() == QLatin1StringView("beforeSubmitPrompt");
    co_await agents::takeCursorEvent(model, std::move(body));
    co_return answer(200, beforePrompt ? QByteArray(R"({"continue":true})") : QByteArray("{}"));
}

std::optional<LoopSource> hookAgent(const QString& path) {
    if (path == QLatin1StringView("/hooks/claude")) return LoopSource::claudeCode;
    if (path == QLatin1StringView("/hooks/codex")) return LoopSource::codex;
    if (path == QLatin1StringView("/hooks/cursor")) return LoopSource::cursor;
    return std::nullopt;
}

} // namespace

bool agents::cancelsOnHangUp(const HTTPRequest& request) { return request.path == QLatin1StringView("/hooks/codex"); }

QCoro::Task<HTTPResponse> agents::handleLocalRequest(ModelPointer model, HTTPRequest request,
                                                     CancelToken hungUp) {
    if (!model) co_return answer(503);
    if (request.path == QLatin1StringView("/mcp/claude"))
        co_return co_await serveAgentTools(*model, std::move(request), LoopSource::claudeCode);
    if (request.path == QLatin1StringView("/mcp/codex"))
        co_return co_await serveAgentTools(*model, std::move(request), LoopSource::codex);
    if (request.path == QLatin1StringView("/handoff")) co_return co_await agents::handleHandoff(model, std::move(request));
    if (request.path == QLatin1StringView("/mcp/chat")) co_return co_await serveChatTools(*model, std::move(request));
    const std::optional<LoopSource> agent = hookAgent(request.path);
    if (!agent) co_return answer(404);
    // A wrong method on a hook path reads as a path that does not exist.
    if (request.method != QLatin1StringView("POST")) co_return answer(404);
    if (request.headers.isEmpty() || !carriesToken(request, agentsState(*model).hookToken))
        co_return answer(401);
    if (*agent == LoopSource::cursor) co_return co_await serveCursorHook(model, std::move(request.body));
    const std::optional<QByteArray> reply =
        co_await answerHookEvent(model, std::move(request.body), *agent, std::move(hungUp));
    co_return answer(200, reply.value_or(QByteArray()));
}

} // namespace brx
