// Agent starts the service holds for the user's computers.

#include "agents/AgentStartsTick.h"

#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/AgentStartOutcome.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/SimpleAction.h"
#include "service/BundleValues.h"
#include "service/ServiceSession.h"
#include "service/TypedAnswer.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

BRX_RECORD_IMPL(BrenvixServer::AgentStartRequest, BRX_AGENTSTARTREQUEST_FIELDS)

namespace startswire {

// The answer of the list call.
struct Waiting {
#define BRX_WAITING_FIELDS(F) F(std::vector<BrenvixServer::AgentStartRequest>, starts)
    BRX_FIELDS(BRX_WAITING_FIELDS)
};
BRX_RECORD(Waiting)
BRX_RECORD_IMPL(Waiting, BRX_WAITING_FIELDS)

} // namespace startswire

namespace {

// Compared with the time the last pass began, so a pass that takes 70 seconds may be followed by
// the next one as soon as it ends.
constexpr double kAgentStartsEvery = 60; // seconds

// "api/agents/starts/<id>/<last>", the id as one path segment; none for an
// id that would name another resource.
std::optional<QString> startPath(const QString& id, const char* last) {
    // The dots need their own check because percent-encoding leaves them alone and URL resolution
    // treats them as steps: "starts/../claim" would become "api/agents/claim".
    if (id.isEmpty() || id == u"." || id == u"..")
        return std::nullopt;
    return QStringLiteral("api/agents/starts/") + pathSegment(id) + QLatin1Char('/') + QLatin1String(last);
}

RequestError badResponse(const QString& text) { return RequestError(APIError::of(APIError::Kind::badResponse, text)); }

// No agent reads as "The agent", so a sentence such as "The agent didn't open" still stands.
QString agentName(std::optional<CodingAgent> agent) {
    return agent ? codingAgentButtonName(*agent) : QStringLiteral("The agent");
}

// The pointer leads into the model's own list, so use it at once and never keep it across a
// co_await, during which the cards may change.
const Loop* findCard(const AppModel& model, const QString& cardId) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == cardId; });
    return card == loops.end() ? nullptr : &*card;
}

} // namespace

// ---- the calls -----------------------------------------------------------------

QCoro::Task<BrenvixServer::Result<std::vector<BrenvixServer::AgentStartRequest>>>
BrenvixServer::waitingAgentStarts(HttpClient& http, QString token) const {
    using Answer = Result<std::vector<AgentStartRequest>>;
    Result<JSONValue> answer =
        co_await call(http, QStringLiteral("api/agents/starts"), QByteArray(kGet), std::nullopt, std::move(token));
    // typedAnswer takes the call's result whole, error included, so the one check below covers
    // both steps.
    Result<startswire::Waiting> waiting = service::typedAnswer<startswire::Waiting>(std::move(answer), "agent starts");
    if (!waiting)
        co_return Answer(std::unexpected(std::move(waiting.error())));
    co_return Answer(std::move(waiting->starts));
}

// Has three outcomes the caller must keep apart: true means this computer won the start, false
// that another one has it, and an error that the claim is undecided and may be tried again.
QCoro::Task<BrenvixServer::Result<bool>> BrenvixServer::claimAgentStart(HttpClient& http, QString id,
                                                                        QString token) const {
    const std::optional<QString> path = startPath(id, "claim");
    if (!path)
        co_return Result<bool>(std::unexpected(badResponse(QStringLiteral("no claim from Brenvix"))));
    Result<HttpResponse> answer =
        co_await request(http, endpoint(*path), QByteArray(kPost), QByteArray("{}"), std::move(token));
    if (!answer) {
        // Another computer took it first.
        const APIError* refusal = std::get_if<APIError>(&answer.error());
        // A 409 status alone is not enough: only a body whose "error" is "taken" counts as lost.
        // Any other conflict stays an error, so the start isn't written off.
        if (refusal && refusal->kind == APIError::Kind::http && refusal->status == 409) {
            const std::expected<JSONValue, DecodeError> body = JSONValue::parse(refusal->body.toUtf8());
            const JSONValue* error = body ? body->find(QStringLiteral("error")) : nullptr;
            if (error && error->asString() == QStringLiteral("taken"))
                co_return Result<bool>(false);
        }
        co_return Result<bool>(std::unexpected(std::move(answer.error())));
    }
    const std::expected<JSONValue, DecodeError> body = JSONValue::parse(answer->body);
    const JSONValue* ok = body ? body->find(QStringLiteral("ok")) : nullptr;
    // Only an explicit "ok": true wins the claim. A successful status with an unreadable body, or
    // with "ok" missing or false, falls through to the error, so no agent starts on an unclear
    // answer.
    if (ok && ok->asBool() == true)
        co_return Result<bool>(true);
    co_return Result<bool>(std::unexpected(badResponse(QStringLiteral("no claim from Brenvix"))));
}

