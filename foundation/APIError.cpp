/*
 * Turns failed requests into words for the user and the log, and into answers to what a caller has
 * to decide next: whether it was sent and whether another try makes sense. errorOfAnswer makes an
 * APIError of a failed answer, with the credential cut out of its body. description then asks
 * serviceSentence, which goes from the service's own rules to general ones by status, and quotes
 * the body when none fits. The functions on RequestError take either an APIError or an HttpError.
 * Only the connector names are shared state, replaced as a whole by setConnectorRecipeNames.
 */
#include "foundation/APIError.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "foundation/Text.h"

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcApi, "brenvix.api")

// The longest error message a sentence quotes, in characters.
constexpr qsizetype kMessageLimit = 160;

// Built on first use and returned by reference, as setConnectorRecipeNames writes through it.
std::vector<QString>& connectorRecipeNames() {
    static std::vector<QString> names;
    return names;
}

// The settings place a sentence sends the user to.
QString settingsPlace(const QString& service) {
    return service.startsWith(u"Google") ? QStringLiteral("Settings → Accounts") : QStringLiteral("Settings → Advanced");
}

bool containsAny(const QString& body, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (body.contains(QLatin1String(w)))
            return true;
    return false;
}

// The "message" string of a JSON object body, if any.
std::optional<QString> messageOf(const QString& body) {
    // A body that isn't JSON gives a null document, which is no object, so it ends as none as
    // well.
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    if (!doc.isObject() || !doc.object().value("message").isString())
        return std::nullopt;
    return doc.object().value("message").toString();
}

// The status isn't looked at. A body with none of these codes gives none, and since
// serviceSentence returns that as it is, even a 500 is then shown as "Slack returned 500: …" with
// its body.
std::optional<QString> slackSentence(const QString& body) {
    if (containsAny(body, {"invalid_auth", "not_authed", "token_revoked", "token_expired", "account_inactive"}))
        return QStringLiteral("Lost connection to Slack.");
    if (body.contains(u"missing_scope"))
        return QStringLiteral("The Slack app is missing a permission. Update it with the manifest from Settings → "
                              "Accounts → Slack → Change…, then reinstall it.");
    if (body.contains(u"not_allowed_token_type"))
        return QStringLiteral("That Slack token is the wrong kind. Use the User OAuth Token (xoxp-…) and an "
                              "app-level token (xapp-…).");
    if (body.contains(u"ratelimited"))
        return QStringLiteral("Slack asked Brenvix to slow down. It will try again shortly.");
    return std::nullopt;
}

std::optional<QString> brenvixSentence(int status, const QString& body) {
    const std::optional<QString> message = messageOf(body);
    const QString trouble = QStringLiteral("Brenvix's server is having trouble. It will try again shortly.");
    if (status == 401)
        return QStringLiteral("Sign in to Brenvix again: reconnect Google in Settings → Accounts.");
    if (status == 429)
        return message;
    // Among the 5xx only a 503 shows the server's own message; at 500 or 502 it is passed over for
    // the general sentence.
    if (status == 503)
        return message ? *message : trouble;
    if (status >= 500)
        return trouble;
    return message;
}

std::optional<QString> linearSentence(int status, const QString& body) {
    // The two words are looked for apart, so "rate limit" and "RATELIMITED" both match. Tested
    // before the 401, so that a body about limits doesn't ask for a new key.
    if (body.contains(u"rate", Qt::CaseInsensitive) && body.contains(u"limit", Qt::CaseInsensitive))
        return QStringLiteral("Linear asked Brenvix to slow down. It will try again shortly.");
    if (status == 401 || body.contains(u"authentication", Qt::CaseInsensitive))
        return QStringLiteral("Linear didn't accept Brenvix's key. Connect it again in Settings → Accounts → Linear.");
    if (status >= 500)
        return QStringLiteral("Linear is having trouble. Brenvix will try again shortly.");
    return std::nullopt;
}

bool isGoogleService(const QString& service) { return service.startsWith(u"Google"); }

// The first line of a text.
QStringView firstLine(QStringView text) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r' && text[end] != u'\u2028' &&
           text[end] != u'\u2029')
        ++end;
    return text.first(end);
}

// A code word of an error ("INVALID_ARGUMENT", "invalid_grant",
// "badRequest"): nothing a message or a mail could have said.
bool isCodeWord(const QJsonValue& value) {
    // A value that is no string reads as empty and fails here. Spaces fail too, which keeps
    // sentences out of the log.
    const QString word = value.toString();
    return !word.isEmpty() && word.size() <= 64 && std::ranges::all_of(word, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'.' || c == u'-';
    });
}

