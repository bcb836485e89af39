/*
 * Speaks JSON-RPC over HTTP to one remote MCP server, listing its tools and turning the answers to
 * tool calls into text and structured values. A call passes down through call, request, post and
 * send, which in turn look after the session, the request id, the token and HTTP status, and the
 * streamed exchange. These layers share the session id and the negotiated version, and call runs
 * initialize first while no version is known. Failures carry whether the message was surely not
 * sent or its outcome is unknown. A rate limit met in post or callTool sets a pause, and callTool
 * turns calls away until it ends.
 */
#include "connectors/MCPClient.h"

#include "BuildConfig.h"
#include "connectors/GranolaNotes.h"
#include "connectors/MCPAnswer.h"
#include "foundation/HttpStreaming.h"
#include "foundation/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace brx {

Q_LOGGING_CATEGORY(lcMcp, "brenvix.connectors.mcp", QtInfoMsg)

namespace {

// How long one post may take, redirects included, and one answer to a
// request of the server's.
constexpr double kPostTimeout = 90;
constexpr double kReplyTimeout = 30;

// The meeting-notes tool's result: its usable answer, or a bad response when
// the service marked it as an error.
std::expected<std::optional<QString>, RequestError> granolaAnswer(const MCPClient::ToolResult& result) {
    // callTool hands a tool's own error back as an ordinary result unless it reads as a rate
    // limit, so it has to be turned into a failure here, before its text could pass for meeting
    // notes.
    if (result.isError)
        return std::unexpected(RequestError{
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Granola: ") + cutText(result.text, 160))});
    return GranolaNotes::usableAnswer(result.text);
}

// Holds the members that requests and notifications share. request adds the id and params; notify
// sends it as it is, and the missing id is what makes it a notification.
QJsonObject message(const QString& method) {
    return QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}};
}

} // namespace

// With no auth there is no server address either: callTool and post both end with notConnected
// before they touch auth_.
MCPClient::MCPClient() : MCPClient(nullptr) {}

// The pause starts out ending now, so the strict comparison in callTool lets the first call
// through.
MCPClient::MCPClient(std::shared_ptr<MCPAuth> auth, HttpClient& http, Clock& clock)
    : auth_(std::move(auth)), http_(http), clock_(clock), pausedUntil_(clock.continuousNow()) {}

MCPClient::~MCPClient() = default;

// Both go together: without a version, call opens a session before its next request, and that
// initialize must not carry the old session id.
void MCPClient::resetSession() {
    sessionID_.reset();
    negotiatedVersion_.reset();
}

void MCPClient::pause(std::optional<double> seconds) {
    double length = 0;
    if (seconds) {
        length = *seconds;
    } else {
        // With no wait named by the server, each pause uses the current step and doubles the next
        // up to the cap: a first step of 5 and a cap of 60 would give 5, 10, 20, 40, 60, 60. A
        // named wait leaves the step alone, and callTool sets it back after an answer that is no
        // rate limit.
        length = nextPause_;
        nextPause_ = std::min(nextPause_ * 2, kLongestPause);
    }
    // The later end wins, so a new pause can't shorten a running one: with 40 seconds left, a wait
    // of 10 changes nothing.
    pausedUntil_ = std::max(pausedUntil_, clock_.continuousNow() + length);
}

// Reads only the form in seconds: "12" gives 12 and "-3" gives 0, while a date gives none, which
// post passes on to pause as "no wait named".
std::optional<double> MCPClient::retryAfterSeconds(const QByteArray& value) {
    bool ok = false;
    const double seconds = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    return std::max(seconds, 0.0);
}

// A tool can report a rate limit inside a 200 answer, where only the wording tells. callTool asks
// this only for results marked as errors, so a normal result that mentions rate limits passes.
bool MCPClient::isRateLimitText(const QString& text) {
    const QString lower = lowercased(text);
    return lower.contains(u"rate limit") || lower.contains(u"too many requests");
}

