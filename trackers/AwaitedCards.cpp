/*
 * Builds the wording, ids and links of cards that wait on an answer from elsewhere, and tidies the
 * card list once a read is complete. The tidying first closes open cards the read did not find,
 * then erases old done ones. It takes an absent id as proof that the wait is over, so a `current`
 * set from a partial read would close cards that are still awaited.
 */
#include "trackers/AwaitedCards.h"

#include "data/MailAndClosing.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"

#include <QUrl>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A closed card leaves the list this long after it closed.
constexpr double kKeptAfterClosing = 2 * Timestamp::kDaySeconds;

} // namespace

// Four names pass all three checks, and the last one adds 4 - 2 = " and 2 more".
QString triage::awaitedNames(const TextList& names) {
    if (names.empty())
        return {};
    QString words = names[0];
    if (names.size() >= 2)
        words += QStringLiteral(" and ") + names[1];
    if (names.size() >= 3)
        words += QStringLiteral(" and ") + QString::number(qsizetype(names.size()) - 2) + QStringLiteral(" more");
    return words;
}

QString triage::pullRequestCardID(const char* prefix, qint64 id) {
    return QLatin1String(prefix) + QString::number(id);
}

std::optional<Url> triage::httpsPage(const std::optional<Url>& link) {
    if (!link)
        return std::nullopt;
    const QUrl url(link->text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return std::nullopt;
    return link;
}

void triage::closeAndPruneMissing(AppModel& model, const std::function<bool(const Loop&)>& ours,
                                  const std::set<QString>& current, const QString& resolution) {
    // The list may change under each close, so the ids are gathered first.
    // With no evidence newer than the distant past, a card the user brought
    // back stays open.
    std::vector<QString> gone;
    for (const Loop& card : coreState(model).loops())
        if (ours(card) && card.status == Loop::Status::open && !current.contains(card.id))
            gone.push_back(card.id);
    for (const QString& id : gone)
        google::closeOnItsOwn(model, id, resolution, google::kDistantPast, std::nullopt);

    const double cutoff = coreState(model).exactNow.seconds - kKeptAfterClosing;
    // A done card without a closing time counts as closed in the distant past, so it goes at once
    // unless the read still found it.
    const auto expired = [&](const Loop& card) {
        return ours(card) && card.status == Loop::Status::done && !current.contains(card.id) &&
               card.closedAt.value_or(google::kDistantPast).seconds < cutoff;
    };
    // The list is only opened for change when at least one card has expired.
    if (std::ranges::any_of(coreState(model).loops(), expired))
        coreState(model).mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, expired); });
    refreshPill(model);
}

} // namespace brx
