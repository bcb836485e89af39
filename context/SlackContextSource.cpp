/*
 * Searches a Slack workspace and reads messages back from it. A search settles which Slack user
 * the scope means, builds one query string, sends it and turns each match into an item, dropping
 * those outside the exact dates. The item's ref carries channel, ts and thread, and reading uses
 * these to choose between a thread and a single message. Request errors on both paths go through
 * one translation that singles out a connection in need of reconnecting. User ids are turned into
 * names from the map given at construction.
 */
#include "context/SlackContextSource.h"

#include "context/ToolText.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/ZonedDateText.h"
#include "slack/SlackText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace brx {

namespace {

// Forwards each call to a client it owns by value, moving the arguments along. The context source
// knows only the interface, so another implementation can take this one's place.
class ClientSearching : public SlackSearching {
  public:
    explicit ClientSearching(SlackClient client) : client_(std::move(client)) {}
    Result<std::vector<SlackClient::SearchMatch>> searchMessages(QString query, int count) const override {
        return client_.search(std::move(query), count);
    }
    Result<std::optional<QString>> userForEmail(QString email) const override {
        return client_.userID(std::move(email));
    }
    Result<std::optional<QString>> messageText(QString channel, QString ts,
                                               std::optional<QString> thread) const override {
        return client_.messageText(std::move(channel), std::move(ts), std::move(thread));
    }
    Result<std::vector<SlackMessageEvent>> threadReplies(QString channel, QString ts, int limit) const override {
        return client_.threadMessages(std::move(channel), std::move(ts), limit);
    }

  private:
    SlackClient client_;
};

// A Slack error that means the connection lacks what searching needs
// becomes a reconnect; anything else passes on as it is.
ContextSourceError sourceError(const RequestError& error) {
    if (const auto* api = std::get_if<APIError>(&error))
        if (api->kind == APIError::Kind::http &&
            (api->body == u"missing_scope" || api->body == u"not_allowed_token_type" || api->body == u"no_permission"))
            return ContextSourceProblem::needsReconnecting(QStringLiteral("Slack search needs reconnecting"));
    return error;
}

} // namespace

std::shared_ptr<const SlackSearching> slackSearching(SlackClient client) {
    return std::make_shared<ClientSearching>(std::move(client));
}

std::optional<Timestamp> context::slackTsMoment(QStringView ts) {
    qsizetype digits = 0, dots = 0;
    for (const QChar c : ts) {
        if (c == u'.') ++dots;
        else if (c >= u'0' && c <= u'9') ++digits;
        else return std::nullopt;
    }
    if (digits == 0 || dots > 1 || ts.startsWith(u'.') || ts.endsWith(u'.')) return std::nullopt;
    return Timestamp::fromUnixSeconds(ts.toDouble());
}

std::vector<std::pair<QString, QString>> SlackContextSource::slackUserIdentities(const TextList& identities) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& identity : identities) {
        const QStringList parts = identity.split(u':', Qt::SkipEmptyParts);
        // "slack:T1:U1" gives (T1, U1). An identity of another service, or one lacking a part, is
        // passed over without an error.
        if (parts.size() == 3 && parts[0] == u"slack") pairs.emplace_back(parts[1], parts[2]);
    }
    return pairs;
}

QString SlackContextSource::searchText(const ContextQuery& query, const std::vector<QString>& users) {
    QStringList words;
    // "from:bob budget -draft plan" leaves "budget plan".
    for (const QString& word : whiteSpaceWords(query.text))
        if (!word.contains(u':') && !word.startsWith(u'-')) words << word;
    QStringList parts;
    // The cut is made before our own terms are added, so a long query can't push out the user or
    // the dates.
    if (const QString text = firstCharacters(words.join(u' '), kTextLimit); !text.isEmpty()) parts << text;
    if (!users.empty()) parts << QStringLiteral("from:<@") + users.front() + u'>';
    // Slack's date terms name whole days while the query's bounds are moments, so each bound is
    // moved out by a day (86400 seconds) and item() applies the exact one. With `after` at 10 May
    // 15:00 Slack is asked from 9 May, and a message of 10 May 09:00 that comes back is dropped
    // there.
    if (query.after) parts << QStringLiteral("after:") + context::dayStamp(Timestamp{query.after->seconds - 86400});
    if (query.before) parts << QStringLiteral("before:") + context::dayStamp(Timestamp{query.before->seconds + 86400});
    return parts.join(u' ');
}

