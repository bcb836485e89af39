#pragma once

// Why a call to an outside API failed: the API's own refusal or a failure on
// the way there. Every REST client (Google, Slack, the model APIs, the
// system's own service) fails with a `RequestError`.

#include "foundation/HttpClient.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace brx {

struct APIError {
    enum class Kind { http, missingKey, refused, notConnected, timedOut, signInDeclined, badResponse };
    Kind kind = Kind::http;
    // `http`: the service's name, the status and the answer's body; the
    // other kinds carry one text.
    QString service;
    int status = 0;
    QString body;
    QString text;

    static APIError http(QString service, int status, QString body);
    static APIError of(Kind kind, QString text);

    // The sentence shown to the user.
    QString description() const;
    // The sentence particular to a service and status, if one fits.
    static std::optional<QString> serviceSentence(const QString& service, int status, const QString& body);
    // What the system's own service says is used up when it refuses for a
    // daily limit ("purpose" of a 429 whose body holds "daily_limit").
    std::optional<QString> dailyLimitPurpose() const;
};

// The names of the built-in to-do connector recipes, in their list order,
// given once at start by the connectors (foundation cannot look them up): a
// service label that begins with one of them gets the connector's renewal
// sentence for a refused sign-in.
void setConnectorRecipeNames(std::vector<QString> names);

using RequestError = std::variant<APIError, HttpError>;

// The sentence of either kind of failure.
QString describe(const RequestError& error);
// The failure as a log line: an answer's body can quote what was asked about
// (mail, messages), so a refusal is named by its service and status only.
QString describeForLog(const RequestError& error);

// A failure after the request went out, with no answer read: a time-out, a
// lost connection or an unreadable answer. What it asked may have been done.
bool answerNeverCame(const RequestError& error);

// True when a write that failed surely was not carried out: it never left
// (no connection was made, the caller's time ran out first, or it was
// refused before it went: no key, not connected, a sign-in that didn't
// finish), or the service answered with a status that says so (a 4xx but
// 408, or a 200 whose error is the service's own but "internal_error" and
// "fatal_error"). Every other failure leaves the write's outcome unknown: a
// time-out, a lost connection or a cancel after it went, a 408, any 5xx, and
// a 2xx whose body cannot be read. Such a write is looked for before it is
// tried again, and a look that fails in any way settles nothing. The one
// rule of every write that may have gone.
bool errorMeansNotSent(const RequestError& error);

// The failure of a step a request waits on before it leaves (its access
// token, renewed at a token endpoint): whatever went wrong there, the
// request itself was never sent. A failure that says so already comes back
// as it is; any other (a 5xx or a lost answer of the token endpoint) is told
// in its own words as nothing sent (`cannotConnect`), so that no write is
// taken for one that may have gone.
RequestError failedBeforeSending(RequestError error);

// The failure of a request after its answer began with a 2xx head (its
// stream cut, the stream's take-up refused or out of reach): the server had
// the request, so whatever went wrong then leaves its outcome unknown. A
// failure that says so already comes back as it is; any other is told in its
// own words as a lost answer (`connectionLost`), so that no write that may
// have been done is taken for one that was not.
RequestError failedAfterAnswerBegan(RequestError error);

// A failure worth trying again later: any failure on the way (no HTTP
// answer), and an API error whose status is 429 or above 499 or whose body
// names a rate limit, an internal or fatal error, an unavailable service or
// a request time-out.
bool isTemporaryFailure(const RequestError& error);

// The API error of that service with that status, if the failure is one.
bool isHttpError(const RequestError& error, const QString& service, int status);

// An answer other than 2xx as an API error of `service`; none for success.
// The `credential` the request carried is cut out of the body, should the
// server have echoed it back: a key never reaches a problem or a log.
std::optional<APIError> errorOfAnswer(const QString& service, const HttpResponse& response,
                                      const QString& credential = {});

} // namespace brx