// What a Google error body says: its "error" object ({"error":{"message":…,
// "status":…,"errors":[{"reason":…}]}}), or the sign-in's {"error":"…"}.
struct GoogleErrorBody {
    std::optional<QString> message;
    // The error's code words, for the log: an error's message can quote what
    // was asked about (a mail), so the log never takes it.
    QStringList codes;

    static GoogleErrorBody of(const QString& body) {
        GoogleErrorBody read;
        // Missing or mistyped parts read as empty values in Qt's JSON classes, so a body of
        // another shape just leaves the fields empty.
        const QJsonValue error = QJsonDocument::fromJson(body.toUtf8()).object().value(QStringLiteral("error"));
        // The sign-in's form: {"error":"invalid_grant"} adds its word here and, being a string,
        // gives an empty object below, so nothing more is read.
        if (isCodeWord(error))
            read.codes << error.toString();
        const QJsonObject object = error.toObject();
        if (isCodeWord(object.value(QStringLiteral("status"))))
            read.codes << object.value(QStringLiteral("status")).toString();
        for (const QJsonValue& each : object.value(QStringLiteral("errors")).toArray())
            if (isCodeWord(each.toObject().value(QStringLiteral("reason"))))
                read.codes << each.toObject().value(QStringLiteral("reason")).toString();
        if (object.value(QStringLiteral("message")).isString())
            read.message = object.value(QStringLiteral("message")).toString();
        return read;
    }

    // The message when it is plain text (not markup or JSON of its own),
    // cut to one line.
    std::optional<QString> sentenceMessage() const {
        if (!message)
            return std::nullopt;
        const QString line = trimmedText(firstLine(*message));
        // Only the first line is judged: a "<html>" or "{" at its start gives none, and
        // googleRefusal falls back to the status.
        if (line.isEmpty() || line.startsWith(u'{') || line.startsWith(u'[') || line.startsWith(u'<'))
            return std::nullopt;
        return cutText(line, kMessageLimit);
    }
};

// Google's refusal in words: the service, and the error's message when it
// has a plain one, else the status.
QString googleRefusal(const QString& service, int status, const QString& body) {
    if (const std::optional<QString> message = GoogleErrorBody::of(body).sentenceMessage())
        return service + QStringLiteral(" refused a request: ") + *message;
    return service + QStringLiteral(" refused a request (status ") + QString::number(status) + QStringLiteral(").");
}

// A Google answer with status 403, 401 or 400; none for other statuses.
std::optional<QString> googleSentence(const QString& service, int status, const QString& body, bool* decided) {
    *decided = true;
    // decided parts the two meanings of the result: true for 403, 401 and 400, whose sentence is
    // final, and false where the caller goes on with its general rules.
    const QString renew = QStringLiteral("Google sign-in needs renewing. Reconnect in ") + settingsPlace(service) +
                          QLatin1Char('.');
    if (status == 403) {
        if (containsAny(body, {"SERVICE_DISABLED", "accessNotConfigured"})) {
            const QString api = body.contains(u"calendar") ? QStringLiteral("Google Calendar API")
                                : body.contains(u"gmail")  ? QStringLiteral("Gmail API")
                                                           : QStringLiteral("API Brenvix needs");
            return QStringLiteral("The ") + api + QStringLiteral(" is turned off in your Google Cloud project.");
        }
        if (containsAny(body, {"ACCESS_TOKEN_SCOPE_INSUFFICIENT", "insufficientPermissions"})) {
            const QString what = body.contains(u"calendar") ? QStringLiteral("your Google Calendar")
                                 : body.contains(u"gmail")  ? QStringLiteral("your Gmail")
                                                            : QStringLiteral("your Google account");
            return QStringLiteral("Brenvix can't read ") + what +
                   QStringLiteral(". That permission wasn't ticked when you connected Google. Reconnect in ") +
                   settingsPlace(service) + QStringLiteral(" and tick it.");
        }
        // Without regard to case this takes in both rateLimitExceeded and userRateLimitExceeded.
        if (body.contains(u"ratelimitexceeded", Qt::CaseInsensitive))
            return QStringLiteral("Google asked Brenvix to slow down. It will try again shortly.");
        return googleRefusal(service, status, body);
    }
    if (status == 401)
        return renew;
    // invalid_grant means that the stored sign-in no longer holds; another 400 is about the
    // request itself.
    if (status == 400)
        return body.contains(u"invalid_grant") ? renew : googleRefusal(service, status, body);
    *decided = false;
    return std::nullopt;
}

} // namespace

