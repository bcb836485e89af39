#include "slack/SlackClient.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AppModelEnv.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "model/records/SlackJson.h"
#include "slack/SlackText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

Q_LOGGING_CATEGORY(lcSlackClient, "brenvix.slack")

BRX_RECORD_IMPL(SlackClient::Person, BRX_SLACKCLIENT_PERSON_FIELDS)

namespace {

namespace sj = slackjson;

const QString kService = QStringLiteral("Slack");
// A 429 is waited out at most this often within one call.
constexpr int kMostRateLimitWaits = 2;
// The wait when "Retry-After" is missing or unreadable, and the longest.
constexpr double kDefaultRateLimitWait = 30;
constexpr double kLongestRateLimitWait = 60;
// The direct message with a user is looked for in at most this many pages.
constexpr int kDirectChannelPages = 5;
// The read-back of a post whose answer was lost reads pages this long, and
// at most this many (a busy channel's day is a few pages): a conversation
// longer than that is "couldn't check", never "not there".
constexpr int kReadBackPageSize = 200;
constexpr int kMostReadBackPages = 100;

QString key(const char* k) { return QString::fromLatin1(k); }

// The member `key` of `object` when it is a string that is not blank, trimmed.
std::optional<QString> filledAt(const JSONValue* object, const QString& key) {
    const std::optional<QString> s = sj::text(object, key);
    if (!s)
        return std::nullopt;
    QString trimmed = trimmedText(*s);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// How long a 429 answer asks to wait: its "Retry-After" in seconds, at most a
// minute; half a minute when it says nothing readable (a date, say).
double rateLimitWait(const HttpResponse& response) {
    const std::optional<double> asked = slackDecimal(QString::fromLatin1(response.header("Retry-After").trimmed()));
    return std::min(asked.value_or(kDefaultRateLimitWait), kLongestRateLimitWait);
}

// "#" and the name of a "conversations.info" answer's channel, else "a channel".
QString channelName(const JSONValue& answer) {
    if (const std::optional<QString> name = sj::text(sj::object(&answer, key("channel")), key("name")))
        return QLatin1Char('#') + *name;
    return QStringLiteral("a channel");
}

// The elements of the answer's `member` list; empty when there is none.
const std::vector<JSONValue>& listOf(const JSONValue& answer, const char* member) {
    static const std::vector<JSONValue> none;
    const std::vector<JSONValue>* list = sj::array(&answer, key(member));
    return list ? *list : none;
}

// The first object of the answer's `list` whose `member` is the text `value`.
const JSONValue* firstWhere(const JSONValue& answer, const char* list, const char* member, const QString& value) {
    for (const JSONValue& element : listOf(answer, list))
        if (element.asObject() && sj::text(element, key(member)) == value)
            return &element;
    return nullptr;
}

// The parameters of one page of a listing of the user's conversations.
SlackClient::Parameters listingPage(const QString& types, const std::optional<QString>& cursor) {
    SlackClient::Parameters parameters{{key("types"), types}, {key("limit"), key("200")},
                                       {key("exclude_archived"), key("true")}};
    if (cursor && !cursor->isEmpty())
        parameters.append({key("cursor"), *cursor});
    return parameters;
}

// Cuts an answer short on failure: a task's failure carries on as its result.
template <class T> std::unexpected<RequestError> failed(std::expected<T, RequestError>& result) {
    return std::unexpected(std::move(result.error()));
}

} // namespace

SlackClient::SlackClient(HttpClient& http, Clock& clock, QUrl base, QString userToken, CancelToken cancel)
    : http_(&http), clock_(&clock), base_(std::move(base)), userToken_(std::move(userToken)),
      cancel_(std::move(cancel)) {}

SlackClient SlackClient::of(const AppModel& model, QString userToken, CancelToken cancel) {
    const AppModelEnv& env = envOf(model);
    return SlackClient(env.http ? *env.http : HttpClient::shared(), *env.clock, env.endpoints.slack,
                       std::move(userToken), std::move(cancel));
}

SlackClient::Result<JSONValue> SlackClient::call(QString method, Parameters parameters, QByteArray httpMethod,
                                                 KeepGoing keepGoing) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    const std::optional<QUrl> address = appendingPathSegments(self.base_, {method});
    if (!address)
        co_return std::unexpected(RequestError(APIError::http(kService, 0, QStringLiteral("invalid_method"))));
    HttpRequest request;
    if (httpMethod == "GET") {
        request.url = parameters.isEmpty() ? *address : withQuery(*address, parameters);
    } else {
        request.method = "POST";
        request.url = *address;
        QJsonObject body;
        for (const auto& [name, value] : parameters)
            body.insert(name, value);
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        request.header("Content-Type", "application/json; charset=utf-8");
    }
    request.timeoutSeconds = 30;
    request.header("Authorization", "Bearer " + self.userToken_.toUtf8());
    request.carriesSecret = true;

