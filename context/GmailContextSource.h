#pragma once

// The live context source over the user's Gmail accounts: a search becomes
// one Gmail search text asked of every account at once, and each thread
// found becomes one item built from its headers only; reading an item
// fetches its whole thread. Text from outside reaches Gmail's search only as
// quoted words and plain addresses, so it never adds operators of its own.

#include "context/ContextSources.h"
#include "foundation/APIError.h"
#include "model/records/EmailMessage.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class GmailClient;

// The three mail reads the source needs; `gmailReading` fills them from a
// Gmail client.
struct GmailReading {
    struct Ref {
        QString id;
        QString threadId;
    };
    template <class T> using Call = std::function<QCoro::Task<std::expected<T, RequestError>>(QString)>;
    // The refs one page of a search finds (at most the count), in Gmail's order.
    std::function<QCoro::Task<std::expected<std::vector<Ref>, RequestError>>(QString query, qint64 maxResults)>
        listMessages;
    // A thread's messages with headers and no bodies.
    Call<std::vector<EmailMessage>> threadHeaders;
    // A thread's messages in full, in thread order.
    Call<std::vector<EmailMessage>> thread;
};
GmailReading gmailReading(const GmailClient& client);

class GmailContextSource : public ContextSource {
  public:
    struct Account {
        // As the app holds it; keys and refs use it lower-cased.
        QString email;
        GmailReading mail;
    };

    // The most threads one account gives a search.
    static constexpr int kMaxPerAccount = 8;
    // How many scope entries the search text names at most.
    static constexpr int kMaxScopeEntries = 6;

    explicit GmailContextSource(std::vector<Account> accounts) : accounts_(std::move(accounts)) {}

    ContextItem::Source id() const override { return ContextItem::Source::gmail; }
    bool takesPart(const ContextQuery& query) const override;
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;
    // The newest thread exchanged with `address` in any account; none when
    // none is found, on any failure, and for an address that is not a plain
    // one (nothing is asked then).
    QCoro::Task<std::optional<ContextItem>> latestThread(QString address) const;

    // The Gmail search text of a query: its words quoted, the scope's
    // addresses (or name) as from/to pairs, the window, and never drafts or
    // invitation files.
    static QString gmailQuery(const ContextQuery& query);
    // The item of one thread read with headers only; none without messages.
    static std::optional<ContextItem> threadItem(const std::vector<EmailMessage>& messages, const QString& threadId,
                                                 const QString& account);
    // The readable text of one message, and of a thread (its messages with
    // "---" lines between them), dates in `locale` and `zone`.
    static QString messageText(const EmailMessage& message, const QLocale& locale, const QTimeZone& zone);
    static QString threadText(const std::vector<EmailMessage>& messages, const QLocale& locale, const QTimeZone& zone);

    const std::vector<Account>& accounts() const { return accounts_; }

  private:
    std::vector<Account> accounts_;
};

} // namespace brx
