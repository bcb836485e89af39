#pragma once

// The client of Slack's Web API, called as the user with the user's OAuth
// token. Every call goes through `call`, which waits out Slack's rate
// limiting, checks Slack's "ok" and turns every refusal into an APIError of
// "Slack" whose body is Slack's error word.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/SlackChannel.h"
#include "model/records/SlackIdentity.h"
#include "model/records/SlackMessageEvent.h"

#include <QList>
#include <QPair>
#include <QUrl>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class AppModel;
class HttpClient;

// One page of a conversation's history or of a thread.
struct SlackHistoryPage;

// A plain value: the token, the base address and what it calls through. It
// keeps nothing between calls, and each operation works on its own copy, so
// a client made for one call may go at once. Cancelling `cancel` stops the
// request in flight or the rate-limit wait, which then fails with
// `cancelled`.
class SlackClient {
public:
    // Who the user is in Slack (model/records/SlackIdentity.h).
    using Identity = SlackIdentity;

    // A channel the user is a member of (model/records/SlackChannel.h).
    using Channel = SlackChannel;

    // A Slack user as the app shows them. `name` is never empty unless the
    // user id asked for was.
    struct Person {
#define BRX_SLACKCLIENT_PERSON_FIELDS(F)                                                                             \
    F(QString, name) F(std::optional<QString>, email) F(std::optional<QString>, timeZone) F(std::optional<Url>, photo) \
        F(std::optional<QString>, realName)
        BRX_FIELDS(BRX_SLACKCLIENT_PERSON_FIELDS)
    };

    // One conversation of a listing. `user`: the other person of a direct
    // message. `updated`: when it last changed, the distant past when Slack
    // gives no usable time.
    struct SlackListedConversation {
        QString id;
        std::optional<QString> user;
        bool extShared = false;
        Timestamp updated = kDistantPast;
        bool deletedUser = false;
        friend bool operator==(const SlackListedConversation&, const SlackListedConversation&) = default;
    };

    // One page of a listing.
    struct ConversationsPage {
        std::vector<SlackListedConversation> conversations;
        std::optional<QString> nextCursor;
        bool hasMore = false;
        friend bool operator==(const ConversationsPage&, const ConversationsPage&) = default;
    };

    // A message with replies worth reading: its ts names the thread.
    // `involvesUser`: the user is mentioned in it or replied in the thread.
    struct SlackThreadParent {
        QString ts;
        bool involvesUser = false;
        friend bool operator==(const SlackThreadParent&, const SlackThreadParent&) = default;

        // `message` as a thread parent whose latest reply is newer than
        // `since` (seconds since 1970); none when it is not one.
        static std::optional<SlackThreadParent> fromMessage(const JSONValue& message, const QString& userId,
                                                            double since);
    };

    // One result of a message search.
    struct SearchMatch {
        QString channel;
        std::optional<QString> channelName;
        bool isDirect = false;
        QString ts;
        std::optional<QString> thread;
        std::optional<QString> user;
        std::optional<QString> username;
        QString text;
        std::optional<QString> team;
        friend bool operator==(const SearchMatch&, const SearchMatch&) = default;

        // One element of a search answer's matches; none when it lacks a
        // channel id or a ts.
        static std::optional<SearchMatch> fromMatch(const JSONValue& match);
    };

    // The time Slack gives no usable "updated" for.
    static constexpr Timestamp kDistantPast{-63114076800.0};

    template <class T> using Result = QCoro::Task<std::expected<T, RequestError>>;
    // A request's parameters in the order they go out; every value is text.
    using Parameters = QList<QPair<QString, QString>>;
    // Asked before each send; false ends the call with `outOfTime`.
    using KeepGoing = std::function<bool()>;

    // Calls go through `http` to the Web API under `base` ("…/api"); the
    // rate-limit waits run on `clock`.
    SlackClient(HttpClient& http, Clock& clock, QUrl base, QString userToken, CancelToken cancel = CancelToken());
    // The client of the model's services and clock.
    static SlackClient of(const AppModel& model, QString userToken, CancelToken cancel = CancelToken());

    const QString& userToken() const { return userToken_; }

    // One Web API method. GET sends the parameters as the query; any other
    // method a POST of them as a flat JSON object of strings. A 429 waits its
    // "Retry-After" (30 s when unreadable, at most 60 s) and sends again, at
    // most twice. Succeeds with the whole answer when the status is 2xx and
    // "ok" is true; otherwise an APIError of "Slack" with the status and
    // Slack's "error" (the whole body when there is none).
    Result<JSONValue> call(QString method, Parameters parameters, QByteArray httpMethod = "GET",
                           KeepGoing keepGoing = {}) const;