    HttpResult result;
    for (int waits = 0;; ++waits) {
        if (keepGoing && !keepGoing())
            co_return std::unexpected(RequestError(outOfTimeError()));
        result = co_await self.http_->send(request, self.cancel_);
        if (!result)
            co_return std::unexpected(RequestError(result.error()));
        if (result->status != 429 || waits >= kMostRateLimitWaits)
            break;
        const double wait = rateLimitWait(*result);
        qCInfo(lcSlackClient).noquote() << "Slack's" << method << "is rate limited; waiting" << wait << "s";
        if (!co_await sleepFor(*self.clock_, wait, self.cancel_)) {
            HttpError stopped{HttpError::Kind::cancelled, QStringLiteral("The request to Slack was stopped.")};
            co_return std::unexpected(RequestError(std::move(stopped)));
        }
    }

    const std::expected<JSONValue, DecodeError> answer = JSONValue::parse(result->body);
    if (!answer) {
        // A page that is not JSON (a proxy's error page, say): a refusal
        // keeps its status so a server error still reads as one.
        if (std::optional<APIError> refused = errorOfAnswer(kService, *result, self.userToken_))
            co_return std::unexpected(RequestError(std::move(*refused)));
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kService)));
    }
    const JSONValue* ok = answer->find(key("ok"));
    if (result->isSuccess() && ok && ok->asBool() == true)
        co_return *answer;
    // A 2xx that doesn't say whether it worked can't be read: what it answers
    // may have been done (never "Slack refused it").
    if (result->isSuccess() && (!ok || !ok->asBool()))
        co_return std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, kService)));

    // Slack says what went wrong in "error" ("ratelimited", "invalid_auth").
    if (const std::optional<QString> error = sj::text(*answer, key("error")))
        co_return std::unexpected(RequestError(APIError::http(kService, result->status, *error)));
    QString body = QString::fromUtf8(result->body);
    if (!self.userToken_.isEmpty())
        body.replace(self.userToken_, QStringLiteral("…"));
    co_return std::unexpected(RequestError(APIError::http(kService, result->status, body)));
}

namespace {

// "conversations.info" of one channel, with its member count when asked.
// `self` outlives the call: it is the asking operation's own copy.
SlackClient::Result<JSONValue> conversationInfo(const SlackClient& self, QString channel, bool withMembers) {
    SlackClient::Parameters parameters{{key("channel"), std::move(channel)}};
    if (withMembers)
        parameters.append({key("include_num_members"), key("true")});
    QString method = key("conversations.info");
    co_return co_await self.call(std::move(method), std::move(parameters));
}

} // namespace

SlackClient::Result<SlackClient::Identity> SlackClient::identity() const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    // Arguments are built before the await: GCC 12 miscompiles string
    // literals inside a co_await expression.
    QString method = key("auth.test");
    auto answer = co_await self.call(std::move(method), {});
    if (!answer)
        co_return failed(answer);
    const std::optional<QString> user = sj::text(*answer, key("user_id"));
    const std::optional<QString> team = sj::text(*answer, key("team_id"));
    if (!user || !team)
        co_return std::unexpected(RequestError(APIError::http(kService, 200, key("auth.test returned no user"))));
    co_return Identity{*user, *team, sj::text(*answer, key("url")).value_or(QString())};
}

SlackClient::Result<SlackClient::Person> SlackClient::person(QString userId) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("user"), userId}};
    QString method = key("users.info");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    co_return personFrom(*answer, userId);
}

