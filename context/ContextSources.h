#pragma once

// The live sources of a context search (the calendar, the list's cards,
// recorded meetings, Gmail, Google Drive, Slack, the meeting-notes service,
// the user's added connectors): the one interface they all have, one window
// of an item's full text as reading gives it, and the problems a source
// reports. A source is an immutable value built for one search.

#include "context/ContextQuery.h"
#include "context/ContextRecords.h"
#include "context/ContextRefs.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

namespace brx {

// One window of an item's full text: `offset` and `total` count
// user-perceived characters.
struct ContextBody {
#define BRX_CONTEXTBODY_FIELDS(F)                                                                            \
    F(ContextItem::Source, source)                                                                           \
    F(QString, title)                                                                                        \
    F(std::optional<Timestamp>, at)                                                                          \
    F(QString, text)                                                                                         \
    F(qint64, offset)                                                                                        \
    F(qint64, total)
    BRX_FIELDS(BRX_CONTEXTBODY_FIELDS)
};
BRX_RECORD(ContextBody)

// What a source that cannot answer says, in the words users and agents see.
struct ContextSourceProblem {
    enum class Case { needsReconnecting, failed, notFound, notConnected };
    Case kind = Case::failed;
    QString message;

    static ContextSourceProblem needsReconnecting(QString message) {
        return {Case::needsReconnecting, std::move(message)};
    }
    static ContextSourceProblem failed(QString message) { return {Case::failed, std::move(message)}; }
    static ContextSourceProblem notFound() { return {Case::notFound, {}}; }
    static ContextSourceProblem notConnected() { return {Case::notConnected, {}}; }

    // The message itself, "It isn't there any more." or "Not connected.".
    QString description() const;
    friend bool operator==(const ContextSourceProblem&, const ContextSourceProblem&) = default;
};

// A source fails with one of its problems or with its client's own error.
using ContextSourceError = std::variant<ContextSourceProblem, RequestError>;
QString describeSourceError(const ContextSourceError& error);

class ContextSource {
  public:
    template <class T> using Result = QCoro::Task<std::expected<T, ContextSourceError>>;

    virtual ~ContextSource();

    // Which source this is.
    virtual ContextItem::Source id() const = 0;
    // The source's own time limit within a search, in seconds; none: the
    // search's deadline applies.
    virtual std::optional<double> timeLimit() const { return std::nullopt; }
    // Whether the source answers the query at all: by default when the
    // query names no sources or names this one.
    virtual bool takesPart(const ContextQuery& query) const;
    // The source's items for the query. `cancel` aborts what it still waits
    // for; a cancelled search's answer is dropped by its caller.
    virtual Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const = 0;
    // One window of one item's full text: at most `limit` characters from
    // `offset`.
    virtual Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const = 0;
    // Whether a found item is a stored record of the source (true) or an
    // answer made for the query (false): only records go into the index.
    virtual bool isRecord(const ContextItem&) const { return true; }
};

using ContextSourceList = std::vector<std::shared_ptr<const ContextSource>>;

// How a source is named to users and agents ("Gmail", "Brenvix list", …).
QString displayName(ContextItem::Source source);

namespace context {

// The characters a read gives at most.
inline constexpr qint64 kReadLimit = 12000;

// The window of `full` a read gives: `total` is its length in user-perceived
// characters, the start `offset` kept within 0 to `total`, and at most
// `limit` characters from there (none when `limit` is 0 or below).
ContextBody bodyWindow(ContextItem::Source source, QString title, std::optional<Timestamp> at, QStringView full,
                       qint64 limit, qint64 offset);

// The text cut to `limit` user-perceived characters, trimmed and followed by
// "…" when it was longer.
QString cutWithEllipsis(const QString& text, qsizetype limit);

// What a source over several accounts answers: the items of every account
// that answered, in the order given; the first failure only when none
// answered.
using AccountItems = std::expected<std::vector<ContextItem>, RequestError>;
std::expected<std::vector<ContextItem>, ContextSourceError> itemsOfAccounts(const std::vector<AccountItems>& answers);

} // namespace context
} // namespace brx