// Finds the first type name that isn't null, since null beside another type only says the value
// may be left empty. A type list of null and string gives "string"; an anyOf of a null and an
// integer schema gives "integer". The result is empty when nothing names a type.
QString MCPClient::schemaType(const QJsonValue& schema) {
    if (!schema.isObject())
        return {};
    const QJsonObject o = schema.toObject();
    const QJsonValue type = o.value(QLatin1StringView("type"));
    if (type.isString())
        return type.toString();
    if (type.isArray()) {
        for (const QJsonValue& t : type.toArray())
            if (t.isString() && t.toString() != u"null")
                return t.toString();
    }
    for (const char* key : {"anyOf", "oneOf"})
        for (const QJsonValue& member : o.value(QLatin1StringView(key)).toArray()) {
            // A member may itself be a list or a nested anyOf, hence the recursion. A member that
            // is plainly "null" comes back as that word and is passed over here.
            const QString got = schemaType(member);
            if (!got.isEmpty() && got != u"null")
                return got;
        }
    return {};
}

// A description that is no object reads as an empty one, so it fails the name check like a
// nameless tool, and listTools leaves it out without failing the list.
std::optional<MCPClient::Tool> MCPClient::toolOf(const QJsonValue& description) {
    const QJsonObject o = description.toObject();
    const QJsonValue name = o.value(QLatin1StringView("name"));
    if (!name.isString())
        return std::nullopt;
    Tool tool;
    tool.name = name.toString();
    const QJsonValue text = o.value(QLatin1StringView("description"));
    if (text.isString())
        tool.description = text.toString();
    const QJsonObject hints = o.value(QLatin1StringView("annotations")).toObject();
    // A missing or non-boolean hint reads as false, so a tool counts as read-only only when the
    // server says so.
    tool.readOnly = hints.value(QLatin1StringView("readOnlyHint")).toBool(false);
    tool.destructive = hints.value(QLatin1StringView("destructiveHint")).toBool(false);
    const QJsonObject input = o.value(QLatin1StringView("inputSchema")).toObject();
    const QJsonObject properties = input.value(QLatin1StringView("properties")).toObject();
    // A parameter whose type can't be found is still entered, with an empty type, so its name
    // isn't lost.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        tool.parameters.insert(it.key(), schemaType(it.value()));
    for (const QJsonValue& r : input.value(QLatin1StringView("required")).toArray())
        if (r.isString())
            tool.required.append(r.toString());
    return tool;
}

// Builds the request for posts, for replies to the server and for taking up a stream. The session
// is passed in, not read from sessionID_, because an answer still being read may name a session
// that request stores only once the exchange has ended.
HttpRequest MCPClient::sessionRequest(QByteArray method, const QString& token, const QByteArray& session) const {
    HttpRequest request;
    request.method = std::move(method);
    request.url = QUrl(auth_->server());
    request.timeoutSeconds = kPostTimeout;
    // The server chooses for each post whether it answers with one JSON body or an event stream,
    // so both are accepted. A GET is only used to take up a stream.
    if (request.method == "POST")
        request.header("Content-Type", "application/json")
            .header("Accept", "application/json, text/event-stream");
    else
        request.header("Accept", "text/event-stream");
    request.header("Authorization", "Bearer " + token.toUtf8());
    if (negotiatedVersion_)
        request.header("MCP-Protocol-Version", negotiatedVersion_->toUtf8());
    if (!session.isEmpty())
        request.header("Mcp-Session-Id", session);
    return request;
}

void MCPClient::answerServer(MCPAnswerReader& reader, const QString& token, const QByteArray& session,
                             Replies& replies) {
    for (const QJsonObject& asked : reader.takeRequests()) {
        // The id goes back as the JSON value it came as, because the server may use a string or a
        // number and matches the reply by it.
        const QJsonValue id = asked.value(QLatin1StringView("id"));
        const QString method = asked.value(QLatin1StringView("method")).toString();
        QJsonObject reply{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}};
        // This client offers no capability: a ping is the one request it
        // can answer.
        if (method == u"ping")
            reply.insert(QLatin1StringView("result"), QJsonObject());
        else
            reply.insert(QLatin1StringView("error"),
                         QJsonObject{{QStringLiteral("code"), -32601}, {QStringLiteral("message"),
                                                                          QStringLiteral("Method not found")}});
        HttpRequest request = sessionRequest("POST", token, session);
        request.body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        request.timeoutSeconds = kReplyTimeout;
        // Sent while the call goes on reading its own answer, which the
        // server may hold back until it has this one. Only the head of the
        // server's answer is waited for.
        replies.push_back(
            sendReadingBody(http_, std::move(request), [](const HttpResponse&, QByteArrayView) { return true; }));
    }
}