QCoro::Task<BrenvixServer::Result<void>> BrenvixServer::reportAgentStart(HttpClient& http, QString id,
                                                                         AgentStartOutcome outcome,
                                                                         QString token) const {
    const std::optional<QString> path = startPath(id, "taken");
    std::expected<QByteArray, EncodeError> body = encodeJson(outcome);
    // An unusable id or an outcome that can't be encoded fails here, before anything is sent.
    if (!path || !body)
        co_return Result<void>(std::unexpected(badResponse(QStringLiteral("no report for Brenvix"))));
    // The answer's body is not read.
    Result<HttpResponse> answer =
        co_await request(http, endpoint(*path), QByteArray(kPost), std::move(*body), std::move(token));
    if (!answer)
        co_return Result<void>(std::unexpected(std::move(answer.error())));
    co_return Result<void>();
}

// ---- the app model's pass ------------------------------------------------------

bool service::mayTakeAgentStarts(const AppModel& model) {
    // The renewal record is needed besides the token because a pass renews the session before it
    // asks for starts.
    return !secret(model, Keychain::brenvixSession).value_or(QString()).isEmpty() &&
           BrenvixSession::Renewal::loadStored(model).has_value() && !coreState(model).prefs().demoMode;
}

void service::agentStartsTick(AppModel& model, const std::function<QCoro::Task<>(AppModel&)>& take) {
    if (agentsState(model).takingAgentStarts ||
        !intervalHasPassed(agentsState(model).agentStartsAskedAt, coreState(model).exactNow,
                           kAgentStartsEvery))
        return;
    // Not recorded as asked: the next tick looks again.
    if (!mayTakeAgentStarts(model))
        return;
    // Set before the pass begins, so a pass that fails also waits out the full interval before the
    // next try.
    agentsState(model).agentStartsAskedAt = coreState(model).exactNow;
    // The running flag is not set here: takeAgentStarts sets it itself, and another `take` has to
    // do the same if its passes must not overlap.
    handOff(take ? take(model) : service::takeAgentStarts(model), "agent starts");
}

// A named agent is returned without asking whether it can be reached; agentStartProblem does that.
// Only "default" is tested here, and it gives none when neither the user's choice nor the fallback
// passes.
std::optional<CodingAgent> service::agentForStart(const AppModel& model, const QString& agent) {
    if (agent == u"claudeCode")
        return CodingAgent::claudeCode;
    if (agent == u"codex")
        return CodingAgent::codex;
    if (agent == u"cursor")
        return CodingAgent::cursor;
    if (agent != u"default")
        return std::nullopt;
    // A copied prompt would wait on a clipboard nobody may be at: copying is
    // no way to take a start from afar.
    const auto reachable = [&](std::optional<CodingAgent> a) {
        return a && *a != CodingAgent::copy && agents::canReachAgent(model, *a) ? a : std::nullopt;
    };
    const std::optional<QString>& chosen = coreState(model).prefs().codingAgent;
    // A choice that is unset, unknown, copying or out of reach moves on to the fallback, which
    // must pass the same test.
    if (const std::optional<CodingAgent> own = reachable(chosen ? enumFromText<CodingAgent>(*chosen) : std::nullopt))
        return own;
    return reachable(agents::fallbackCodingAgent(model));
}

// The first problem found is the one given. A pass asks twice: before the claim a problem leaves
// the start to other computers, after it the sentence becomes the reported outcome.
std::optional<QString> service::agentStartProblem(const AppModel& model,
                                                  const BrenvixServer::AgentStartRequest& start) {
    const std::optional<CodingAgent> agent = agentForStart(model, start.agent);
    if (!agent)
        return QStringLiteral("This computer doesn't know that agent");
    const Loop* card = findCard(model, start.cardId);
    if (!card)
        return QStringLiteral("No such card on this computer");
    if (!agents::canReachAgent(model, *agent))
        return agentName(agent) + QStringLiteral(" isn't on this computer");
    if (!agents::canStart(model, *card, *agent))
        return QStringLiteral("This card can't start in ") + agentName(agent);
    return std::nullopt;
}

