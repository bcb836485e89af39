#include "data/ActivityLog.h"
#include "data/CardReports.h"

#include "foundation/UuidText.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "model/ActivityFile.h"
#include "model/LoopProperties.h"

#include <QFileInfo>

#include <algorithm>

namespace brx {

namespace {

QString newEntryId() { return newUuidText(); }

// Where the card lives: its Slack place, the folder name of an agent's
// project, or its mailbox.
std::optional<QString> placeOf(const Loop& card) {
    if (card.slack && !card.slack->place.isEmpty()) return card.slack->place;
    if (card.agent && !card.agent->cwd.isEmpty()) {
        const QString name = QFileInfo(card.agent->cwd).fileName();
        if (!name.isEmpty()) return name;
    }
    if (card.gmail && card.gmail->account && !card.gmail->account->isEmpty()) return card.gmail->account;
    return std::nullopt;
}

// The line of one card in the text of a group entry.
QString groupLine(const Loop& card) {
    if (card.counterpart.isEmpty()) return card.title;
    return card.counterpart + QStringLiteral(": ") + card.title;
}

} // namespace

std::optional<QString> data::activityFileLocation(const AppModel& model) {
    if (!model.env().folder) return std::nullopt;
    return ActivityFile::location(*model.env().folder);
}

void data::loadActivityLog(AppModel& model) {
    const std::optional<QString> location = data::activityFileLocation(model);
    if (!location) return;
    model.list().setActivity(Activity::keepRecent(ActivityFile::load(*location), model.env().clock->now()));
}

QString data::appendActivity(AppModel& model, Activity entry) {
    QString id = entry.id;
    std::vector<Activity> entries = model.list().activity();
    entries.push_back(std::move(entry));
    data::replaceActivity(model, Activity::keepRecent(entries, model.core().exactNow));
    return id;
}

void data::replaceActivity(AppModel& model, std::vector<Activity> entries) {
    model.list().setActivity(std::move(entries));
    if (const std::optional<QString> location = data::activityFileLocation(model))
        ActivityFile::save(model.list().activity(), *location);
}

void data::forgetSlackHistory(AppModel& model) {
    std::vector<Activity> entries = model.list().activity();
    if (std::erase_if(entries, [](const Activity& a) { return a.source == LoopSource::slack; }) > 0)
        replaceActivity(model, std::move(entries));
}

std::optional<QString> data::recordActivity(AppModel& model, Activity::Kind kind, const Loop& card,
                                            std::optional<QString> text, const ActivityDetails& details) {
    if (card.isDemo) return std::nullopt;
    Activity entry;
    entry.id = newEntryId();
    entry.at = model.core().exactNow;
    entry.kind = kind;
    entry.source = card.source;
    entry.counterpart = card.counterpart;
    entry.title = card.title;
    entry.text = std::move(text);
    entry.place = placeOf(card);
    entry.until = details.until;
    if (details.gmail)
        entry.gmail = details.gmail;
    else if (card.gmail)
        entry.gmail = *card.gmail;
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
        lines.append(groupLine(*card));
    Activity entry;
    entry.id = newEntryId();
    entry.at = model.core().exactNow;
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
    std::vector<Activity> entries = model.list().activity();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Activity& e) { return e.id == id; });
    if (it == entries.end()) return;
    it->allowedRule = Activity::AllowedRule{rule, folder, std::nullopt};
    data::replaceActivity(model, std::move(entries));
}

} // namespace brx
