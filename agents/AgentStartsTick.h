#pragma once

// Agent starts the service holds for the user's computers: about once a minute
// this computer takes the waiting ones it can run, claims each (only one computer wins
// a claim), hands the card to the coding agent and tells the service what
// happened. A start this computer cannot run is left for another computer.

#include "model/records/CodingAgent.h"
#include "service/BrenvixServer.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

namespace brx {

class AppModel;

// One start waiting on the service: its id, the card to start the agent on,
// and which agent ("default": the user's own choice on this computer,
// "claudeCode", "codex" or "cursor").
struct BrenvixServer::AgentStartRequest {
#define BRX_AGENTSTARTREQUEST_FIELDS(F) F(QString, id) F(QString, cardId) F(QString, agent)
    BRX_FIELDS(BRX_AGENTSTARTREQUEST_FIELDS)
};
BRX_RECORD(BrenvixServer::AgentStartRequest)

namespace service {

// The one-second tick's turn: starts a pass (`take`, one of takeAgentStarts
// by default) at most once a minute, counted from the beginning of the last,
// never while one runs, and only while starts may be taken.
void agentStartsTick(AppModel& model, const std::function<QCoro::Task<>(AppModel&)>& take = {});

// A session token and a renewal record are stored and demo mode is off.
bool mayTakeAgentStarts(const AppModel& model);

// One pass: the waiting starts are claimed and started where this computer can
// run them, then every outcome not yet reported goes to the service, in
// order of start id; a failed report is sent again in the next pass.
QCoro::Task<> takeAgentStarts(AppModel& model);

// The agent a start's `agent` names on this computer; "default" is the user's
// choice when it can be reached, else the fallback agent.
std::optional<CodingAgent> agentForStart(const AppModel& model, const QString& agent);

// None when this computer can run the start; else the sentence why not (sent to
// the service, without a full stop).
std::optional<QString> agentStartProblem(const AppModel& model, const BrenvixServer::AgentStartRequest& start);

} // namespace service

} // namespace brx