// The first rule that fits wins. Slack, Brenvix and Linear end with their own result, even when it
// is none; GitHub and the connectors fall through for what they don't cover. So a GitHub 403
// without a rate limit ends as "didn't accept the key", with Settings → Advanced as the place to
// look.
std::optional<QString> APIError::serviceSentence(const QString& service, int status, const QString& body) {
    if (service == u"Slack")
        return slackSentence(body);
    if (service == u"Brenvix")
        return brenvixSentence(status, body);
    if (service == u"Linear")
        return linearSentence(status, body);
    if (service == u"GitHub") {
        if (body.contains(u"rate limit", Qt::CaseInsensitive))
            return QStringLiteral("GitHub asked Brenvix to slow down. It will try again shortly.");
        if (status == 401)
            return QStringLiteral("GitHub didn't accept Brenvix's token. It may have expired.");
    }
    for (const QString& name : connectorRecipeNames()) {
        // The name is matched as a prefix and the first match ends the search. Other statuses go
        // on to the rules below, so a connector's 429 can still read as busy.
        if (!service.startsWith(name))
            continue;
        if (status == 401 || (status == 400 && body.contains(u"invalid_grant")))
            return name + QStringLiteral(" sign-in needs renewing. Reconnect in Settings → Accounts.");
        break;
    }
    if (service.startsWith(u"Granola")) {
        const QString renew = QStringLiteral("Granola sign-in needs renewing. Reconnect in Settings → Accounts.");
        if (status == 429)
            return QStringLiteral("Granola asked Brenvix to slow down. It will try again shortly.");
        if (status == 401)
            return renew;
        // A 400 without invalid_grant ends here with none, so its body is quoted; 403 and 5xx go
        // on below.
        if (status == 400)
            return body.contains(u"invalid_grant") ? std::optional<QString>(renew) : std::nullopt;
    }
    if (isGoogleService(service)) {
        bool decided = false;
        std::optional<QString> sentence = googleSentence(service, status, body, &decided);
        if (decided)
            return sentence;
    } else if (status == 401 || status == 403) {
        return service + QStringLiteral(" didn't accept the key. Check it in ") + settingsPlace(service) +
               QLatin1Char('.');
    }
    if (status == 429)
        return service + QStringLiteral(" is busy right now. Brenvix will try again shortly.");
    if (status >= 500 && status <= 599)
        return service + QStringLiteral(" is having trouble. Brenvix will try again shortly.");
    // Google's bodies are JSON meant for developers: the user reads words.
    if (isGoogleService(service))
        return googleRefusal(service, status, body);
    return std::nullopt;
}

// The order counts: a name that begins with another has to stand before it, or the shorter one is
// found first. An empty name would match every service that reaches the search.
void setConnectorRecipeNames(std::vector<QString> names) { connectorRecipeNames() = std::move(names); }

std::optional<QString> APIError::dailyLimitPurpose() const {
    if (kind != Kind::http || service != u"Brenvix" || status != 429 || !body.contains(u"daily_limit"))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    if (!doc.isObject() || !doc.object().value("purpose").isString())
        return std::nullopt;
    return doc.object().value("purpose").toString();
}

APIError APIError::http(QString service, int status, QString body) {
    APIError e;
    e.kind = Kind::http;
    e.service = std::move(service);
    e.status = status;
    e.body = std::move(body);
    return e;
}