std::optional<ContextItem> SlackContextSource::item(const SlackClient::SearchMatch& match,
                                                    const ContextQuery& query) const {
    const std::optional<Timestamp> at = context::slackTsMoment(match.ts);
    if (!at) return std::nullopt;
    // Half-open like the meeting search: a message at exactly `after` stays, one at exactly
    // `before` goes.
    if ((query.after && *at < *query.after) || (query.before && !(*at < *query.before))) return std::nullopt;
    const QString workspace = match.team.value_or(team_);
    ContextItem item;
    // Workspace and channel are part of the key because a ts identifies a message only within its
    // channel.
    item.key = QStringLiteral("slack:") + workspace + u':' + match.channel + u':' + match.ts;
    item.source = ContextItem::Source::slack;
    item.at = *at;
    item.title = QStringLiteral("Slack message in ") + match.channelName.value_or(QStringLiteral("a direct message"));
    item.gist = slack::slackPlainText(match.text, names_);
    if (match.user) {
        ContextParticipant who;
        const auto named = names_.find(*match.user);
        // Our own name for the user wins over the one Slack sent with the match; with neither, the
        // name stays unset and the identity alone tells who it was.
        who.name = named != names_.end() ? std::optional(named->second) : match.username;
        who.identities = {QStringLiteral("slack:") + workspace + u':' + *match.user};
        item.participants = {std::move(who)};
    }
    ContextRef ref;
    // Decides what read() does later: with a thread it gives the conversation, without one the
    // single message.
    ref.thread = match.thread;
    ref.team = workspace;
    ref.channel = match.channel;
    ref.ts = match.ts;
    ref.channelName = match.channelName.value_or(QStringLiteral("Direct message"));
    item.ref = ref.json();
    return item;
}

ContextSource::Result<std::vector<ContextItem>> SlackContextSource::search(ContextQuery query, CancelToken) const {
    std::vector<QString> users;
    if (query.scope) {
        // Only users of this workspace count, since an id from another one can't be searched for
        // here.
        for (const auto& [workspace, user] : slackUserIdentities(query.scope->identities))
            if (workspace == team_) users.push_back(user);
        const bool person = query.scope->kind == ContextQuery::Scope::Kind::person && !query.scope->emails.empty();
        // The lookup costs a request of its own, so it is made only for a person with an address
        // and no Slack user known in this workspace.
        if (users.empty() && person) {
            const auto found = co_await api_->userForEmail(query.scope->emails.front());
            if (!found) co_return std::unexpected(sourceError(found.error()));
            // Slack not knowing the address is an empty answer, not an error. Going on with
            // `users` empty would leave out the "from:" term and return messages by anybody.
            if (!*found) co_return std::vector<ContextItem>{};
            users.push_back(**found);
        }
    }
    const QString text = searchText(query, users);
    // With no words, user or dates there is nothing to ask, so no request is sent.
    if (text.isEmpty() || query.limit <= 0) co_return std::vector<ContextItem>{};
    // At least ten are asked for because item() may reject some: a limit of 3 asks for 10 and
    // keeps up to 3, a limit of 25 asks for 25.
    const auto matches = co_await api_->searchMessages(text, std::max(query.limit, 10));
    if (!matches) co_return std::unexpected(sourceError(matches.error()));
    std::vector<ContextItem> items;
    for (const SlackClient::SearchMatch& match : *matches) {
        if (qsizetype(items.size()) >= query.limit) break;
        // A rejected match doesn't count towards the limit; the others keep Slack's order.
        if (std::optional<ContextItem> one = item(match, query)) items.push_back(std::move(*one));
    }
    co_return items;
}

QString SlackContextSource::messageLine(const SlackMessageEvent& message) const {
    // The author falls back from the known name to the raw user id, and to "Someone" when the
    // message names no user.
    QString who = QStringLiteral("Someone");
    if (message.user) {
        const auto named = names_.find(*message.user);
        who = named != names_.end() ? named->second : *message.user;
    }
    const std::optional<Timestamp> at = context::slackTsMoment(message.ts);
    const QString when = at ? zonedSkeletonText(*at, QStringLiteral("yMMMdjmm"), QLocale(), systemZone()) : QString();
    return who + QStringLiteral(", ") + when + QStringLiteral(": ") + slack::slackPlainText(message.text, names_);
}

ContextSource::Result<ContextBody> SlackContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                            CancelToken) const {
    if (!ref.channel || !ref.ts) co_return std::unexpected(ContextSourceProblem::notFound());
    const QString place = ref.channelName.value_or(QStringLiteral("Slack"));
    const QString title = QStringLiteral("Slack message in ") + place;
    // An unreadable ts doesn't stop the reading; the body then simply has no date.
    const std::optional<Timestamp> at = context::slackTsMoment(*ref.ts);
    QString text;
    if (ref.thread) {
        // Asked for by the thread's ts, not the message's own, so a hit on a reply opens the
        // conversation around it, with a limit of 100 messages.
        const auto messages = co_await api_->threadReplies(*ref.channel, *ref.thread, 100);
        if (!messages) co_return std::unexpected(sourceError(messages.error()));
        if (messages->empty()) co_return std::unexpected(ContextSourceProblem::notFound());
        QStringList lines;
        for (const SlackMessageEvent& message : *messages)
            lines << messageLine(message);
        text = QStringLiteral("Thread in ") + place + QStringLiteral("\n\n") + lines.join(QStringLiteral("\n\n"));
    } else {
        const auto message = co_await api_->messageText(*ref.channel, *ref.ts, std::nullopt);
        if (!message) co_return std::unexpected(sourceError(message.error()));
        if (!*message) co_return std::unexpected(ContextSourceProblem::notFound());
        text = QStringLiteral("In ") + place + QStringLiteral(":\n\n") + slack::slackPlainText(**message, names_);
    }
    co_return context::bodyWindow(ContextItem::Source::slack, title, at, text, limit, offset);
}

} // namespace brx