    // "auth.test": fails with the body "auth.test returned no user" when the
    // answer lacks the user or team id.
    Result<Identity> identity() const;
    // "users.info".
    Result<Person> person(QString userId) const;
    // "users.lookupByEmail": none when Slack knows no such user.
    Result<std::optional<QString>> userID(QString email) const;
    // "chat.postMessage": the new message's ts. `broadcast` only counts with
    // a thread.
    Result<std::optional<QString>> postMessage(QString text, QString channel, std::optional<QString> thread,
                                               bool unfurl, bool broadcast, KeepGoing keepGoing = {}) const;
    // The read-back of a post whose answer never came: the ts of `user`'s
    // message reading `text` in `channel` (in the thread `thread` when
    // given) after `oldest`, from every page of the conversation back to
    // `oldest`; none when there is no such message. Texts are compared as
    // slack::slackComparableText makes them (Slack's links, mentions,
    // escapes and emoji codes read as what was posted). More pages than it
    // reads, or a page without its list of messages, fail as an unexpected
    // answer: the post can't be told absent.
    Result<std::optional<QString>> postedMessage(QString channel, std::optional<QString> thread, QString user,
                                                 QString text, QString oldest) const;
    // "chat.getPermalink".
    Result<std::optional<QString>> permalink(QString channel, QString ts) const;
    // The direct message with `user`, looked for in the first five pages of
    // the user's direct messages.
    Result<std::optional<QString>> directChannel(QString user) const;
    // "conversations.open" with `user`: the channel id.
    Result<std::optional<QString>> openDirectMessage(QString user) const;
    // The other person of a direct message ("conversations.info").
    Result<std::optional<QString>> directMessageUser(QString channel) const;
    // What to call a conversation: "Direct message" and "Group message"
    // without asking; a channel's "#" and name, else "a channel".
    Result<QString> placeName(QString channel, QString type) const;
    // A channel's name (as `placeName`) and whether it is shared with another
    // organisation.
    Result<std::pair<QString, bool>> channelNameAndSharing(QString channel) const;
    // The number of members of a channel.
    Result<std::optional<qint64>> memberCount(QString channel) const;
    // One page of "users.conversations" of `types`; the caller pages.
    Result<ConversationsPage> listConversations(QString types, std::optional<QString> cursor = std::nullopt) const;
    // The channels the user is in, in at most `pages` pages.
    Result<std::vector<Channel>> memberChannels(int pages) const;
    // Who wrote in a conversation since `oldest` (repeats kept).
    Result<std::vector<QString>> historyUsers(QString channel, QString oldest) const;
    // Who replied in the thread `ts` after `oldest` (repeats kept).
    Result<std::vector<QString>> threadReplyUsers(QString channel, QString ts, QString oldest) const;
    // The text of one message; a reply is read from its thread.
    Result<std::optional<QString>> messageText(QString channel, QString ts, std::optional<QString> thread) const;
    // The messages of the thread `ts` (limit clamped to 1–200).
    Result<std::vector<SlackMessageEvent>> threadMessages(QString channel, QString ts, int limit) const;
    // One page of the thread `ts` after `oldest`.
    Result<SlackHistoryPage> repliesPage(QString channel, QString ts, QString channelType, QString oldest,
                                         std::optional<QString> cursor, int limit) const;
    // "search.messages" (count clamped to 1–100).
    Result<std::vector<SearchMatch>> search(QString query, int count) const;

    // The answer's next cursor when it is a non-empty text.
    static std::optional<QString> nextCursor(const JSONValue& answer);
    // The answer's "has_more" when it is a boolean, else whether it gives a
    // next cursor.
    static bool hasMore(const JSONValue& answer);
    // Reads a "users.info" answer for `userId`.
    static Person personFrom(const JSONValue& answer, const QString& userId);
    // Reads a "users.conversations" answer.
    static ConversationsPage conversationsFrom(const JSONValue& answer);

private:
    HttpClient* http_;
    Clock* clock_;
    QUrl base_;
    QString userToken_;
    CancelToken cancel_;
};
BRX_RECORD(SlackClient::Person)

struct SlackHistoryPage {
    std::vector<SlackMessageEvent> messages;
    std::vector<SlackClient::SlackThreadParent> parents;
    std::optional<QString> nextCursor;
    bool hasMore = false;
    friend bool operator==(const SlackHistoryPage&, const SlackHistoryPage&) = default;
};

} // namespace brx
