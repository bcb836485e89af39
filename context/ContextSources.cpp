/*
 * Gives context sources their shared wording and result shaping. Errors and source names become
 * text for display, and a query that names no sources is open to every source that keeps the
 * default test. Full texts are cut by user-perceived characters rather than UTF-16 units, so a
 * window never splits an accented letter or emoji. Answers from several accounts merge into one,
 * where partial success hides the failures.
 */
#include "context/ContextSources.h"

#include "foundation/CodecImpl.h"
#include "foundation/TextCharacters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(ContextBody, BRX_CONTEXTBODY_FIELDS)

QString ContextSourceProblem::description() const {
    switch (kind) {
    case Case::needsReconnecting:
    case Case::failed: return message;
    case Case::notFound: return QStringLiteral("It isn't there any more.");
    case Case::notConnected: return QStringLiteral("Not connected.");
    }
    return message;
}

QString describeSourceError(const ContextSourceError& error) {
    // The variant has just two alternatives, so a null pointer here means the error is a
    // RequestError.
    if (const auto* problem = std::get_if<ContextSourceProblem>(&error)) return problem->description();
    return describe(std::get<RequestError>(error));
}

ContextSource::~ContextSource() = default;

bool ContextSource::takesPart(const ContextQuery& query) const {
    return query.sources.empty() || query.sources.contains(id());
}

QString displayName(ContextItem::Source source) {
    using S = ContextItem::Source;
    switch (source) {
    case S::gmail: return QStringLiteral("Gmail");
    case S::calendar: return QStringLiteral("Calendar");
    case S::slack: return QStringLiteral("Slack");
    case S::meeting: return QStringLiteral("Brenvix meetings");
    case S::granola: return QStringLiteral("Granola");
    case S::card: return QStringLiteral("Brenvix list");
    case S::drive: return QStringLiteral("Google Drive");
    case S::github: return QStringLiteral("GitHub");
    case S::linear: return QStringLiteral("Linear");
    case S::hubspot: return QStringLiteral("HubSpot");
    case S::salesforce: return QStringLiteral("Salesforce");
    case S::connector: return QStringLiteral("Connected apps");
    }
    return {};
}

ContextBody context::bodyWindow(ContextItem::Source source, QString title, std::optional<Timestamp> at,
                                QStringView full, qint64 limit, qint64 offset) {
    // Where each user-perceived character starts, and the text's end.
    std::vector<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, full.data(), full.size());
    // The finder returns -1 past the end, and the size check keeps the end itself out, so empty
    // text counts zero characters.
    for (qsizetype pos = 0; pos >= 0 && pos < full.size(); pos = finder.toNextBoundary())
        starts.push_back(pos);
    const qint64 total = qint64(starts.size());
    // This extra entry makes starts[total] valid, so a window at or up to the end needs no special
    // case.
    starts.push_back(full.size());
    const qint64 start = std::clamp<qint64>(offset, 0, total);
    // Comparing with what remains avoids overflow from adding a huge limit: total 10, offset 8,
    // limit 5 gives 8 to 10.
    const qint64 end = limit <= 0 ? start : start + std::min(limit, total - start);
    ContextBody body;
    body.source = source;
    body.title = std::move(title);
    body.at = at;
    body.text = full.mid(starts[std::size_t(start)], starts[std::size_t(end)] - starts[std::size_t(start)]).toString();
    body.offset = start;
    body.total = total;
    return body;
}

QString context::cutWithEllipsis(const QString& text, qsizetype limit) {
    if (characterCount(text) <= limit) return text;
    // Trimming comes before the ellipsis, so "one two" cut to 4 gives "one…"; the ellipsis isn't
    // counted in the limit.
    return firstCharacters(text, limit).trimmed() + QStringLiteral("\u2026");
}

std::expected<std::vector<ContextItem>, ContextSourceError>
context::itemsOfAccounts(const std::vector<AccountItems>& answers) {
    std::vector<ContextItem> items;
    const RequestError* firstFailure = nullptr;
    bool anyAnswered = false;
    for (const AccountItems& answer : answers) {
        if (!answer) {
            if (!firstFailure) firstFailure = &answer.error();
            continue;
        }
        anyAnswered = true;
        items.insert(items.end(), answer->begin(), answer->end());
    }
    // No accounts at all, or an account that answered with nothing, yields an empty list, not an
    // error.
    if (!anyAnswered && firstFailure) return std::unexpected(ContextSourceError(*firstFailure));
    return items;
}

} // namespace brx
