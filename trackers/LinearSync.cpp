// The Linear read of the 120-second cycle.

#include "trackers/LinearSync.h"

#include "data/MailAndClosing.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/FixRecords.h"
#include "service/GraphDevice.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/PillHold.h"
#include "model/Problems.h"
#include "model/Toast.h"
#include "model/records/AwaitsLinearDone.h"
#include "service/CrossMacSync.h"
#include "trackers/AwaitedCards.h"
#include "trackers/CloudRuns.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

constexpr int kInboxPages = 4;
// In seconds: the sync cycle comes round far more often than the due lists need reading, so
// readLinearDue skips its two requests until this much time has passed or the day changes.
constexpr double kLinearDueReadEvery = 3600;
constexpr double kLinearDueWindow = 30 * Timestamp::kDaySeconds;
// How long a closed notification card is kept before applyLinearInbox drops it: one closed 47
// hours ago stays, one closed 49 hours ago goes if Linear no longer lists or snoozes it.
constexpr double kLinearKeptAfterClosing = 2 * Timestamp::kDaySeconds;
constexpr qsizetype kLinearCommentLimit = 2000;
// Caps the ids sent in one states request. The cut follows list order, so cards past the fiftieth
// are not asked about while the ones before them still wait.
constexpr size_t kMovedAskedAtMost = 50;

// Neither prefix begins the other, since they differ right after "linear", so a startsWith test
// tells the two kinds of card apart. The ids are stored with the cards; changing a prefix would
// orphan the cards already on the list.
const QString kNotificationPrefix = QStringLiteral("linear:");
const QString kWaitPrefix = QStringLiteral("linear-wait:");
// This text and the next are also markers: takeLinearNotification compares a closed card's
// resolution with them to decide whether it may reopen. Cards closed under an older wording would
// stay closed if the text changed.
const QString kReadInLinear = QStringLiteral("Read in Linear");
const QString kDoneInLinear = QStringLiteral("Done in Linear");

ErrorSource linearSource() { return ErrorSource{ErrorSource::Kind::linear, {}}; }

std::optional<QString> storedLinearKey(const AppModel& model) {
    return secret(model, QString(Keychain::linearApiKey));
}

// The key the run started with is still the stored one.
bool sameLinearKey(const ModelPointer& model, const QString& key) {
    // The pointer is tested before it is read through, because the model may have gone while a
    // request was running. The coroutines here call this after each co_await, before they touch
    // the model again.
    return model && storedLinearKey(*model) == key;
}

bool isNotificationCard(const Loop& card) {
    // The source alone is not enough, because wait cards carry it too; the prefix keeps them out
    // of the inbox's closing and pruning.
    return card.source == Loop::Source::linear && !card.isDemo && card.id.startsWith(kNotificationPrefix);
}

void closeLinearCard(AppModel& model, const QString& id, const QString& text) {
    google::closeOnItsOwn(model, id, text, kDistantPast, std::nullopt);
}

Loop notificationCard(const LinearItem& item, Timestamp now) {
    Loop card;
    card.id = kNotificationPrefix + item.id;
    card.source = Loop::Source::linear;
    card.kind = Loop::Kind::review;
    card.status = Loop::Status::open;
    card.title = item.title;
    if (item.comment) {
        // Cut at characters as a person sees them, never inside one.
        card.message = cutText(*item.comment, kLinearCommentLimit);
    }
    card.counterpart = item.actor;
    if (item.actorEmail)
        card.counterpartEmail = item.actorEmail->toLower();
    switch (item.kind) {
    case LinearItem::Kind::mention: card.why = QStringLiteral("Mentioned you · "); break;
    case LinearItem::Kind::commentMention: card.why = QStringLiteral("Mentioned you in a comment · "); break;
    case LinearItem::Kind::assigned: card.why = QStringLiteral("Assigned to you · "); break;
    }
    // The identifier has to stay the last part: linearDueLabel cuts it back out of this text, so
    // "Assigned to you · ABC-12" is looked up as "ABC-12".
    card.why += item.identifier;
    // Age lifts the rank for three days and then stops. An assignment runs from 1.2 to 2.1 and a
    // mention from 1.5 to 2.4; a mention one day old gets 1.8. The lower bound keeps a creation
    // time ahead of this computer's clock from pulling the rank down.
    const double days = std::clamp((now - item.createdAt) / Timestamp::kDaySeconds, 0.0, 3.0);
    card.rank = (item.kind == LinearItem::Kind::assigned ? 1.2 : 1.5) + 0.3 * days;
    card.receivedAt = item.createdAt;
    card.link = item.url;
    card.isDemo = false;
    return card;
}

