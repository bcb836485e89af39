#pragma once

// Cursor's cloud-agents API on 127.0.0.1 for tests: starting an agent
// records it and its first run, a run answers with the state a test set, and
// a cancel is recorded. Every request is in `server.requests()`.

#include "tests/support/FakeHttpServer.h"

#include <QString>
#include <QUrl>
#include <map>
#include <optional>
#include <vector>

namespace brx::test {

class FakeCursor {
  public:
    struct Agent {
        QString id;
        QString run;
        QString prompt;
        QString repository;
        QString name;
    };
    struct RunState {
        QString status = QStringLiteral("RUNNING");
        std::optional<QString> prUrl;
    };

    FakeCursor();

    // The API's base address (the agents are at "/cursor/v1/agents").
    QUrl base() const { return server.url(QStringLiteral("/cursor")); }

    // Every later start is recorded, then its connection closed unanswered.
    void dropAfterStart(bool drop) { dropAfterStart_ = drop; }
    // Every later start is refused with this answer.
    void refuseStarts(std::optional<FakeHttpServer::Reply> reply) { refusal_ = std::move(reply); }
    // What the run `run` of `agent` answers from now on; `reply` in place of
    // a run when set.
    void setRun(const QString& agent, const QString& run, RunState state);
    void answerRun(const QString& agent, const QString& run, FakeHttpServer::Reply reply);

    const std::vector<Agent>& agents() const { return agents_; }
    // The runs cancelled, as "agent/run".
    const std::vector<QString>& cancels() const { return cancels_; }
    int runReads() const;

    FakeHttpServer server;

  private:
    void routeAgent(const QString& agent, const QString& run);

    std::vector<Agent> agents_;
    std::vector<QString> cancels_;
    std::map<QString, RunState> runs_;
    bool dropAfterStart_ = false;
    std::optional<FakeHttpServer::Reply> refusal_;
};

} // namespace brx::test