QCoro::Task<> service::takeAgentStarts(AppModel& model) {
    // Asked again although the tick has asked, since a pass can also be started directly. The flag
    // below must be set before the first co_await, or a second pass could slip in during the wait.
    if (!mayTakeAgentStarts(model) || agentsState(model).takingAgentStarts) co_return;
    agentsState(model).takingAgentStarts = true;
    // The model may be destroyed during any wait. From the first co_await on, use `self`, checked
    // after each wait, and no longer `model`.
    ModelPointer self(&model);
    // Clears the flag on every way out, early returns included; a flag left set would stop all
    // later passes.
    const auto done = qScopeGuard([self] {
        if (self) agentsState(*self).takingAgentStarts = false;
    });

    co_await renewBrenvixSession(model);
    if (!self)
        co_return;
    // Read only after the renewal, which may have stored a new token.
    const QString token = secret(*self, Keychain::brenvixSession).value_or(QString());
    if (token.isEmpty())
        co_return;
    // A copy held by this coroutine, so the object its calls run on lasts through their waits
    // whatever happens to the model.
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    HttpClient& http = serviceHttp(*self);
    BrenvixServer::Result<std::vector<BrenvixServer::AgentStartRequest>> waiting =
        co_await server.waitingAgentStarts(http, token);
    // A failed list call ends the whole pass, so outcomes still unreported wait for the next one
    // too.
    if (!self || !waiting)
        co_return;

    for (const BrenvixServer::AgentStartRequest& start : *waiting) {
        AgentsState& a = agentsState(*self);
        // Each id ends up in one of three places: started or failed with its report still due,
        // finished with, or left because it can't run here. Skipping all three keeps a start the
        // service still lists from being run twice.
        if (a.agentStartsToReport.contains(start.id) || a.agentStartsReported.contains(start.id) ||
            a.agentStartsLeft.contains(start.id))
            continue;
        // Sign-out or demo mode may have come during an earlier claim. This breaks rather than
        // returns, so outcomes already gathered are still reported.
        if (!mayTakeAgentStarts(*self))
            break;
        // Must come before the claim: once claimed, the start is lost to the other computers that
        // could have run it.
        if (agentStartProblem(*self, start)) {
            a.agentStartsLeft.insert(start.id);
            continue;
        }
        BrenvixServer::Result<bool> claimed = co_await server.claimAgentStart(http, start.id, token);
        if (!self)
            co_return;
        if (!claimed)
            continue; // comes up again in a later pass
        // Another computer has it. Nothing is reported, but the id joins the reported ones so that
        // later passes skip it.
        if (!*claimed) {
            agentsState(*self).agentStartsReported.insert(start.id);
            continue;
        }
        AgentStartOutcome outcome;
        // Checked again because the card or the agent may have gone while the claim was under way.
        // The start is now this computer's, so a problem has to be reported and can't just be
        // left.
        if (const std::optional<QString> problem = agentStartProblem(*self, start)) {
            outcome = {false, problem};
        } else {
            const std::optional<CodingAgent> agent = agentForStart(*self, start.agent);
            if (agent && agents::startCodingAgent(*self, start.cardId, *agent, std::nullopt))
                outcome = {true, std::nullopt};
            else
                outcome = {false, agentName(agent) + QStringLiteral(" didn't open")};
        }
        // Stored before any report is sent, so a failed report repeats only the report and never
        // the start.
        agentsState(*self).agentStartsToReport[start.id] = std::move(outcome);
    }

    // The map is ordered by start id: reports go in that order.
    const TextMap<AgentStartOutcome> toReport = agentsState(*self).agentStartsToReport;
    // Runs over a copy, as the loop erases from the model's map and that map may change during the
    // waits. Outcomes left from earlier passes are in it too.
    for (const auto& [id, outcome] : toReport) {
        BrenvixServer::Result<void> reported = co_await server.reportAgentStart(http, id, outcome, token);
        if (!self)
            co_return;
        if (!reported)
            continue; // sent again in the next pass
        // No wait comes between these two steps, so no other pass can find the id in neither place
        // and start it again.
        agentsState(*self).agentStartsToReport.erase(id);
        agentsState(*self).agentStartsReported.insert(id);
    }
}

} // namespace brx
