#pragma once

// The live context source over the user's Slack workspace: a search runs one
// Slack message search with the user's own token, and reading an item gives
// the whole message or its thread. Slack is reached only through
// SlackSearching, which the Slack client answers (slackSearching below).

#include "context/ContextSources.h"
#include "foundation/Codec.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackClient.h"

#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class SlackSearching {
  public:
    template <class T> using Result = QCoro::Task<std::expected<T, RequestError>>;
    virtual ~SlackSearching() = default;
    // "search.messages".
    virtual Result<std::vector<SlackClient::SearchMatch>> searchMessages(QString query, int count) const = 0;
    // "users.lookupByEmail": none when Slack knows no such user.
    virtual Result<std::optional<QString>> userForEmail(QString email) const = 0;
    // The text of one message (a reply is read from its thread), or none.
    virtual Result<std::optional<QString>> messageText(QString channel, QString ts,
                                                       std::optional<QString> thread) const = 0;
    // The messages of the thread `ts`.
    virtual Result<std::vector<SlackMessageEvent>> threadReplies(QString channel, QString ts, int limit) const = 0;
};

// The Slack client as SlackSearching; the client is kept.
std::shared_ptr<const SlackSearching> slackSearching(SlackClient client);

class SlackContextSource : public ContextSource {
  public:
    // The most characters of the searched words sent to Slack.
    static constexpr qsizetype kTextLimit = 300;

    SlackContextSource(QString team, std::shared_ptr<const SlackSearching> api, TextMap<QString> names)
        : team_(std::move(team)), api_(std::move(api)), names_(std::move(names)) {}

    ContextItem::Source id() const override { return ContextItem::Source::slack; }
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;

    // What Slack is asked for: the query's words (none that holds ":" or
    // starts with "-", so the words never become Slack's own search terms),
    // then our own "from:", "after:" and "before:" terms. `users`: the
    // scope's Slack users.
    static QString searchText(const ContextQuery& query, const std::vector<QString>& users);
    // The item of one match; none without a readable ts or outside the
    // query's dates.
    std::optional<ContextItem> item(const SlackClient::SearchMatch& match, const ContextQuery& query) const;
    // The (workspace, user) pairs of "slack:<workspace>:<user>" identities.
    static std::vector<std::pair<QString, QString>> slackUserIdentities(const TextList& identities);

  private:
    QString messageLine(const SlackMessageEvent& message) const;

    QString team_;
    std::shared_ptr<const SlackSearching> api_;
    TextMap<QString> names_;
};

namespace context {
// A Slack ts as a moment: digits with at most one dot, nothing else.
std::optional<Timestamp> slackTsMoment(QStringView ts);
} // namespace context

} // namespace brx