SlackClient::Person SlackClient::personFrom(const JSONValue& answer, const QString& userId) {
    const JSONValue* user = sj::object(&answer, key("user"));
    const JSONValue* profile = sj::object(user, key("profile"));

    Person p;
    std::optional<QString> name = filledAt(profile, key("display_name"));
    if (!name)
        name = filledAt(profile, key("real_name"));
    if (!name)
        name = filledAt(user, key("name"));
    p.name = name ? *name : userId;
    p.email = sj::text(profile, key("email"));
    p.timeZone = sj::text(user, key("tz"));
    if (const std::optional<QString> image = sj::text(profile, key("image_72")); image && Url::isValidText(*image))
        p.photo = Url(*image);
    p.realName = filledAt(profile, key("real_name"));
    return p;
}

SlackClient::Result<std::optional<QString>> SlackClient::userID(QString email) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("email"), std::move(email)}};
    QString method = key("users.lookupByEmail");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer) {
        const auto* api = std::get_if<APIError>(&answer.error());
        if (api && api->kind == APIError::Kind::http && api->body == u"users_not_found")
            co_return std::optional<QString>();
        co_return failed(answer);
    }
    co_return sj::text(sj::object(&*answer, key("user")), key("id"));
}

SlackClient::Result<std::optional<QString>> SlackClient::postMessage(QString text, QString channel,
                                                                     std::optional<QString> thread, bool unfurl,
                                                                     bool broadcast, KeepGoing keepGoing) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("channel"), std::move(channel)}, {key("text"), std::move(text)}};
    if (thread) {
        parameters.append({key("thread_ts"), *thread});
        if (broadcast)
            parameters.append({key("reply_broadcast"), key("true")});
    }
    if (!unfurl) {
        parameters.append({key("unfurl_links"), key("false")});
        parameters.append({key("unfurl_media"), key("false")});
    }
    QString method = key("chat.postMessage");
    QByteArray post = "POST";
    auto answer = co_await self.call(std::move(method), std::move(parameters), std::move(post), std::move(keepGoing));
    if (!answer)
        co_return failed(answer);
    co_return sj::text(*answer, key("ts"));
}

SlackClient::Result<std::optional<QString>> SlackClient::postedMessage(QString channel,
                                                                       std::optional<QString> thread, QString user,
                                                                       QString text, QString oldest) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    const double since = slackTimeValue(oldest);
    const QString wanted = slack::slackComparableText(text);
    std::optional<QString> cursor;
    for (int page = 1; page <= kMostReadBackPages; ++page) {
        Parameters parameters{{key("channel"), channel},
                              {key("oldest"), oldest},
                              {key("limit"), QString::number(kReadBackPageSize)}};
        QString method = key("conversations.history");
        if (thread) {
            method = key("conversations.replies");
            parameters.append({key("ts"), *thread});
        }
        if (cursor)
            parameters.append({key("cursor"), *cursor});
        auto answer = co_await self.call(std::move(method), std::move(parameters));
        if (!answer)
            co_return failed(answer);
        // An answer without its list of messages can't say the post isn't
        // there: the look failed.
        const std::vector<JSONValue>* messages = sj::array(&*answer, key("messages"));
        if (!messages)
            co_return std::unexpected(RequestError(
                APIError::of(APIError::Kind::badResponse, key("Slack didn't list the conversation's messages"))));
        // A thread's parent always comes first, whatever its age: only what
        // is newer counts.
        for (const JSONValue& message : *messages) {
            const std::optional<QString> ts = sj::text(message, key("ts"));
            if (!ts || slackTimeValue(*ts) <= since || sj::text(message, key("user")) != user)
                continue;
            if (slack::slackComparableText(sj::text(message, key("text")).value_or(QString())) == wanted)
                co_return ts;
        }
        const std::optional<QString> next = nextCursor(*answer);
        if (!hasMore(*answer) || !next || next == cursor)
            co_return std::optional<QString>();
        cursor = next;
    }
    co_return std::unexpected(RequestError(
        APIError::of(APIError::Kind::badResponse, key("Slack holds too many messages since the post to check"))));
}

SlackClient::Result<std::optional<QString>> SlackClient::permalink(QString channel, QString ts) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("channel"), std::move(channel)}, {key("message_ts"), std::move(ts)}};
    QString method = key("chat.getPermalink");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    const std::optional<QString> link = sj::text(*answer, key("permalink"));
    if (!link || !QUrl(*link, QUrl::StrictMode).isValid())
        co_return std::optional<QString>();
    co_return link;
}