Loop waitCard(const LinearClient::DelegatedIssue& issue, Timestamp due) {
    Loop card;
    card.id = kWaitPrefix + issue.id;
    card.source = Loop::Source::linear;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = issue.identifier + QLatin1Char(' ') + issue.title;
    card.counterpart = issue.assignee;
    if (issue.assigneeEmail)
        card.counterpartEmail = issue.assigneeEmail->toLower();
    card.why = QStringLiteral("Assigned · ") + issue.identifier;
    // Below the lowest notification rank of 1.2.
    card.rank = 1.0;
    // The due date stands in for the time of receipt; applyLinearWaits compares it with a later
    // read to see whether the issue was given a new date.
    card.receivedAt = due;
    card.link = issue.url;
    card.isDemo = false;
    return card;
}

// Reads the due list and the overdue issues given to others, at most once
// an hour and again on a new day; the time is stamped before asking.
QCoro::Task<std::expected<void, RequestError>> readLinearDue(ModelPointer model, QString key) {
    // This reference is used before the first co_await and not after it; later steps fetch the
    // state again through the checked pointer.
    AgentsState& agents = agentsState(*model);
    const Timestamp now = coreState(*model).exactNow;
    // Both conditions must hold to skip. After a read at 23:50, a cycle at 00:10 reads again
    // although twenty minutes have passed, because what counts as due has changed with the day.
    if (agents.linearDueReadAt && now - *agents.linearDueReadAt < kLinearDueReadEvery &&
        trackers::linearDay(now) == trackers::linearDay(*agents.linearDueReadAt))
        co_return {};
    // Stamping first means that a failed request also waits out the hour, and that a run starting
    // while this one is waiting does not ask a second time.
    agents.linearDueReadAt = now;
    const LinearClient client = trackers::linearClient(*model, key);
    auto due = co_await client.dueIssues(trackers::linearDay(now), trackers::linearDay(now - kLinearDueWindow));
    if (!sameLinearKey(model, key))
        co_return {};
    if (!due)
        co_return std::unexpected(due.error());
    // Stored before the second request, so a failure there still leaves the new due list in place.
    agentsState(*model).setLinearDue(std::move(*due));

    // The time is taken again because the first request may have run past midnight.
    const Timestamp later = coreState(*model).exactNow;
    auto delegated =
        co_await client.delegatedIssues(trackers::linearDay(later), trackers::linearDay(later - kLinearDueWindow));
    if (!sameLinearKey(model, key))
        co_return {};
    if (!delegated)
        co_return std::unexpected(delegated.error());
    trackers::applyLinearWaits(*model, *delegated);
    co_return {};
}

} // namespace

LinearClient trackers::linearClient(const AppModel& model, QString key) {
    return LinearClient(envOf(model).http ? *envOf(model).http : HttpClient::shared(),
                        envOf(model).endpoints.linear, std::move(key));
}