QCoro::Task<std::expected<MCPClient::Exchange, RequestError>>
MCPClient::send(const QByteArray& body, const QString& token, std::optional<qint64> id, CancelToken cancel) {
    // One deadline covers the first post and every later take-up: a stream that breaks after 60
    // seconds leaves 30 for waits and further GETs.
    const double deadline = clock_.continuousNow() + kPostTimeout;
    HttpRequest request = sessionRequest("POST", token, sessionID_ ? sessionID_->toUtf8() : QByteArray());
    request.body = body;
    // The answer is read as it comes: the exchange ends at our answer, and
    // the server's own requests on the way are answered at once.
    auto reading = std::make_shared<std::unique_ptr<MCPAnswerReader>>();
    // The callback below holds copies of these pointers, so it and this coroutine work on the same
    // reader, replies and flag.
    const auto replies = std::make_shared<Replies>();
    // Whether the answer began with a 2xx head: from then on the server had
    // the message, and whatever fails later (the stream cut, its take-up
    // refused or out of reach) leaves the outcome unknown, never "not sent".
    const auto began = std::make_shared<bool>(false);
    // The reader is made at the first piece because only the head tells whether events or a plain
    // body follow. A refused post gets no id, so its body is kept as error text and not searched
    // for an answer. Returning true ends the reading.
    const auto read = [this, reading, replies, began, id, token](const HttpResponse& answerHead,
                                                                 QByteArrayView piece) {
        if (!*reading) {
            const bool events = answerHead.header("Content-Type").contains("text/event-stream");
            *reading = std::make_unique<MCPAnswerReader>(answerHead.isSuccess() ? id : std::nullopt, events);
            *began = answerHead.isSuccess();
        }
        const bool done = (*reading)->add(piece);
        // The head's session comes first: the answer to initialize may name a new one while its
        // stream still runs, and replies sent meanwhile must carry it.
        QByteArray session = answerHead.header("Mcp-Session-Id");
        if (session.isEmpty() && sessionID_)
            session = sessionID_->toUtf8();
        answerServer(**reading, token, session, *replies);
        return done;
    };
    const HttpResult result = co_await sendReadingBody(http_, std::move(request), read, cancel);
    // The call ends once the server has had every answer it asked for.
    const auto exchanged = [replies]() -> QCoro::Task<> {
        // What became of each reply is dropped, so a reply that fails doesn't fail the call. Each
        // way out of send after the reading waits here first.
        for (std::size_t i = 0; i < replies->size(); ++i)
            co_await std::move((*replies)[i]);
        replies->clear();
    };
    const auto failed = [began](RequestError error) {
        return std::unexpected(*began ? failedAfterAnswerBegan(std::move(error)) : std::move(error));
    };
    // A stream that broke after an event id may be taken up again.
    const bool resumable = *reading && id && (*reading)->lastEventID();
    // Only a lost connection with a known event id goes on to be taken up; a timeout or a cancel
    // ends the exchange even when an event id is there.
    if (!result && !(resumable && result.error().kind == HttpError::Kind::connectionLost)) {
        co_await exchanged();
        co_return failed(RequestError{result.error()});
    }
    Exchange exchange;
    if (result) {
        exchange.head.status = result->status;
        exchange.head.headers = result->headers;
    } else {
        // A broken stream leaves no head to copy. The success status lets the take-up below run
        // and keeps post from treating the exchange as refused; with no headers here, the session
        // falls back to the stored one.
        exchange.head.status = 200;
    }
    // No piece ever came, for instance because the body was empty. result holds a value here,
    // since a failed one gets past the check above only when a reader exists.
    if (!*reading)
        *reading = std::make_unique<MCPAnswerReader>(result->isSuccess() ? id : std::nullopt,
                                                     result->header("Content-Type").contains("text/event-stream"));
    MCPAnswerReader& reader = **reading;
    reader.finish();
    // This also covers a stream the server closed in good order before answering. Without an event
    // id resume returns at once, and request then reports that there was no answer.
    if (exchange.head.isSuccess() && id && !reader.overCap() && !reader.answer()) {
        QByteArray session = exchange.head.header("Mcp-Session-Id");
        if (session.isEmpty() && sessionID_)
            session = sessionID_->toUtf8();
        QCoro::Task<std::optional<RequestError>> resuming =
            resume(reader, token, session, deadline, cancel, replies);
        std::optional<RequestError> notTakenUp = co_await std::move(resuming);
        if (notTakenUp) {
            co_await exchanged();
            co_return failed(std::move(*notTakenUp));
        }
    }
    co_await exchanged();
    // Tested before the status, so an overlong error body ends the same way as an overlong answer.
    if (reader.overCap())
        co_return std::unexpected(RequestError{APIError::of(
            APIError::Kind::badResponse, auth_->service() + QStringLiteral(": the answer was too long"))});
    if (exchange.head.isSuccess() && id) {
        if (!reader.parseError().isEmpty())
            co_return std::unexpected(RequestError{
                APIError::of(APIError::Kind::badResponse, auth_->service() + QStringLiteral(": ") + reader.parseError())});
        exchange.answer = reader.answer();
    } else {
        exchange.text = reader.text();
        // A token the server echoes never reaches an error text.
        if (!token.isEmpty())
            exchange.text.replace(token, QStringLiteral("…"));
    }
    co_return exchange;
}