SlackClient::Result<std::optional<QString>> SlackClient::directChannel(QString user) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    std::optional<QString> cursor;
    for (int page = 1;; ++page) {
        Parameters parameters = listingPage(key("im"), cursor);
        QString method = key("conversations.list");
        auto answer = co_await self.call(std::move(method), std::move(parameters));
        if (!answer)
            co_return failed(answer);
        if (const JSONValue* channel = firstWhere(*answer, "channels", "user", user))
            co_return sj::text(*channel, key("id"));
        cursor = nextCursor(*answer);
        if (!cursor || page >= kDirectChannelPages)
            co_return std::optional<QString>();
    }
}

SlackClient::Result<std::optional<QString>> SlackClient::openDirectMessage(QString user) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("users"), std::move(user)}};
    QString method = key("conversations.open");
    QByteArray post = "POST";
    auto answer = co_await self.call(std::move(method), std::move(parameters), std::move(post));
    if (!answer)
        co_return failed(answer);
    co_return sj::text(sj::object(&*answer, key("channel")), key("id"));
}

SlackClient::Result<std::optional<QString>> SlackClient::directMessageUser(QString channel) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    auto answer = co_await conversationInfo(self, std::move(channel), false);
    if (!answer)
        co_return failed(answer);
    co_return sj::text(sj::object(&*answer, key("channel")), key("user"));
}

SlackClient::Result<QString> SlackClient::placeName(QString channel, QString type) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    if (type == u"im")
        co_return key("Direct message");
    if (type == u"mpim")
        co_return key("Group message");
    auto answer = co_await conversationInfo(self, std::move(channel), false);
    if (!answer)
        co_return failed(answer);
    co_return channelName(*answer);
}

SlackClient::Result<std::pair<QString, bool>> SlackClient::channelNameAndSharing(QString channel) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    auto answer = co_await conversationInfo(self, std::move(channel), false);
    if (!answer)
        co_return failed(answer);
    const bool shared = sj::flag(sj::object(&*answer, key("channel")), key("is_ext_shared")).value_or(false);
    co_return std::pair<QString, bool>(channelName(*answer), shared);
}

SlackClient::Result<std::optional<qint64>> SlackClient::memberCount(QString channel) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    auto answer = co_await conversationInfo(self, std::move(channel), true);
    if (!answer)
        co_return failed(answer);
    const std::optional<double> count = sj::number(sj::object(&*answer, key("channel")), key("num_members"));
    // A count no channel has (not finite, beyond the integers) is none.
    if (!count || !std::isfinite(*count) || std::abs(*count) >= 9.2e18)
        co_return std::optional<qint64>();
    co_return std::optional<qint64>(qint64(std::trunc(*count)));
}

SlackClient::ConversationsPage SlackClient::conversationsFrom(const JSONValue& answer) {
    ConversationsPage page;
    for (const JSONValue& element : listOf(answer, "channels")) {
        const std::optional<QString> id = sj::text(element, key("id"));
        if (!element.asObject() || !id)
            continue;
        SlackListedConversation c;
        c.id = *id;
        c.user = sj::text(element, key("user"));
        c.extShared = sj::flag(&element, key("is_ext_shared")).value_or(false);
        c.deletedUser = sj::flag(&element, key("is_user_deleted")).value_or(false);
        // Slack writes some times in milliseconds.
        if (const std::optional<double> updated = sj::number(&element, key("updated"));
            updated && std::isfinite(*updated) && *updated > 0)
            c.updated = Timestamp::fromUnixSeconds(*updated > 1e10 ? *updated / 1000 : *updated);
        page.conversations.push_back(std::move(c));
    }
    page.nextCursor = nextCursor(answer);
    page.hasMore = hasMore(answer);
    return page;
}

SlackClient::Result<SlackClient::ConversationsPage> SlackClient::listConversations(QString types,
                                                                                   std::optional<QString> cursor) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters = listingPage(types, cursor);
    QString method = key("users.conversations");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    co_return conversationsFrom(*answer);
}

