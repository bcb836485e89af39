/*
 * Fetches the last seven days of messages on which the service and this computer disagreed, and
 * words each one for the settings. The answer is decoded into days, each with one list per side,
 * and `serverDifferences` flattens these into one list in which a flag says whose list a message
 * came from. A judgement is decoded apart from the rest, so a bad one costs only itself.
 * `ServerDifferenceRow::detail` then builds its line from both sides, using `differenceText` for
 * each known judgement.
 */
#include "service/ServerDifference.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "service/TypedAnswer.h"

#include <QStringList>

namespace brx {

namespace shadowwire {

// One message of a day's report; the judgements as they came.
struct ReportEntry {
// The list is expanded twice, by BRX_FIELDS inside the struct and by BRX_RECORD_IMPL after it, so
// a field added here reaches both. The two judgements stay raw JSON because decoding them as
// MailJudged at this point would let one odd value fail the whole report.
#define BRX_REPORTENTRY_FIELDS(F)                                                                            \
    F(QString, threadId)                                                                                     \
    F(QString, messageId)                                                                                    \
    F(std::optional<QString>, server)                                                                        \
    F(std::optional<bool>, macRead)                                                                          \
    F(std::optional<JSONValue>, mac)                                                                         \
    F(std::optional<JSONValue>, serverDecision)
    BRX_FIELDS(BRX_REPORTENTRY_FIELDS)
};
BRX_RECORD(ReportEntry)
BRX_RECORD_IMPL(ReportEntry, BRX_REPORTENTRY_FIELDS)

struct ReportDay {
#define BRX_REPORTDAY_FIELDS(F)                                                                              \
    F(QString, address) F(std::vector<ReportEntry>, onlyServer) F(std::vector<ReportEntry>, onlyMac)
    BRX_FIELDS(BRX_REPORTDAY_FIELDS)
};
BRX_RECORD(ReportDay)
BRX_RECORD_IMPL(ReportDay, BRX_REPORTDAY_FIELDS)

struct Report {
#define BRX_REPORT_FIELDS(F) F(std::vector<ReportDay>, days)
    BRX_FIELDS(BRX_REPORT_FIELDS)
};
BRX_RECORD(Report)
BRX_RECORD_IMPL(Report, BRX_REPORT_FIELDS)

} // namespace shadowwire

namespace {

using shadowwire::Report;
using shadowwire::ReportDay;
using shadowwire::ReportEntry;

// A judgement that does not read as one is left out; the message stays.
std::optional<MailJudged> judgement(const std::optional<JSONValue>& value) {
    // A missing judgement and an unreadable one both end as none, so callers can't tell them
    // apart.
    if (!value)
        return std::nullopt;
    // The value is turned back into JSON text because it was already parsed as part of the report.
    std::expected<MailJudged, DecodeError> judged = decodeJson<MailJudged>(value->toJson());
    return judged ? std::optional<MailJudged>(std::move(*judged)) : std::nullopt;
}

// The entry carries no address, so the caller passes its day's. The braces fill the fields by
// position and must follow the declaration order of ServerDifference.
BrenvixServer::ServerDifference difference(const QString& address, const ReportEntry& entry, bool onlyServer) {
    return {address,          entry.threadId,    entry.messageId,        onlyServer,
            entry.server,     entry.macRead,     judgement(entry.mac), judgement(entry.serverDecision)};
}

QString twoDecimals(double value) { return fixedDecimals(value, 2); }

} // namespace

QCoro::Task<BrenvixServer::Result<std::vector<BrenvixServer::ServerDifference>>>
BrenvixServer::serverDifferences(HttpClient& http, QString token) const {
    using Answer = Result<std::vector<ServerDifference>>;
    const QString path = QStringLiteral("api/shadow/report?days=7");
    Result<JSONValue> answer = co_await call(http, path, QByteArray(kGet), std::nullopt, std::move(token));
    Result<Report> report = service::typedAnswer<Report>(std::move(answer), "differences");
    if (!report)
        co_return Answer(std::unexpected(std::move(report.error())));
    std::vector<ServerDifference> differences;
    // Keeps the order of the answer: day by day, and within a day the service's cards before this
    // computer's. A day with two entries in `onlyServer` and one in `onlyMac` gives flags true,
    // true, false.
    for (const ReportDay& day : report->days) {
        for (const ReportEntry& entry : day.onlyServer)
            differences.push_back(difference(day.address, entry, true));
        for (const ReportEntry& entry : day.onlyMac)
            differences.push_back(difference(day.address, entry, false));
    }
    co_return Answer(std::move(differences));
}

// Collects the parts in a fixed order and joins them at the end. A card scored 0.62 against a bar
// of 0.55, starred and without a rule, reads "0.62 (bar 0.55), starred". The bar appears only
// beside a score; without one it is dropped.
QString differenceText(const MailJudged& judged) {
    QStringList parts;
    if (judged.needsReply) {
        QString score = twoDecimals(*judged.needsReply);
        if (judged.bar)
            score += QStringLiteral(" (bar ") + twoDecimals(*judged.bar) + QLatin1Char(')');
        parts << score;
    }
    if (judged.byRules.value_or(false))
        parts << QStringLiteral("by rules");
    if (judged.starred)
        parts << QStringLiteral("starred");
    using Outcome = MailJudged::Outcome;
    // There is no default, so an Outcome not listed here adds no words of its own.
    switch (judged.outcome) {
    case Outcome::card:
    case Outcome::noReply:
        // For these two outcomes a rule speaks for itself, and without one the score does. The
        // plain word is the last resort, for a judgement with neither: a `noReply` with no rule
        // and no score gives "no reply needed", while with a score of 0.12 it gives just "0.12".
        if (judged.rule)
            parts << *judged.rule;
        else if (!judged.needsReply)
            parts << (judged.outcome == Outcome::card ? QStringLiteral("card") : QStringLiteral("no reply needed"));
        break;
    case Outcome::bulk:
        parts << QStringLiteral("bulk");
        break;
    // Here the outcome word is always said, even after a score, and a rule only follows it in
    // brackets.
    case Outcome::answered:
    case Outcome::filtered:
    case Outcome::muted: {
        QString word = judged.outcome == Outcome::answered   ? QStringLiteral("answered")
                       : judged.outcome == Outcome::filtered ? QStringLiteral("filtered")
                                                             : QStringLiteral("muted");
        if (judged.rule)
            word += QStringLiteral(" (") + *judged.rule + QLatin1Char(')');
        parts << word;
        break;
    }
    case Outcome::elsewhere:
        parts << QStringLiteral("a card under another address");
        break;
    }
    return parts.join(QStringLiteral(", "));
}

// The side is part of the id, so the same message listed once for each side still gets two
// different ids. The mailbox address is not part of it.
QString service::ServerDifferenceRow::id() const {
    return (difference.onlyServer ? QStringLiteral("true|") : QStringLiteral("false|")) + difference.messageId;
}

QString service::ServerDifferenceRow::detail() const {
    const BrenvixServer::ServerDifference& d = difference;
    // Worked out once because both branches below use it; it stays none when this computer's
    // judgement is unknown.
    const std::optional<QString> macText =
        d.mac ? std::optional<QString>(QStringLiteral("computer ") + differenceText(*d.mac)) : std::nullopt;
    QStringList parts;
    if (d.onlyServer) {
        parts << QStringLiteral("Only the server made a card");
        // Without a judgement, `macRead` decides the wording. Only an explicit true says the
        // message was read; false and a missing value both count as not read yet.
        if (macText)
            parts << *macText;
        else
            parts << (d.macRead.value_or(false) ? QStringLiteral("this computer read it and left it off")
                                                : QStringLiteral("this computer hasn't read it yet"));
        if (d.serverDecision)
            parts << QStringLiteral("server ") + differenceText(*d.serverDecision);
    } else {
        parts << QStringLiteral("Only this computer made a card");
        if (macText)
            parts << *macText;
        // Falls back in steps: the full judgement, then the service's own word, then the sentence
        // for an unread message. The word "not read" is caught here so that it ends in the same
        // sentence as no word at all.
        if (d.serverDecision)
            parts << QStringLiteral("server ") + differenceText(*d.serverDecision);
        else if (d.server && *d.server != u"not read")
            parts << QStringLiteral("server ") + *d.server;
        else
            parts << QStringLiteral("the server hasn't read it yet");
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace brx
