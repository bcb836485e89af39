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
#include "model/LocalData.h"
#include "model/TickGate.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <deque>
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
    if (model && !dataOpen(*model)) h.refusal = dataClosedForAgents(dataAccess(*model));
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
    if (!dataOpen(model)) h.refusal = dataClosedForAgents(dataAccess(model));
    co_return co_await answerMCPRequest(std::move(request), agentsState(model).hookToken, std::move(h));
}

// What Cursor's hook is answered: it waits for an answer only before a
// prompt goes, "continue".
QByteArray cursorAnswer(const QByteArray& body) {
    const QJsonDocument event = QJsonDocument::fromJson(body);
    const bool beforePrompt =
        event.isObject() &&
        event.object().value(QLatin1StringView("hook_event_name")).toString() == QLatin1StringView("beforeSubmitPrompt");
    return beforePrompt ? QByteArray(R"({"continue":true})") : QByteArray("{}");
}

QCoro::Task<HTTPResponse> serveCursorHook(ModelPointer model, QByteArray body) {
    const QByteArray reply = cursorAnswer(body);
    if (QJsonDocument::fromJson(body).isObject()) co_await agents::takeCursorEvent(model, std::move(body));
    co_return answer(200, reply);
}

// The hook events that came while the saved files waited for their key,
// kept by the model they came to, oldest first. Each agent had its answer
// at once (nothing, as when the user answers in its terminal): an agent
// never waits for the keyring.
class HeldHookEvents : public QObject {
  public:
    explicit HeldHookEvents(QObject* model) : QObject(model) { setObjectName(kName); }
    static constexpr const char* kName = "brenvix-hook-events-held";
    // The most kept: a flood while the keyring asks for its password does
    // not fill memory; the oldest go first.
    static constexpr std::size_t kMostKept = 500;
    static HeldHookEvents& of(AppModel& model) {
        if (auto* found = modelObject(model)->findChild<HeldHookEvents*>(QLatin1String(kName),
                                                                         Qt::FindDirectChildrenOnly))
            return *found;
        return *new HeldHookEvents(modelObject(model));
    }
    std::deque<std::pair<LoopSource, QByteArray>> events;
};

// Takes the events held, in order, each as the event its agent was answered
// for already.
QCoro::Task<> takeHeldHookEvents(ModelPointer model) {
    while (model) {
        std::deque<std::pair<LoopSource, QByteArray>>& held = HeldHookEvents::of(*model).events;
        if (held.empty()) co_return;
        auto [agent, body] = std::move(held.front());
        held.pop_front();
        if (agent == LoopSource::cursor)
            co_await agents::takeCursorEvent(model, std::move(body), /*answered=*/true);
        else
            co_await agents::answerHookEvent(model, std::move(body), agent, CancelToken(), /*answered=*/true);
    }
}

void holdHookEvent(AppModel& model, LoopSource agent, QByteArray body) {
    std::deque<std::pair<LoopSource, QByteArray>>& held = HeldHookEvents::of(model).events;
    if (held.size() >= HeldHookEvents::kMostKept) held.pop_front();
    const bool first = held.empty();
    held.emplace_back(agent, std::move(body));
    if (first)
        whenDataOpen(model, [self = ModelPointer(&model)] {
            if (self) handOff(takeHeldHookEvents(self), "hook events held");
        });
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
    // While the saved files wait for their key the agent is answered at
    // once; what the event adds to the list comes once they are read.
    if (!dataOpen(*model)) {
        const QByteArray reply = *agent == LoopSource::cursor ? cursorAnswer(request.body) : QByteArray();
        holdHookEvent(*model, *agent, std::move(request.body));
        co_return answer(200, reply);
    }
    if (*agent == LoopSource::cursor) co_return co_await serveCursorHook(model, std::move(request.body));
    const std::optional<QByteArray> reply =
        co_await answerHookEvent(model, std::move(request.body), *agent, std::move(hungUp));
    co_return answer(200, reply.value_or(QByteArray()));
}

} // namespace brx