SlackClient::Result<std::vector<SlackClient::Channel>> SlackClient::memberChannels(int pages) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    std::vector<Channel> channels;
    std::optional<QString> cursor;
    for (int page = 1; page <= pages; ++page) {
        Parameters parameters = listingPage(key("public_channel,private_channel"), cursor);
        QString method = key("users.conversations");
        auto answer = co_await self.call(std::move(method), std::move(parameters));
        if (!answer)
            co_return failed(answer);
        for (const JSONValue& element : listOf(*answer, "channels")) {
            const std::optional<QString> id = sj::text(element, key("id"));
            const std::optional<QString> name = sj::text(element, key("name"));
            if (id && name)
                channels.push_back(Channel{*id, QLatin1Char('#') + *name});
        }
        cursor = nextCursor(*answer);
        if (!cursor)
            break;
    }
    co_return channels;
}

SlackClient::Result<std::vector<QString>> SlackClient::historyUsers(QString channel, QString oldest) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("channel"), std::move(channel)}, {key("oldest"), std::move(oldest)},
                          {key("limit"), key("50")}};
    QString method = key("conversations.history");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    std::vector<QString> users;
    for (const JSONValue& message : listOf(*answer, "messages"))
        if (const std::optional<QString> user = sj::text(message, key("user")))
            users.push_back(*user);
    co_return users;
}

SlackClient::Result<std::vector<QString>> SlackClient::threadReplyUsers(QString channel, QString ts,
                                                                        QString oldest) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    const double since = slackTimeValue(oldest);
    Parameters parameters{{key("channel"), std::move(channel)}, {key("ts"), std::move(ts)},
                          {key("oldest"), std::move(oldest)}, {key("limit"), key("100")}};
    QString method = key("conversations.replies");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    std::vector<QString> users;
    // Slack always gives the thread's parent first: only what is newer counts.
    for (const JSONValue& message : listOf(*answer, "messages")) {
        if (slackTimeValue(sj::text(message, key("ts")).value_or(QString())) <= since)
            continue;
        if (const std::optional<QString> user = sj::text(message, key("user")))
            users.push_back(*user);
    }
    co_return users;
}

SlackClient::Result<std::optional<QString>> SlackClient::messageText(QString channel, QString ts,
                                                                     std::optional<QString> thread) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("channel"), channel}};
    QString method;
    if (thread && *thread != ts) {
        method = key("conversations.replies");
        parameters.append({key("ts"), *thread});
        parameters.append({key("oldest"), ts});
        parameters.append({key("inclusive"), key("true")});
        parameters.append({key("limit"), key("2")});
    } else {
        method = key("conversations.history");
        parameters.append({key("oldest"), ts});
        parameters.append({key("latest"), ts});
        parameters.append({key("inclusive"), key("true")});
        parameters.append({key("limit"), key("1")});
    }
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    co_return sj::text(firstWhere(*answer, "messages", "ts", ts), key("text"));
}

SlackClient::Result<std::vector<SlackMessageEvent>> SlackClient::threadMessages(QString channel, QString ts,
                                                                                int limit) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("channel"), channel}, {key("ts"), std::move(ts)},
                          {key("limit"), QString::number(std::clamp(limit, 1, 200))}};
    QString method = key("conversations.replies");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    std::vector<SlackMessageEvent> messages;
    const QString type = key("channel");
    for (const JSONValue& message : listOf(*answer, "messages"))
        if (std::optional<SlackMessageEvent> event = SlackMessageEvent::fromHistoryMessage(message, channel, type))
            messages.push_back(std::move(*event));
    co_return messages;
}

SlackClient::Result<SlackHistoryPage> SlackClient::repliesPage(QString channel, QString ts, QString channelType,
                                                               QString oldest, std::optional<QString> cursor,
                                                               int limit) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    const double since = slackTimeValue(oldest);
    Parameters parameters{{key("channel"), channel},
                          {key("ts"), std::move(ts)},
                          {key("oldest"), std::move(oldest)},
                          {key("limit"), QString::number(limit)}};
    if (cursor && !cursor->isEmpty())
        parameters.append({key("cursor"), *cursor});
    QString method = key("conversations.replies");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    SlackHistoryPage page;
    const QString noUser;
    for (const JSONValue& message : listOf(*answer, "messages")) {
        if (std::optional<SlackMessageEvent> event =
                SlackMessageEvent::fromHistoryMessage(message, channel, channelType))
            page.messages.push_back(std::move(*event));
        if (std::optional<SlackThreadParent> parent = SlackThreadParent::fromMessage(message, noUser, since))
            page.parents.push_back(std::move(*parent));
    }
    page.nextCursor = nextCursor(*answer);
    page.hasMore = hasMore(*answer);
    co_return page;
}