QString trackers::linearDay(Timestamp at) {
    const QDate day =
        QDateTime::fromMSecsSinceEpoch(qint64(std::floor(at.unixSeconds() * 1000)), QTimeZone::systemTimeZone())
            .date();
    // Zero padding makes text order the same as date order, which linearDueLabel relies on:
    // "2025-09-30" sorts before "2025-10-01", while an unpadded "2025-9-30" would sort after it.
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::optional<Timestamp> trackers::parseLinearDay(const QString& day) {
    if (!LinearClient::isDayText(day))
        return std::nullopt;
    const QDate date(day.left(4).toInt(), day.mid(5, 2).toInt(), day.mid(8, 2).toInt());
    // The right form does not make a real date: QDate turns a day such as 2025-02-30 into an
    // invalid one.
    if (!date.isValid())
        return std::nullopt;
    // Qt's start of day is the first moment that exists on it, past a gap
    // at midnight.
    const QDateTime start = date.startOfDay(QTimeZone::systemTimeZone());
    if (!start.isValid())
        return std::nullopt;
    return Timestamp::fromUnixSeconds(double(start.toMSecsSinceEpoch()) / 1000.0);
}

namespace {

// The ids on the list that begin with `prefix`, from one pass over it: a
// read looks each of its cards up in the set, not along the whole list.
QSet<QString> idsOnList(const AppModel& model, const QString& prefix) {
    QSet<QString> ids;
    for (const Loop& card : coreState(model).loops())
        if (card.id.startsWith(prefix))
            ids.insert(card.id);
    return ids;
}

// Adds a card whose id the list does not hold, as taking it in would.
void addNewCard(AppModel& model, Loop card, QSet<QString>& onList) {
    // The id is recorded before the card is moved from. A second entry with the same id in one
    // read then counts as already listed and is not added twice.
    onList.insert(card.id);
    addLoop(model, std::move(card));
    scheduleSave(model);
}

} // namespace

void trackers::takeLinearNotification(AppModel& model, const LinearItem& item) {
    const QString id = kNotificationPrefix + item.id;
    if (const Loop* stored = findLoop(model, id)) {
        // Only a card closed with one of the two resolutions of the inbox read comes back when
        // Linear lists its notification again. A card closed any other way stays closed, and an
        // open one is left as it is.
        if (stored->status == Loop::Status::done && stored->resolution &&
            (*stored->resolution == kReadInLinear || *stored->resolution == kDoneInLinear))
            list::reopenLoop(model, id);
        return;
    }
    takeIncomingLoop(model, notificationCard(item, coreState(model).exactNow));
}

void trackers::applyLinearInbox(AppModel& model, const LinearClient::Inbox& inbox) {
    // The pill is worked out once, after the whole inbox.
    PillHold pill(model);
    QSet<QString> onList = idsOnList(model, kNotificationPrefix);
    for (const LinearItem& item : inbox.items) {
        if (onList.contains(kNotificationPrefix + item.id))
            takeLinearNotification(model, item);
        else
            addNewCard(model, notificationCard(item, coreState(model).exactNow), onList);
    }
    std::set<QString> live;
    for (const LinearItem& item : inbox.items)
        live.insert(kNotificationPrefix + item.id);
    // Ids that must survive the pruning below. If a closed card went while its notification was
    // still listed or snoozed, a later read would find no card for it and put up a new open one.
    std::set<QString> kept = live;
    for (const auto& [id, until] : inbox.snoozedUntil)
        kept.insert(kNotificationPrefix + id);

    // The list may change under each close: the cards are gathered first and
    // each is found again by id.
    std::vector<std::pair<QString, std::optional<Timestamp>>> unlisted;
    for (const Loop& card : coreState(model).loops())
        if (isNotificationCard(card) && card.status == Loop::Status::open && !live.contains(card.id))
            unlisted.emplace_back(card.id, card.snoozedUntil);
    for (const auto& [id, snoozedUntil] : unlisted) {
        const QString n = id.mid(kNotificationPrefix.size());
        // The order of the cases matters: a snoozed notification is absent from the items too, so
        // without this first test a complete read would close its card as read.
        if (const auto snooze = inbox.snoozedUntil.find(n); snooze != inbox.snoozedUntil.end()) {
            // Written only when the time differs, so an unchanged snooze does not alter the card
            // on each cycle.
            if (snoozedUntil != snooze->second)
                changeLoop(model, id, [until = snooze->second](Loop& l) {
                    l.snoozedUntil = until;
                    l.setAsideForThem.reset();
                });
        } else if (inbox.doneIDs.contains(n)) {
            closeLinearCard(model, id, kDoneInLinear);
        } else if (inbox.readIDs.contains(n) || inbox.isComplete) {
            // Being absent proves something only when the whole inbox was read. After a partial
            // read, a card found in none of the sets stays open, since its notification may lie
            // beyond the pages fetched.
            closeLinearCard(model, id, kReadInLinear);
        }
    }
    // Pruning needs the full set of kept ids, which a partial read cannot give.
    if (!inbox.isComplete)
        return;
    const double cutoff = coreState(model).exactNow.seconds - kLinearKeptAfterClosing;
    const auto expired = [&](const Loop& card) {
        // A closed card without a closing time counts as closed in the distant past and is dropped
        // at once.
        return isNotificationCard(card) && card.status == Loop::Status::done && !kept.contains(card.id) &&
               card.closedAt.value_or(kDistantPast).seconds < cutoff;
    };
    if (std::ranges::any_of(coreState(model).loops(), expired))
        coreState(model).mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, expired); });
    refreshPill(model);
}

