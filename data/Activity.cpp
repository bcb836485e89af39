#include "data/ActivityLog.h"
#include "data/CardReports.h"

#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include "model/ActivityFile.h"
#include "model/LoopProperties.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

QString newEntryId() { return newUuidText(); }

// The card as the entry names it: its Gmail reference with the address of
// the Google account it belongs to filled in, when that account is found.
std::optional<GmailRef> entryGmail(const AppModel& model, const Loop& card) {
    if (!card.gmail) return std::nullopt;
    GmailRef ref = *card.gmail;
    if (const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
        account && account->email)
        ref.account = *account->email;
    return ref;
}

// Where the card lives: its Slack place, the folder name of an agent's
// project, for what was sent the alias it went out from, or its mailbox.
std::optional<QString> placeOf(const AppModel& model, const Loop& card, Activity::Kind kind,
                               const std::optional<GmailRef>& gmail) {
    if (card.slack && !card.slack->place.isEmpty()) return card.slack->place;
    if (card.agent && !card.agent->cwd.isEmpty()) {
        const QString name = QFileInfo(card.agent->cwd).fileName();
        if (!name.isEmpty()) return name;
    }
    if ((kind == Activity::Kind::replied || kind == Activity::Kind::nudged) && card.gmail && card.gmail->writeAs) {
        const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), card);
        if (account && std::ranges::find(account->aliases, lowercased(*card.gmail->writeAs)) != account->aliases.end())
            return *card.gmail->writeAs;
    }
    if (gmail && gmail->account && !gmail->account->isEmpty()) return gmail->account;
    return std::nullopt;
}

} // namespace

std::optional<QString> data::activityFileLocation(const AppModel& model) {
    if (!envOf(model).folder) return std::nullopt;
    return ActivityFile::location(*envOf(model).folder);
}

void data::loadActivityLog(AppModel& model) {
    const std::optional<QString> location = data::activityFileLocation(model);
    if (!location) return;
    listState(model).setActivity(
        Activity::keepRecent(ActivityFile::load(*location), envOf(model).clock->now()));
}

QString data::appendActivity(AppModel& model, Activity entry) {
    QString id = entry.id;
    std::vector<Activity> entries = listState(model).activity();
    entries.push_back(std::move(entry));
    data::replaceActivity(model, Activity::keepRecent(std::move(entries), coreState(model).exactNow));
    return id;
}

void data::replaceActivity(AppModel& model, std::vector<Activity> entries) {
    // The file is written on the store's worker; the log here is already the
    // new one.
    const std::optional<QString> location = data::activityFileLocation(model);
    if (location) ActivityFile::saveLater(entries, *location);
    listState(model).setActivity(std::move(entries));
}

void data::forgetAccountHistory(AppModel& model, const QString& account, bool slack) {
    // A closed card the history says nothing of (one closed on another
    // computer) gets its entry now, as the next start would give it one:
    // made then, it would carry a copy of an item of the account forgotten.
    backfillClosedCardHistory(model);
    std::vector<Activity> entries = listState(model).activity();
    bool changed = false;
    // The entries stay, what the user did is theirs; the copies of the
    // account's items go, and each entry of one of its items is marked so
    // that the start's linking of entries to closed cards still in the list
    // never gives it one again.
    const auto forget = [&](Activity& entry) {
        if (!entry.card && (entry.count || entry.cardForgotten.value_or(false))) return;
        entry.card.reset();
        entry.cardForgotten = true;
        changed = true;
    };
    if (slack) {
        for (Activity& entry : entries)
            if (entry.source == LoopSource::slack) forget(entry);
        if (changed) replaceActivity(model, std::move(entries));
        return;
    }
    const QString address = lowercased(account);
    // Mail that names no account is the first account's, as its card is;
    // with no account listed, the account going takes it.
    const auto ofAccount = [&](const GmailRef& ref) {
        if (ref.account) return lowercased(*ref.account) == address;
        const GoogleAccount* first = googleAccountOf(sourcesState(model).googleAccounts(), ref);
        return !first || (first->email && lowercased(*first->email) == address);
    };
    for (Activity& entry : entries)
        if (entry.gmail && ofAccount(*entry.gmail)) forget(entry);
    if (changed) replaceActivity(model, std::move(entries));
}

std::optional<QString> data::recordActivity(AppModel& model, Activity::Kind kind, const Loop& card,
                                            std::optional<QString> text, const ActivityDetails& details) {
    if (card.isDemo) return std::nullopt;
    Activity entry;
    entry.id = newEntryId();
    entry.at = coreState(model).exactNow;
    entry.kind = kind;
    entry.source = card.source;
    entry.counterpart = card.counterpart;
    entry.title = card.title;
    entry.text = std::move(text);
    entry.gmail = details.gmail ? details.gmail : entryGmail(model, card);
    entry.place = placeOf(model, card, kind, entryGmail(model, card));
    entry.until = details.until;
    if (details.slack)
        entry.slack = details.slack;
    else if (card.slack)
        entry.slack = *card.slack;
    if (!isCodingAgent(card.source)) entry.card = Activity::keptCard(card);
    if (details.judged) entry.judged = true;
    data::reportCardActivity(model, kind, card, details);
    return data::appendActivity(model, std::move(entry));
}

std::optional<QString> data::recordGroupActivity(AppModel& model, Activity::Kind kind,
                                                 const std::vector<Loop>& cards, const QString& title,
                                                 std::optional<Timestamp> until,
                                                 std::optional<qint64> reason) {
    std::vector<const Loop*> real;
    for (const Loop& card : cards)
        if (!card.isDemo) real.push_back(&card);
    if (real.empty()) return std::nullopt;
    if (real.size() == 1) {
        ActivityDetails details;
        details.until = until;
        details.reason = reason;
        return data::recordActivity(model, kind, *real.front(), std::nullopt, details);
    }
    const bool allFollowUps =
        std::all_of(real.begin(), real.end(), [](const Loop* card) { return card->kind == LoopKind::followUp; });
    QStringList lines;
    for (const Loop* card : real)
        lines.append(Activity::groupLine(*card));
    Activity entry;
    entry.id = newEntryId();
    entry.at = coreState(model).exactNow;
    entry.kind = kind;
    entry.source = real.front()->source;
    entry.counterpart =
        QString::number(real.size()) + (allFollowUps ? QStringLiteral(" follow-ups") : QStringLiteral(" things"));
    entry.title = title;
    entry.text = lines.join(QLatin1Char('\n'));
    entry.count = qint64(real.size());
    entry.until = until;
    data::reportGroupActivity(model, kind, real, reason);
    return data::appendActivity(model, std::move(entry));
}

void data::attachAllowedRule(AppModel& model, const QString& id, const QString& rule, const QString& folder) {
    std::vector<Activity> entries = listState(model).activity();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Activity& e) { return e.id == id; });
    if (it == entries.end()) return;
    it->allowedRule = Activity::AllowedRule{rule, folder, std::nullopt};
    data::replaceActivity(model, std::move(entries));
}

} // namespace brx