SlackClient::Result<std::vector<SlackClient::SearchMatch>> SlackClient::search(QString query, int count) const {
    // A copy: the client may be a temporary gone before the answer is in.
    const SlackClient self = *this;
    Parameters parameters{{key("query"), std::move(query)},
                          {key("count"), QString::number(std::clamp(count, 1, 100))},
                          {key("highlight"), key("false")}};
    QString method = key("search.messages");
    auto answer = co_await self.call(std::move(method), std::move(parameters));
    if (!answer)
        co_return failed(answer);
    std::vector<SearchMatch> matches;
    if (const std::vector<JSONValue>* found = sj::array(sj::object(&*answer, key("messages")), key("matches")))
        for (const JSONValue& element : *found)
            if (std::optional<SearchMatch> match = SearchMatch::fromMatch(element))
                matches.push_back(std::move(*match));
    co_return matches;
}

std::optional<SlackClient::SlackThreadParent> SlackClient::SlackThreadParent::fromMessage(const JSONValue& message,
                                                                                          const QString& userId,
                                                                                          double since) {
    const std::optional<double> replies = sj::number(&message, key("reply_count"));
    const std::optional<QString> ts = sj::text(message, key("ts"));
    if (!replies || !(*replies > 0) || !ts)
        return std::nullopt;
    if (!(slackTimeValue(sj::text(message, key("latest_reply")).value_or(QString())) > since))
        return std::nullopt;
    SlackThreadParent parent{*ts, false};
    const QString mention = QStringLiteral("<@") + userId + QLatin1Char('>');
    if (sj::text(message, key("text")).value_or(QString()).contains(mention)) {
        parent.involvesUser = true;
    } else if (const std::vector<JSONValue>* users = sj::array(&message, key("reply_users"))) {
        parent.involvesUser = std::any_of(users->begin(), users->end(),
                                          [&](const JSONValue& u) { return u.asString() == userId; });
    }
    return parent;
}

std::optional<SlackClient::SearchMatch> SlackClient::SearchMatch::fromMatch(const JSONValue& match) {
    const JSONValue* channel = sj::object(&match, key("channel"));
    const std::optional<QString> id = sj::text(channel, key("id"));
    const std::optional<QString> ts = sj::text(match, key("ts"));
    if (!id || !ts)
        return std::nullopt;
    SearchMatch m;
    m.channel = *id;
    m.isDirect = sj::flag(channel, key("is_im")) == true || sj::flag(channel, key("is_mpim")) == true;
    m.ts = *ts;
    if (const std::optional<QString> link = sj::text(match, key("permalink"))) {
        const QUrl url(*link, QUrl::StrictMode);
        if (url.isValid() && url.hasQuery()) {
            const QUrlQuery query(url);
            if (query.hasQueryItem(key("thread_ts"))) {
                const QString thread = query.queryItemValue(key("thread_ts"), QUrl::FullyDecoded);
                if (thread != *ts)
                    m.thread = thread;
            }
        }
    }
    if (!m.isDirect)
        if (const std::optional<QString> name = sj::text(channel, key("name")))
            m.channelName = QLatin1Char('#') + *name;
    m.user = sj::text(match, key("user"));
    m.username = sj::text(match, key("username"));
    m.text = sj::text(match, key("text")).value_or(QString());
    m.team = sj::text(match, key("team"));
    return m;
}

std::optional<QString> SlackClient::nextCursor(const JSONValue& answer) {
    std::optional<QString> cursor = sj::text(sj::object(&answer, key("response_metadata")), key("next_cursor"));
    if (!cursor || cursor->isEmpty())
        return std::nullopt;
    return cursor;
}

bool SlackClient::hasMore(const JSONValue& answer) {
    if (const std::optional<bool> more = sj::flag(&answer, key("has_more")))
        return *more;
    return nextCursor(answer).has_value();
}

} // namespace brx