void trackers::applyLinearWaits(AppModel& model, const std::vector<LinearClient::DelegatedIssue>& issues) {
    PillHold pill(model);
    std::set<QString> ids;
    for (const LinearClient::DelegatedIssue& issue : issues)
        ids.insert(kWaitPrefix + issue.id);
    QSet<QString> onList = idsOnList(model, kWaitPrefix);
    for (const LinearClient::DelegatedIssue& issue : issues) {
        // An unreadable due date falls back to the present moment, so the issue still gets a card.
        const Timestamp due = parseLinearDay(issue.dueDate).value_or(coreState(model).exactNow);
        if (!onList.contains(kWaitPrefix + issue.id)) {
            addNewCard(model, waitCard(issue, due), onList);
            continue;
        }
        if (const Loop* stored = findLoop(model, kWaitPrefix + issue.id)) {
            // A closed wait returns only when its due date has moved: closed while due on 3 March,
            // it comes back if the issue is now due on 10 March. Open cards are left alone, and
            // "Stopped waiting" keeps the card closed whatever the date.
            if (stored->status != Loop::Status::done || stored->receivedAt == due ||
                stored->resolution == std::optional<QString>(QStringLiteral("Stopped waiting")))
                continue;
        }
        takeIncomingLoop(model, waitCard(issue, due));
    }
    // The ids cover the issues the loop skipped as well, so a wait it left untouched is not
    // mistaken for one that Linear no longer returns.
    triage::closeAndPruneMissing(
        model, [](const Loop& card) { return card.id.startsWith(kWaitPrefix); }, ids,
        QStringLiteral("Done in Linear, or not due yet"));
}

// Returns copies, which checkMovedIssues can hold across its request while the list changes.
std::vector<Loop> trackers::movedIssueCards(const AppModel& model) {
    std::vector<Loop> cards;
    const Timestamp now = coreState(model).exactNow;
    // awaitsLinearDone comes first because the promise is read right after it. An unset forMe
    // passes; an explicit true drops the card, as does an empty counterpart.
    for (const Loop& card : coreState(model).loops())
        if (awaitsLinearDone(now, card) && card.promise->forMe != std::optional<bool>(true) &&
            !card.counterpart.isEmpty())
            cards.push_back(card);
    return cards;
}

QCoro::Task<std::expected<void, RequestError>> trackers::checkMovedIssues(AppModel& model, QString key) {
    std::vector<Loop> cards = movedIssueCards(model);
    if (cards.size() > kMovedAskedAtMost)
        cards.resize(kMovedAskedAtMost);
    if (cards.empty())
        co_return {};
    std::vector<QString> ids;
    for (const Loop& card : cards)
        ids.push_back(card.promise->linearIssue->id);
    // Made before the wait; from there on the model is reached through this pointer and not
    // through the reference.
    ModelPointer self(&model);
    auto states = co_await linearClient(model, key).states(std::move(ids));
    if (!sameLinearKey(self, key))
        co_return {};
    if (!states)
        co_return std::unexpected(states.error());
    for (const Loop& card : cards) {
        const LinearIssueRef& issue = *card.promise->linearIssue;
        // An issue missing from the answer, or in any state other than "completed", leaves its
        // card closed.
        const auto state = states->find(issue.id);
        if (state == states->end() || state->second != u"completed")
            continue;
        // The copy dates from before the request. Meanwhile the card may have been removed,
        // reopened or tied to another issue, and in those cases the answer no longer applies to
        // it.
        const Loop* current = findLoop(*self, card.id);
        if (!current || current->status != Loop::Status::done || !current->promise ||
            current->promise->linearIssue != std::optional<LinearIssueRef>(issue))
            continue;
        list::reopenFromLinear(*self, card.id);
    }
    co_return {};
}

