#pragma once

// The one way the program talks to Cursor's cloud-agents API: starting an
// agent on a repository, reading one of its runs, cancelling a run. The
// user's API key goes as a bearer token with every request. The client keeps
// nothing between calls and never sends a request twice; its callers decide
// what a failure means. Ids from Cursor's answers (and from run records that
// came from elsewhere) go into a request only when they are plain ids, each
// as one path segment.

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Url.h"

#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;
class HttpClient;

class CursorClient {
  public:
    template <class T> using Result = std::expected<T, RequestError>;

    // Every request waits at most this long for its whole answer.
    static constexpr double kTimeoutSeconds = 30;

    // One run as Cursor reports it: its status word exactly as sent, and the
    // pull request it opened.
    struct Run {
        QString status;
        std::optional<Url> pullRequest;

        // No pull request, and a status of exactly "ERROR", "CANCELLED",
        // "EXPIRED" or "FINISHED"; any other word counts as still going.
        bool endedWithoutPullRequest() const;

        // A run answer: the object under "run", else the answer itself, with
        // a "status" string; the pull request is the first branch of
        // "git"."branches" whose "prUrl" is a string that makes a valid URL.
        static std::expected<Run, APIError> read(const JSONValue& answer);
        friend bool operator==(const Run&, const Run&) = default;
    };

    // What a start gives: the agent id as Cursor reports it and its run id.
    struct Started {
        QString agent;
        QString run;
        friend bool operator==(const Started&, const Started&) = default;
    };

    // A client of the API under `base` (the agents endpoint is "/v1/agents"
    // on it) sending `apiKey` with every request, through `http`.
    CursorClient(HttpClient& http, QUrl base, QString apiKey);

    // Starts an agent named `name` on the repository whose web page is
    // `repository`, with `prompt` as its task, under `agentID`; it opens a
    // pull request on its own.
    QCoro::Task<Result<Started>> startAgent(QString prompt, Url repository, QString name, QString agentID) const;
    // The run `run` of agent `agent` as Cursor reports it now.
    QCoro::Task<Result<Run>> run(QString agent, QString run) const;
    // The latest run of agent `agent` (its "latestRunId"), or none when the
    // agent names none.
    QCoro::Task<Result<std::optional<QString>>> latestRun(QString agent) const;
    // Cancels the run; any 2xx answer, an empty one too, is success.
    QCoro::Task<Result<void>> cancel(QString agent, QString run) const;

    // The agent id a fix is started under: "bc-" and a version-5-shaped UUID
    // made from the SHA-256 of "brenvix-fix:" + the fix card's id, in lower
    // case. The same fix always gives the same id.
    static QString agentID(const QString& fixID);
    // True for an id made only of ASCII letters, digits, "_" and "-" (at
    // least one): the only ids the client puts into an address.
    static bool isUsableID(const QString& id);

    // A start answer: "agent"."id", and "run"."id" or else
    // "agent"."latestRunId".
    static std::expected<Started, APIError> startedAgent(const JSONValue& answer);

    // The texts of Cursor's unusable answers.
    static const QString kNoAgentText;
    static const QString kNoRunStateText;
    static const QString kUnusableIDText;

  private:
    QCoro::Task<Result<JSONValue>> request(QByteArray method, QUrl url, std::optional<JSONValue> body) const;
    // The agents endpoint with these segments appended; none when an id is
    // not usable.
    std::optional<QUrl> agentsAddress(const QStringList& ids, const QString& last = {}) const;

    HttpClient* http_;
    QUrl base_;
    QString apiKey_;
};

namespace trackers {

// The address of Cursor's API, from the build's configuration, unless
// replaced (for tests and the benchmarks, which point it at a fake server).
QUrl cursorAPIBase();
void setCursorAPIBase(QUrl base);

// The user's Cursor API key: the stored secret "cursor_api_key". The start
// of the program does not read it, so the first use reads it from the
// keyring, on the keyring's worker, into the model's secrets (the caller's
// thread goes on while the keyring answers); none while it is not stored,
// the keyring cannot answer, or the model is gone by then.
QCoro::Task<std::optional<QString>> cursorAPIKeyLater(AppModel& model);
// The same read, for those that only need the model to hold the key once it
// is answered: the auto-start settings as they show a repository, and the
// start decisions of a tracker whose fixes go to Cursor.
QCoro::Task<> readCursorKey(AppModel& model);

} // namespace trackers

} // namespace brx
