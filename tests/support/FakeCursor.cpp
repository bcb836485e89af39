/*
 * Plays the agents service by registering routes on the fake server as agents appear. A start
 * request records the agent and gives it routes through routeAgent, and the setters for runs go
 * through the same function. The route for a run reads its state from runs_ at request time, under
 * the key "agent/run".
 */
#include "tests/support/FakeCursor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brx::test {

using Reply = FakeHttpServer::Reply;

FakeCursor::FakeCursor() {
    server.on("POST", QStringLiteral("/cursor/v1/agents"), [this](const FakeHttpServer::Request& request) {
        // A refusal comes before any recording, so a refused start adds no agent and uses up no
        // run number.
        if (refusal_)
            return *refusal_;
        const QJsonObject body = request.json();
        Agent agent;
        agent.id = body.value(QStringLiteral("agentId")).toString();
        // Numbers run across agents: the first recorded start gets run-1, the second run-2,
        // whichever agent asks.
        agent.run = QStringLiteral("run-") + QString::number(agents_.size() + 1);
        agent.prompt = body.value(QStringLiteral("prompt")).toObject().value(QStringLiteral("text")).toString();
        agent.repository =
            body.value(QStringLiteral("repos")).toArray().at(0).toObject().value(QStringLiteral("url")).toString();
        agent.name = body.value(QStringLiteral("name")).toString();
        agents_.push_back(agent);
        routeAgent(agent.id, agent.run);
        // By now the agent and its routes exist, so a client that lost the answer can still find
        // them by the id it sent.
        if (dropAfterStart_)
            return Reply::close();
        const QJsonObject answer{{QStringLiteral("agent"), QJsonObject{{QStringLiteral("id"), agent.id}}},
                                 {QStringLiteral("run"), QJsonObject{{QStringLiteral("id"), agent.run}}}};
        return Reply::json(201, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
}

void FakeCursor::routeAgent(const QString& agent, const QString& run) {
    const QString at = QStringLiteral("/cursor/v1/agents/") + agent;
    // A state set before the start is kept; only an unknown run begins with the default one.
    if (!runs_.contains(agent + u'/' + run))
        runs_[agent + u'/' + run] = RunState{};
    server.on("GET", at, [agent, run](const FakeHttpServer::Request&) {
        const QJsonObject answer{{QStringLiteral("id"), agent}, {QStringLiteral("latestRunId"), run}};
        return Reply::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });
    server.on("GET", at + QStringLiteral("/runs/") + run, [this, key = agent + u'/' + run](const FakeHttpServer::Request&) {
        const RunState& state = runs_[key];
        QJsonObject runObject{{QStringLiteral("status"), state.status}};
        if (state.prUrl)
            runObject.insert(QStringLiteral("git"),
                             QJsonObject{{QStringLiteral("branches"),
                                          QJsonArray{QJsonObject{{QStringLiteral("prUrl"), *state.prUrl}}}}});
        return Reply::json(200, QJsonDocument(QJsonObject{{QStringLiteral("run"), runObject}}).toJson());
    });
    server.on("POST", at + QStringLiteral("/runs/") + run + QStringLiteral("/cancel"),
              [this, key = agent + u'/' + run](const FakeHttpServer::Request&) {
                  cancels_.push_back(key);
                  return Reply::json(200, QByteArray());
              });
}

void FakeCursor::setRun(const QString& agent, const QString& run, RunState state) {
    runs_[agent + u'/' + run] = std::move(state);
    // Routing again also puts the state-based answer back where answerRun had set a fixed one.
    routeAgent(agent, run);
}

void FakeCursor::answerRun(const QString& agent, const QString& run, Reply reply) {
    // Routes first, fixed reply second: the later registration for a path wins, so the other order
    // would bring the run's state back.
    routeAgent(agent, run);
    server.on("GET", QStringLiteral("/cursor/v1/agents/") + agent + QStringLiteral("/runs/") + run, std::move(reply));
}

int FakeCursor::runReads() const {
    int reads = 0;
    for (const FakeHttpServer::Request& request : server.requests())
        if (request.method == "GET" && request.path.contains(QLatin1String("/runs/")))
            ++reads;
    return reads;
}

} // namespace brx::test
