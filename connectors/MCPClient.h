#pragma once

// A client of one Model Context Protocol server (the meeting-notes service, a
// built-in connector or one the user added) over streamable HTTP: JSON-RPC
// 2.0 posted to the server's address, each answer read as it arrives (plain
// JSON or server-sent events). It opens the session, lists the tools with
// cursor paging and calls them, signing every request with its `MCPAuth`'s
// token. A server that reports rate limiting is left alone for a while.

#include "connectors/MCPAuth.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/HttpClient.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class MCPAnswerReader;

class MCPClient {
  public:
    // One tool the server offers.
    struct Tool {
        QString name;
        QString description;
        bool readOnly = false;
        // Each parameter's name to the type name of its schema.
        QMap<QString, QString> parameters;
        QStringList required;
        bool destructive = false;
        bool operator==(const Tool&) const = default;
    };
    // What one tool call gave: the text content of its result, whether the
    // server marked the result as an error, and its structured content.
    struct ToolResult {
        QString text;
        bool isError = false;
        std::optional<QJsonValue> structured;
    };
    using ToolAnswer = std::expected<ToolResult, RequestError>;
    using ToolsAnswer = std::expected<QList<Tool>, RequestError>;

    // The protocol version asked for in "initialize".
    static constexpr QLatin1StringView kProtocolVersion{"2025-11-25"};
    // Tool listing stops at this many tools, at this many pages, or at a
    // cursor that came before.
    static constexpr qsizetype kMostTools = 500;
    static constexpr int kMostPages = 50;
    // The longest pause, and the first one when the server names none.
    static constexpr double kLongestPause = 900;
    static constexpr double kFirstPause = 60;
    // A stream ended before its answer is taken up at most this many times.
    static constexpr int kMostResumes = 20;

    // A client that is not connected (every call fails so): for fakes.
    MCPClient();
    explicit MCPClient(std::shared_ptr<MCPAuth> auth, HttpClient& http = HttpClient::shared(),
                       Clock& clock = Clock::system());
    virtual ~MCPClient();
    MCPClient(const MCPClient&) = delete;
    MCPClient& operator=(const MCPClient&) = delete;

    // The server's credentials; none for a client that is not connected.
    const std::shared_ptr<MCPAuth>& auth() const { return auth_; }

    // Every tool the server lists.
    QCoro::Task<ToolsAnswer> listTools();
    // One "tools/call" of the tool `name` with its `arguments`.
    virtual QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments);
    // The same call, whose request is aborted at once (failing as cancelled)
    // when `cancel` is cancelled.
    virtual QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments, CancelToken cancel);
    // Forgets the session: the next call opens a new one. Owners call it
    // right after signing the server out.
    void resetSession();

    // Whether the session is open, its id, and the end of the pause on the
    // continuous clock.
    bool hasSession() const { return negotiatedVersion_.has_value(); }
    const std::optional<QString>& sessionID() const { return sessionID_; }
    double pausedUntil() const { return pausedUntil_; }

    // Asks the meeting-notes service's "query_granola_meetings" tool one
    // question: its usable answer, none for "NONE" or an empty answer. A
    // result the service marks as an error fails as a bad response
    // "Granola: " and the text (its first 160 characters and "…" when
    // longer); a call that does not complete passes its failure on. `cancel`,
    // when given, aborts the request.
    QCoro::Task<std::expected<std::optional<QString>, RequestError>>
    queryGranolaMeetings(QString question, std::optional<CancelToken> cancel = std::nullopt);

    // The type name of a parameter's schema.
    static QString schemaType(const QJsonValue& schema);
    // A tool described by the server; none without a string "name".
    static std::optional<Tool> toolOf(const QJsonValue& description);
    // Whether a tool's error text is about a rate limit.
    static bool isRateLimitText(const QString& text);
    // The pause a "Retry-After" value asks for when the whole value is a
    // finite number of seconds (a fraction allowed); zero for a negative one
    // (no pause); none otherwise (a date, "inf", "nan", words).
    static std::optional<double> retryAfterSeconds(const QByteArray& value);

  private:
    struct Failure {
        RequestError error;
        bool sessionExpired = false;
    };
    struct Exchange {
        HttpResponse head;
        std::optional<QJsonObject> answer;
        QString text;
    };
    template <class T> using Result = std::expected<T, Failure>;

    void pause(std::optional<double> seconds);
    QCoro::Task<Result<QJsonValue>> call(QString method, QJsonObject params, CancelToken cancel = {});
    QCoro::Task<Result<bool>> initialize();
    QCoro::Task<Result<QJsonValue>> request(QString method, QJsonObject params, CancelToken cancel = {});
    QCoro::Task<Result<bool>> notify(QString method);
    QCoro::Task<Result<Exchange>> post(QJsonObject body, std::optional<qint64> id, CancelToken cancel = {});
    QCoro::Task<std::expected<Exchange, RequestError>> send(const QByteArray& body, const QString& token,
                                                            std::optional<qint64> id, CancelToken cancel);
    // A request to the server's address with the headers of the session.
    HttpRequest sessionRequest(QByteArray method, const QString& token, const QByteArray& session) const;
    // Answers the server's requests `reader` has read: a ping with an empty
    // result, any other with "Method not found", posted in the session.
    using Replies = std::vector<QCoro::Task<HttpResult>>;
    void answerServer(MCPAnswerReader& reader, const QString& token, const QByteArray& session, Replies& replies);
    // Takes up a stream the server ended after an event id and before the
    // answer: after the wait it asked for, a GET with "Last-Event-ID", all
    // within `deadline`. The failure, if any.
    QCoro::Task<std::optional<RequestError>> resume(MCPAnswerReader& reader, QString token, QByteArray session,
                                                    double deadline, CancelToken cancel,
                                                    std::shared_ptr<Replies> replies);

    std::shared_ptr<MCPAuth> auth_;
    HttpClient& http_;
    Clock& clock_;
    std::optional<QString> sessionID_;
    std::optional<QString> negotiatedVersion_;
    qint64 nextID_ = 1;
    double pausedUntil_;
    double nextPause_ = kFirstPause;
};

} // namespace brx