// Takes up the stream until the answer is there. None means only that no take-up failed for good:
// the answer may still be missing, because the event id was absent, the tries ran out or the
// answer grew too long, so send looks at the reader again.
QCoro::Task<std::optional<RequestError>> MCPClient::resume(MCPAnswerReader& reader, QString token, QByteArray session,
                                                           double deadline, CancelToken cancel,
                                                           std::shared_ptr<Replies> replies) {
    for (int resumed = 0; !reader.answer() && reader.lastEventID() && resumed < kMostResumes; ++resumed) {
        // The server named its wait; one second when it did not.
        const double wait = reader.retrySeconds().value_or(1);
        // Gives up at once when the wait alone would use up the time: with 5 seconds left and a
        // wait of 10, sleeping would be pointless.
        if (clock_.continuousNow() + wait >= deadline)
            co_return RequestError{HttpError{HttpError::Kind::timedOut,
                                             auth_->service() + QStringLiteral(" didn't finish its answer in time.")}};
        if (!co_await sleepFor(clock_, wait, cancel))
            co_return RequestError{HttpError{HttpError::Kind::cancelled,
                                             QStringLiteral("The request to %1 was stopped.").arg(auth_->service())}};
        HttpRequest request = sessionRequest("GET", token, session);
        // Names the last event that arrived, so the server can go on after it. The same reader
        // takes the new pieces and so carries on where the broken stream stopped.
        request.header("Last-Event-ID", *reader.lastEventID());
        request.timeoutSeconds = deadline - clock_.continuousNow();
        // A refusal keeps its body for the error text.
        auto refusal = std::make_shared<std::unique_ptr<MCPAnswerReader>>();
        const auto read = [this, &reader, refusal, replies, token, session](const HttpResponse& head,
                                                                             QByteArrayView piece) {
            // A refusal or a body that is no event stream goes to a reader of its own, so its text
            // can't mix with the events gathered so far.
            if (!head.isSuccess() || !head.header("Content-Type").contains("text/event-stream")) {
                if (!*refusal)
                    *refusal = std::make_unique<MCPAnswerReader>(std::nullopt, false, 64 * 1024);
                return (*refusal)->add(piece);
            }
            const bool done = reader.add(piece);
            answerServer(reader, token, session, *replies);
            return done;
        };
        const HttpResult result = co_await sendReadingBody(http_, std::move(request), read, cancel);
        // A connection lost again is no failure yet: the loop goes round with the newest event id
        // and counts one more try.
        if (!result && result.error().kind != HttpError::Kind::connectionLost)
            co_return RequestError{result.error()};
        if (result && !result->isSuccess()) {
            QString text = *refusal ? (*refusal)->text() : QString();
            if (!token.isEmpty())
                text.replace(token, QStringLiteral("…"));
            co_return RequestError{APIError::http(auth_->service(), result->status, text)};
        }
        if (result && !result->header("Content-Type").contains("text/event-stream"))
            co_return RequestError{APIError::of(APIError::Kind::badResponse,
                                                auth_->service() + QStringLiteral(": the answer's stream couldn't be "
                                                                                  "taken up"))};
        reader.finish();
        // Leaves the loop without an error here, because send tests the same flag and words the
        // failure.
        if (reader.overCap())
            break;
    }
    co_return std::nullopt;
}