// What text holds depends on the kind, as description shows: the name of a key for missingKey, a
// service for notConnected, the details for badResponse.
APIError APIError::of(Kind kind, QString text) {
    APIError e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

QString APIError::description() const {
    switch (kind) {
    case Kind::http:
        if (std::optional<QString> sentence = serviceSentence(service, status, body))
            return *sentence;
        // Reached when no rule had words, for example "GitHub returned 404: …" with the body cut
        // to 160.
        return service + QStringLiteral(" returned ") + QString::number(status) + QStringLiteral(": ") +
               cutText(body, 160);
    case Kind::missingKey:
        return QStringLiteral("Add your ") + text + QStringLiteral(" in Settings.");
    case Kind::refused:
        return text + QStringLiteral(" declined to draft this one.");
    case Kind::notConnected:
        return QStringLiteral("Connect ") + text + QStringLiteral(" in Settings.");
    case Kind::timedOut:
        return QStringLiteral("Timed out waiting for ") + text + QStringLiteral(" sign-in.");
    case Kind::signInDeclined:
        if (text == u"Google")
            return QStringLiteral("Google didn't sign that account in. If it said the app is for testers only, add "
                                  "the address under Audience → Test users in your Google Cloud project, then try "
                                  "again.");
        return text + QStringLiteral(" sign-in didn't finish. Try again when you're ready.");
    case Kind::badResponse:
        return QStringLiteral("Unexpected response: ") + text;
    }
    return text;
}

QString describe(const RequestError& error) {
    if (const auto* api = std::get_if<APIError>(&error))
        return api->description();
    return std::get<HttpError>(error).description;
}

QString describeForLog(const RequestError& error) {
    // The body stays out of the log, as description may quote it and with it what was asked about.
    // Other kinds are logged in the words the user reads.
    if (const auto* api = std::get_if<APIError>(&error); api && api->kind == APIError::Kind::http)
        return api->service + QStringLiteral(" answered ") + QString::number(api->status);
    return describe(error);
}

// An APIError gives false, as it stands for an answer or for a request that wasn't made. Of the
// HttpErrors, badServerResponse counts as no answer too, while cannotConnect does not.
bool answerNeverCame(const RequestError& error) {
    const auto* http = std::get_if<HttpError>(&error);
    if (!http)
        return false;
    switch (http->kind) {
    case HttpError::Kind::timedOut:
    case HttpError::Kind::connectionLost:
    case HttpError::Kind::badServerResponse:
        return true;
    default:
        return false;
    }
}

bool errorMeansNotSent(const RequestError& error) {
    if (const APIError* api = std::get_if<APIError>(&error)) {
        switch (api->kind) {
        case APIError::Kind::http:
            // Some services report errors in the body of a 200. A code there counts as a refusal,
            // except for these two, after which the request may still have been carried out. The
            // whole body has to equal the code.
            if (api->status == 200)
                return api->body != QLatin1String("internal_error") && api->body != QLatin1String("fatal_error");
            // A 4xx is a refusal, but a 408 or a 5xx leaves open what the server did.
            return api->status >= 400 && api->status <= 499 && api->status != 408;
        case APIError::Kind::badResponse:
            return false;
        case APIError::Kind::missingKey:
        case APIError::Kind::refused:
        case APIError::Kind::notConnected:
        case APIError::Kind::timedOut:
        case APIError::Kind::signInDeclined:
            // Made before any request left: nothing was asked.
            return true;
        }
        return false;
    }
    // Only a request that never left surely did not send: no connection was
    // made, or its time ran out before it went. A time-out, a lost
    // connection or a cancel after it went may have sent it.
    const HttpError& http = std::get<HttpError>(error);
    return http.kind == HttpError::Kind::cannotConnect || http.kind == HttpError::Kind::outOfTime;
}

// Makes errorMeansNotSent true for the result: an error that reads as perhaps sent, such as a 503,
// becomes cannotConnect. The words stay, but service and status are lost, and isTemporaryFailure
// is true from then on.
RequestError failedBeforeSending(RequestError error) {
    if (errorMeansNotSent(error))
        return error;
    return HttpError{HttpError::Kind::cannotConnect, describe(error)};
}

// The reverse: an error that would read as not sent, such as a 429, becomes connectionLost, so
// that errorMeansNotSent gives false and answerNeverCame true.
RequestError failedAfterAnswerBegan(RequestError error) {
    if (!errorMeansNotSent(error))
        return error;
    return HttpError{HttpError::Kind::connectionLost, describe(error)};
}

bool isTemporaryFailure(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    // Every HttpError counts as temporary, whatever its kind.
    if (!api)
        return true;
    if (api->kind != APIError::Kind::http)
        return false;
    if (api->status == 429 || api->status >= 500)
        return true;
    // For codes that come with another status, such as "ratelimited" in a 200. They are found
    // anywhere in the body, where errorMeansNotSent wants an exact match.
    static const QLatin1StringView words[] = {QLatin1StringView("ratelimited"), QLatin1StringView("internal_error"),
                                              QLatin1StringView("fatal_error"), QLatin1StringView("service_unavailable"),
                                              QLatin1StringView("request_timeout")};
    return std::ranges::any_of(words, [&](QLatin1StringView w) { return api->body.contains(w); });
}

bool isHttpError(const RequestError& error, const QString& service, int status) {
    // The name has to match in full, not as a prefix: "Google" doesn't match a service named
    // "Google Calendar".
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->service == service && api->status == status;
}

std::optional<APIError> errorOfAnswer(const QString& service, const HttpResponse& response,
                                      const QString& credential) {
    if (response.isSuccess())
        return std::nullopt;
    QString body = QString::fromUtf8(response.body);
    // Replaced before the body reaches the error or the log's codes, as description can show it to
    // the user. An empty credential is skipped because QString::replace would find it between all
    // characters and fill the body with the sign.
    if (!credential.isEmpty())
        body.replace(credential, QStringLiteral("…"));
    // The user reads Google's refusal in words; the body's error codes go to
    // the log.
    if (isGoogleService(service)) {
        const QStringList codes = GoogleErrorBody::of(body).codes;
        qCInfo(lcApi).noquote() << service << "answered" << response.status << "with"
                                << (codes.isEmpty() ? QStringLiteral("no error code") : codes.join(QStringLiteral(", ")))
                                << QStringLiteral("(%1 bytes)").arg(response.body.size());
    }
    // The body is kept whole, as serviceSentence, errorMeansNotSent and isTemporaryFailure look
    // for codes in it.
    return APIError::http(service, response.status, body);
}

} // namespace brx