// Steps run in the order inbox, moved cards, delegated fixes, due issues. A recorded failure ends
// the run, so the later steps wait for another cycle, while what the earlier ones applied stays.
QCoro::Task<void> trackers::syncLinear(AppModel& model) {
    // The sample list reads nothing from Linear and leaves what was kept
    // from Linear as it is.
    if (coreState(model).prefs().demoMode) co_return;
    const std::optional<QString> key = storedLinearKey(model);
    if (!key) {
        // A keychain that could not be read says nothing about the key: it
        // may well be there, and nothing goes for want of it.
        if (secretUnavailable(model, QString(Keychain::linearApiKey))) co_return;
        agentsState(model).setLinearDue({});
        // Clearing the stamp lets a newly entered key read the due issues at once instead of
        // waiting out the hour.
        agentsState(model).linearDueReadAt.reset();
        // Another computer may read Linear for the shared list.
        if (!service::sharesListWithService(model))
            list::removeCardsOfSource(model, Loop::Source::linear);
        co_return;
    }
    if (!service::mayReadSource(model, QStringLiteral("linear")))
        co_return;

    ModelPointer self(&model);
    // Reads through the pointer without testing it, so it may be called only after sameLinearKey
    // has returned true.
    const auto recordFailure = [&](const RequestError& error) {
        recordProblem(*self, describe(error), linearSource());
    };
    auto inbox = co_await linearClient(model, *key).inbox(coreState(model).exactNow, kInboxPages);
    if (!sameLinearKey(self, *key))
        co_return;
    // A failed read must not reach applyLinearInbox, where missing notifications can close cards.
    if (!inbox) {
        recordFailure(inbox.error());
        co_return;
    }
    applyLinearInbox(*self, *inbox);

    auto moved = co_await checkMovedIssues(*self, *key);
    if (!sameLinearKey(self, *key))
        co_return;
    if (!moved) {
        recordFailure(moved.error());
        co_return;
    }
    // The fixes handed to a Linear agent are watched before the due read,
    // so a failing due read does not hold them up.
    co_await followLinearDelegations(*self, linearClient(*self, *key));
    if (!sameLinearKey(self, *key))
        co_return;
    auto due = co_await readLinearDue(self, *key);
    if (!sameLinearKey(self, *key))
        co_return;
    if (!due) {
        recordFailure(due.error());
        co_return;
    }
    // Reached when no step reported an error; a replaced key or a refused lease leaves earlier and
    // records nothing.
    recordHealth(*self, linearSource(), kDistantFuture);
}

std::optional<QString> trackers::linearDueLabel(const AppModel& model, const Loop& loop) {
    // A split yields at least one part, so last() is valid even for an empty text; without a
    // separator the whole text is looked up.
    const QString identifier = loop.why.split(QStringLiteral(" \u00B7 ")).last();
    const std::vector<LinearDueIssue>& due = agentsState(model).linearDue();
    const auto issue =
        std::ranges::find_if(due, [&](const LinearDueIssue& i) { return i.identifier == identifier; });
    if (issue == due.end())
        return std::nullopt;
    // Compared with the present day, not the day of the read, so an issue turns "Overdue" at
    // midnight without a new request.
    return issue->dueDate < linearDay(coreState(model).exactNow) ? QStringLiteral("Overdue")
                                                                 : QStringLiteral("Due today");
}

void trackers::disconnectLinear(AppModel& model, bool tellVault) {
    recordHealth(model, linearSource(), kDistantFuture);
    // A run still waiting for an answer finds that the key no longer matches and stops before
    // applying it.
    saveSecret(model, QString(), QString(Keychain::linearApiKey));
    service::forgetAccount(model, QStringLiteral("linear"));
    if (tellVault) noteConnectionRemoved(model, QStringLiteral("linear"), QStringLiteral("linear"));
}

} // namespace brx