// Gives back an exchange only for a 2xx status; everything else becomes a Failure, marked when the
// session has expired.
QCoro::Task<MCPClient::Result<MCPClient::Exchange>> MCPClient::post(QJsonObject body, std::optional<qint64> id,
                                                                    CancelToken cancel) {
    if (!auth_)
        co_return std::unexpected(Failure{APIError::of(APIError::Kind::notConnected, QString())});
    // The token comes before the message: a token that can't be had, even
    // for a lost answer of the token endpoint, leaves the message unsent.
    // So does one that can't be renewed after the server refused the old
    // one (a 401 did nothing).
    const MCPAuth::TokenAnswer token = co_await auth_->accessToken();
    if (!token)
        co_return std::unexpected(Failure{failedBeforeSending(token.error())});
    // Encoded once, so that the second try after a 401 sends the same bytes with the same request
    // id.
    const QByteArray encoded = QJsonDocument(body).toJson(QJsonDocument::Compact);
    auto sent = co_await send(encoded, *token, id, cancel);
    // The token is renewed once only. A second 401 falls through to the status checks and ends as
    // a plain refusal, so a server that refuses every token can't cause a loop.
    if (sent && sent->head.status == 401) {
        const MCPAuth::TokenAnswer renewed = co_await auth_->refresh();
        if (!renewed)
            co_return std::unexpected(Failure{failedBeforeSending(renewed.error())});
        sent = co_await send(encoded, *renewed, id, cancel);
    }
    if (!sent)
        co_return std::unexpected(Failure{sent.error()});
    const int status = sent->head.status;
    const RequestError refused = APIError::http(auth_->service(), status, sent->text);
    // A 404 to a request made within a session means the server no longer knows it, and the flag
    // tells call to open a new one. Without a session it is an ordinary refusal.
    if (status == 404 && sessionID_)
        co_return std::unexpected(Failure{refused, true});
    if (status == 429) {
        const QByteArray retryAfter = sent->head.header("Retry-After");
        const std::optional<double> seconds = retryAfterSeconds(retryAfter);
        // A Retry-After that can't be read as seconds gives none as well, so the doubling pause
        // applies. This request isn't repeated; the pause only holds back later tool calls.
        pause(retryAfter.isEmpty() ? std::nullopt : seconds);
    }
    if (status < 200 || status > 299)
        co_return std::unexpected(Failure{refused});
    co_return std::move(*sent);
}

