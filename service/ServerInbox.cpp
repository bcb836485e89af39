/*
 * Asks the service how it is reading the user's mailboxes and turns each answer into one status
 * line. `serverInboxes` decodes the reply into a wrapper whose only field is the list and hands
 * that list on, or passes the error through unchanged. `line` works purely from the decoded fields
 * and the time it is given.
 */
#include "service/ServerInbox.h"

#include "foundation/CodecImpl.h"
#include "foundation/RelativeTime.h"
#include "service/TypedAnswer.h"

#include <QStringList>
#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(BrenvixServer::ServerInbox::Agreement, BRX_SERVERINBOX_AGREEMENT_FIELDS)
BRX_RECORD_IMPL(BrenvixServer::ServerInbox, BRX_SERVERINBOX_FIELDS)

namespace inboxwire {

// The answer of the status call.
struct InboxStatus {
#define BRX_INBOXSTATUS_FIELDS(F) F(std::vector<BrenvixServer::ServerInbox>, inboxes)
    BRX_FIELDS(BRX_INBOXSTATUS_FIELDS)
};
BRX_RECORD(InboxStatus)
BRX_RECORD_IMPL(InboxStatus, BRX_INBOXSTATUS_FIELDS)

} // namespace inboxwire

QString BrenvixServer::ServerInbox::line(Timestamp now) const {
    // A problem replaces the whole line, so no read time or agreement shows beside it.
    if (problem)
        return *problem;
    QStringList parts;
    parts << (mode == u"reading" ? QStringLiteral("Reading for your list") : QStringLiteral("Comparing with this computer"));
    // The read time is capped at `now`: if the service's clock runs ahead, a read stamped two
    // minutes in the future is phrased as one made just at `now`.
    if (lastReadAt)
        parts << QStringLiteral("read ") + relativePhrase(std::min(lastReadAt->at, now), now);
    else
        parts << QStringLiteral("first read within five minutes");
    // No agreement adds nothing to the line, whereas one with all counts at zero gets its own
    // sentence instead of "0 of 0". With 8 made by both, 1 only by the service and 3 only here, it
    // reads "agreed on 8 of 12 cards this week".
    if (agreement) {
        const qint64 total = agreement->both + agreement->onlyServer + agreement->onlyMac;
        if (total > 0)
            parts << QStringLiteral("agreed on %1 of %2 cards this week").arg(agreement->both).arg(total);
        else
            parts << QStringLiteral("no cards to compare yet this week");
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

QCoro::Task<BrenvixServer::Result<std::vector<BrenvixServer::ServerInbox>>>
BrenvixServer::serverInboxes(HttpClient& http, QString token) const {
    using Answer = Result<std::vector<ServerInbox>>;
    const QString path = QStringLiteral("api/google/connect");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kGet), std::nullopt, std::move(token));
    Result<inboxwire::InboxStatus> status =
        service::typedAnswer<inboxwire::InboxStatus>(std::move(answer), "inbox status");
    if (!status)
        co_return Answer(std::unexpected(std::move(status.error())));
    co_return Answer(std::move(status->inboxes));
}

} // namespace brx
