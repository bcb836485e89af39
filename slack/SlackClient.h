#pragma once

// The client of Slack's Web API, called with the user's Slack token.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Url.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;

// Still missing: the other Web API calls (identity, conversations, history,
// posting) and the waits after a rate limit; a 429 answer fails at once.
class SlackClient {
public:
    // Who the user is in Slack: user id, team id and the workspace's address.
    struct Identity {
#define BRX_SLACKCLIENT_IDENTITY_FIELDS(F) F(QString, userId) F(QString, teamId) F(QString, workspaceURL)
        BRX_FIELDS(BRX_SLACKCLIENT_IDENTITY_FIELDS)
    };

    // A channel offered to choose from: its id and name.
    struct Channel {
#define BRX_SLACKCLIENT_CHANNEL_FIELDS(F) F(QString, id) F(QString, name)
        BRX_FIELDS(BRX_SLACKCLIENT_CHANNEL_FIELDS)
    };

    // A Slack user as the app shows them. `name` is never empty unless the
    // user id asked for was.
    struct Person {
#define BRX_SLACKCLIENT_PERSON_FIELDS(F)                                                                             \
    F(QString, name) F(std::optional<QString>, email) F(std::optional<QString>, timeZone) F(std::optional<Url>, photo) \
        F(std::optional<QString>, realName)
        BRX_FIELDS(BRX_SLACKCLIENT_PERSON_FIELDS)
    };

    template <class T> using Result = QCoro::Task<std::expected<T, RequestError>>;
    using Parameters = QList<QPair<QString, QString>>;

    // Calls go through `http` to the Web API under `base` ("…/api").
    SlackClient(HttpClient& http, QUrl base);

    // One GET of a Web API method with `token` as the bearer token. An answer
    // fails unless its status is 2xx and its "ok" is true; the error is then
    // an APIError of "Slack" whose body is Slack's "error" text.
    Result<JSONValue> get(QString token, QString method, Parameters parameters) const;

    // The other person of a direct-message channel ("conversations.info"):
    // the channel's "user", or none.
    Result<std::optional<QString>> channelUser(QString token, QString channel) const;

    // One user's profile ("users.info").
    Result<Person> person(QString token, QString userId) const;

    // Reads a "users.info" answer for `userId`.
    static Person personFrom(const JSONValue& answer, const QString& userId);

private:
    HttpClient* http_;
    QUrl base_;
};
BRX_RECORD(SlackClient::Identity)
BRX_RECORD(SlackClient::Channel)
BRX_RECORD(SlackClient::Person)

} // namespace brx