QCoro::Task<MCPClient::Result<QJsonValue>> MCPClient::request(QString method, QJsonObject params, CancelToken cancel) {
    const qint64 id = nextID_++;
    QJsonObject body = message(method);
    // JSON numbers are doubles in Qt here, which hold whole numbers exactly up to 2 to the 53rd,
    // far beyond what a counter rising by one will reach.
    body.insert(QLatin1StringView("id"), double(id));
    body.insert(QLatin1StringView("params"), params);
    const auto posted = co_await post(std::move(body), id, cancel);
    if (!posted)
        co_return std::unexpected(posted.error());
    // Taken before the answer is looked at, so the session is known even when the body holds a
    // JSON-RPC error. An answer without the header leaves the earlier session in place.
    const QByteArray session = posted->head.header("Mcp-Session-Id");
    if (!session.isEmpty())
        sessionID_ = QString::fromUtf8(session);
    if (!posted->answer)
        co_return std::unexpected(Failure{APIError::of(
            APIError::Kind::badResponse, QStringLiteral("no answer to request ") + QString::number(id))});
    const QJsonObject& answer = *posted->answer;
    if (answer.contains(QLatin1StringView("error"))) {
        const QJsonValue text = answer.value(QLatin1StringView("error")).toObject().value(QLatin1StringView("message"));
        co_return std::unexpected(Failure{APIError::of(
            APIError::Kind::badResponse, auth_->service() + u' ' + method + QStringLiteral(": ") +
                                             (text.isString() ? text.toString() : QStringLiteral("error")))});
    }
    const QJsonValue result = answer.value(QLatin1StringView("result"));
    // A missing result becomes an empty object, so callers can look up members without a special
    // case.
    co_return result.isUndefined() ? QJsonValue(QJsonObject()) : result;
}

// With no id, send looks for no answer and doesn't take up a stream. Success says only that the
// server took the message with a 2xx status.
QCoro::Task<MCPClient::Result<bool>> MCPClient::notify(QString method) {
    const auto posted = co_await post(message(method), std::nullopt);
    if (!posted)
        co_return std::unexpected(posted.error());
    co_return true;
}

QCoro::Task<MCPClient::Result<bool>> MCPClient::initialize() {
    const QJsonObject params{
        {QStringLiteral("protocolVersion"), QString(kProtocolVersion)},
        {QStringLiteral("capabilities"), QJsonObject()},
        {QStringLiteral("clientInfo"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("Brenvix")},
                     {QStringLiteral("version"), QStringLiteral(BRENVIX_VERSION)}}}};
    const auto result = co_await request(QString::fromLatin1("initialize"), params);
    if (!result)
        co_return std::unexpected(result.error());
    const QJsonValue version = result->toObject().value(QLatin1StringView("protocolVersion"));
    // The order matters: request has stored the session id by now, and the version is set before
    // the notification below, so that one already carries both headers. If the server names no
    // version, the one asked for is used.
    negotiatedVersion_ = version.isString() ? version.toString() : QString(kProtocolVersion);
    co_return co_await notify(QString::fromLatin1("notifications/initialized"));
}

// Makes sure a session is open, sends the request, and opens a new session at most once when the
// server has dropped the old one.
QCoro::Task<MCPClient::Result<QJsonValue>> MCPClient::call(QString method, QJsonObject params, CancelToken cancel) {
    // A session that could not be opened: the call itself never left.
    const auto openingFailed = [](const Failure& failure) {
        return Failure{failedBeforeSending(failure.error), failure.sessionExpired};
    };
    if (!negotiatedVersion_) {
        const auto opened = co_await initialize();
        if (!opened)
            co_return std::unexpected(openingFailed(opened.error()));
    }
    auto result = co_await request(method, params, cancel);
    // Only an expired session is tried again. Other failures may have come after the server acted,
    // and repeating a tool call could then do its work twice.
    if (result || !result.error().sessionExpired)
        co_return result;
    // The server forgot the session: one new session, one more try.
    qCInfo(lcMcp).noquote() << auth_->service() << "forgot the session; opening a new one";
    resetSession();
    const auto opened = co_await initialize();
    if (!opened)
        co_return std::unexpected(openingFailed(opened.error()));
    // This outcome is final, even if the new session is reported as expired too.
    co_return co_await request(method, params, cancel);
}

// Gathers the pages into one list. Reaching a limit or a repeated cursor gives what was read so
// far, while a failed page fails the whole list. The tool limit is tested after a full page, so
// the list may run past it.
QCoro::Task<MCPClient::ToolsAnswer> MCPClient::listTools() {
    QList<Tool> tools;
    QJsonObject params;
    QSet<QString> cursors;
    for (int page = 1;; ++page) {
        const auto result = co_await call(QString::fromLatin1("tools/list"), params);
        if (!result)
            co_return std::unexpected(result.error().error);
        const QJsonObject o = result->toObject();
        for (const QJsonValue& description : o.value(QLatin1StringView("tools")).toArray())
            if (std::optional<Tool> tool = toolOf(description))
                tools.append(std::move(*tool));
        const QJsonValue cursor = o.value(QLatin1StringView("nextCursor"));
        // A server that pages for ever (a cursor again, page after page) is
        // not followed further.
        if (!cursor.isString() || tools.size() >= kMostTools || page >= kMostPages ||
            cursors.contains(cursor.toString()))
            co_return tools;
        cursors.insert(cursor.toString());
        params = QJsonObject{{QStringLiteral("cursor"), cursor.toString()}};
    }
}

// Hands back the task of the overload below, with a token of its own for callers that don't need
// to stop the call.
QCoro::Task<MCPClient::ToolAnswer> MCPClient::callTool(QString name, QJsonObject arguments) {
    return callTool(std::move(name), std::move(arguments), CancelToken());
}

QCoro::Task<MCPClient::ToolAnswer> MCPClient::callTool(QString name, QJsonObject arguments, CancelToken cancel) {
    if (!auth_)
        co_return std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QString())});
    // During a pause nothing is sent, and the caller gets the same 429 error as from the server
    // itself. listTools doesn't pass through here and isn't held back.
    if (clock_.continuousNow() < pausedUntil_)
        co_return std::unexpected(RequestError{APIError::http(auth_->service(), 429, QString())});
    QJsonObject params;
    params.insert(QLatin1StringView("name"), name);
    params.insert(QLatin1StringView("arguments"), arguments);
    const auto result = co_await call(QString::fromLatin1("tools/call"), std::move(params), cancel);
    if (!result)
        co_return std::unexpected(result.error().error);
    const QJsonObject o = result->toObject();
    QStringList texts;
    // Some servers put their data as JSON in a text block. The first block that parses as an
    // object is kept for use when structuredContent is absent: blocks "Found 2" and {"id":7} give
    // both lines as text and the object as the structured value.
    std::optional<QJsonValue> firstObject;
    for (const QJsonValue& block : o.value(QLatin1StringView("content")).toArray()) {
        const QJsonObject b = block.toObject();
        const QJsonValue text = b.value(QLatin1StringView("text"));
        if (b.value(QLatin1StringView("type")).toString() != u"text" || !text.isString())
            continue;
        texts.append(text.toString());
        if (!firstObject) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toString().toUtf8());
            if (doc.isObject())
                firstObject = doc.object();
        }
    }
    ToolResult tool;
    tool.text = texts.join(u'\n');
    const bool isError = o.value(QLatin1StringView("isError")) == QJsonValue(true);
    // Has to come before the step is set back below, or repeated rate limits would never lengthen
    // the pause.
    if (isError && isRateLimitText(tool.text)) {
        pause(std::nullopt);
        co_return std::unexpected(RequestError{APIError::http(auth_->service(), 429, tool.text)});
    }
    tool.isError = isError;
    // Any other answer, even a tool's own error, shows that calls get through again, so the next
    // unnamed pause starts from the first step.
    nextPause_ = kFirstPause;
    // Asks whether the member is there, not what it holds, so an explicit null is kept and doesn't
    // give way to the object found in the text.
    if (o.contains(QLatin1StringView("structuredContent")))
        tool.structured = o.value(QLatin1StringView("structuredContent"));
    else
        tool.structured = firstObject;
    co_return tool;
}

// Goes through callTool, so a pause and its failures apply here unchanged. An empty optional comes
// from usableAnswer and is not an error; callers must tell the two apart.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> MCPClient::queryGranolaMeetings(QString question,
                                                                                                std::optional<CancelToken> cancel) {
    QJsonObject arguments;
    arguments.insert(QLatin1StringView("query"), question);
    const QString tool = QString::fromLatin1("query_granola_meetings");
    ToolAnswer answer;
    if (cancel)
        answer = co_await callTool(tool, std::move(arguments), std::move(*cancel));
    else
        answer = co_await callTool(tool, std::move(arguments));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return granolaAnswer(*answer);
}

} // namespace brx
