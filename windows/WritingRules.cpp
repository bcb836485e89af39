/*
 * Feeds the settings section on writing with its switches, meeting hours, days and rules, and
 * carries the user's edits back to the model. Nothing is cached here: each getter works from the
 * preferences in the core state or the writing memory in the list state at the moment it is read.
 * Preference edits go through mutatePrefs and rule removals through the ai functions. Rule rows
 * are rebuilt on each read, so a row is known across reads by its key and not by its position.
 * Before a model is set, edits store nothing.
 */
#include "windows/WritingRules.h"

#include "ai/WritingMemoryActions.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/WritingMemory.h"
#include "state/Preferences.h"
#include "triage/OpenTimes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// Weekdays count from 1 for Sunday, so 2 to 6 are Monday to Friday.
const std::set<int> kMondayToFriday{2, 3, 4, 5, 6};

} // namespace

// The kind in front keeps equal texts from different sources apart: "Be brief" learned from both
// channels gives "email|Be brief" and "slack|Be brief".
QString WritingRuleRow::key() const {
    const char* kind = !channel ? "yours" : *channel == WritingChannel::email ? "email" : "slack";
    return QString::fromLatin1(kind) + QLatin1Char('|') + rule;
}

QString WritingRuleRow::label() const {
    if (!channel)
        return QStringLiteral("Yours");
    return *channel == WritingChannel::email ? QStringLiteral("Email") : QStringLiteral("Slack");
}

QString WritingRuleRow::removeHelp(bool simpleLook) const {
    if (!channel)
        return QStringLiteral("Drafts stop following this rule");
    const bool email = *channel == WritingChannel::email;
    return QStringLiteral("Drop this rule from %1 drafts for good")
        .arg(email ? (simpleLook ? QStringLiteral("Email") : QStringLiteral("email")) : QStringLiteral("Slack"));
}

std::vector<WritingRuleRow> writingRuleRows(const WritingMemory& memory) {
    std::vector<WritingRuleRow> rows;
    // The taught list is optional; an absent one adds no rows, just as an empty one would.
    if (memory.taught)
        for (const QString& rule : *memory.taught)
            rows.push_back({rule, std::nullopt});
    for (const QString& rule : memory.emailRules)
        rows.push_back({rule, WritingChannel::email});
    for (const QString& rule : memory.slackRules)
        rows.push_back({rule, WritingChannel::slack});
    return rows;
}

// Only an unset start falls back on the window: a stored 0 is midnight and is shown as such.
int meetingFromShown(const Preferences& prefs) {
    return prefs.meetingFrom ? int(*prefs.meetingFrom) : day::meetingWindow(prefs).from;
}

int meetingUntilShown(const Preferences& prefs) {
    return prefs.meetingUntil ? int(*prefs.meetingUntil) : day::meetingWindow(prefs).until;
}

// For example, {2, 3, 4, 5, 6} gives no value, while {1, 7} gives the list 1, 7. An empty set
// would give an empty list, not an unset value; setMeetingDays returns before that can happen.
std::optional<std::vector<qint64>> meetingDaysToStore(const std::set<int>& days) {
    if (days == kMondayToFriday)
        return std::nullopt;
    return std::vector<qint64>(days.begin(), days.end()); // a set is ascending
}

WritingRulesSectionModel::WritingRulesSectionModel(QObject* parent) : SettingsSectionModel(parent) {}

// Both sources are needed: the rules come from the writing memory, the other values from the
// preferences.
void WritingRulesSectionModel::watch(AppModel& model) {
    follow(&coreState(model), &CoreState::prefsChanged);
    follow(&listState(model), &ListState::writingChanged);
}

QString WritingRulesSectionModel::help() const {
    if (simpleLook())
        return QStringLiteral("Brenvix learns rules from what you change in its drafts before sending. Teach one "
                              "yourself in Ask: \u201cnever use exclamation marks\u201d.");
    return QStringLiteral(
        "Free times come from your calendar, between your morning plan and wind-down. The rules are learned from "
        "what you change in Brenvix's drafts before sending, and a rule you remove isn't learned again. Teach one "
        "yourself in Ask: \u201cnever use exclamation marks\u201d.");
}

QString WritingRulesSectionModel::firstName() const {
    return model_ ? coreState(*model_).prefs().firstName : QString();
}

// An unchanged name writes no preferences, but changed is emitted either way, so bound views read
// the name again.
void WritingRulesSectionModel::setFirstName(const QString& name) {
    if (model_ && coreState(*model_).prefs().firstName != name)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.firstName = name; });
    emit changed();
}

QVariantMap WritingRulesSectionModel::signature() const {
    return {
        {QStringLiteral("title"), QStringLiteral("Add your Gmail signature to what Brenvix sends")},
        {QStringLiteral("help"),
         QStringLiteral("Replies, nudges and recaps sent from Brenvix end with the signature "
                        "Gmail has for the address they go from")},
        {QStringLiteral("on"), model_ && coreState(*model_).prefs().addsSignature},
    };
}

QVariantMap WritingRulesSectionModel::openTimes() const {
    return {
        {QStringLiteral("title"), QStringLiteral("Offer your free times when someone asks to meet")},
        {QStringLiteral("help"),
         simpleLook() ? QStringLiteral("Drafts replying to meeting requests suggest free times from your calendar")
                      : QStringLiteral("Drafts replying to meeting requests suggest times from your calendar")},
        {QStringLiteral("on"), meetingHoursShown()},
    };
}

// This is also the "on" value of the open times switch, so the hours show exactly while that
// switch is on.
bool WritingRulesSectionModel::meetingHoursShown() const {
    return model_ && coreState(*model_).prefs().offersOpenTimes;
}

// The four getters from here split minutes after midnight: 570 gives hour 9 and minute 30.
int WritingRulesSectionModel::fromHour() const {
    return model_ ? meetingFromShown(coreState(*model_).prefs()) / 60 : 0;
}
int WritingRulesSectionModel::fromMinute() const {
    return model_ ? meetingFromShown(coreState(*model_).prefs()) % 60 : 0;
}
int WritingRulesSectionModel::untilHour() const {
    return model_ ? meetingUntilShown(coreState(*model_).prefs()) / 60 : 0;
}
int WritingRulesSectionModel::untilMinute() const {
    return model_ ? meetingUntilShown(coreState(*model_).prefs()) % 60 : 0;
}

// Read from the meeting window and not from the stored field, which holds nothing when the choice
// is Monday to Friday.
QVariantList WritingRulesSectionModel::meetingDays() const {
    QVariantList days;
    if (model_)
        for (const int day : day::meetingWindow(coreState(*model_).prefs()).days)
            days.append(day);
    return days;
}

QVariantList WritingRulesSectionModel::rules() const {
    QVariantList rows;
    if (!model_)
        return rows;
    for (const WritingRuleRow& row : writingRuleRows(listState(*model_).writing()))
        rows.append(QVariantMap{
            {QStringLiteral("key"), row.key()},
            {QStringLiteral("rule"), row.rule},
            {QStringLiteral("label"), row.label()},
            {QStringLiteral("removeHelp"), row.removeHelp(simpleLook())},
        });
    return rows;
}

// In the full look a missing model counts as having no rules.
bool WritingRulesSectionModel::noRulesShown() const {
    // The simple look shows nothing in place of rules.
    return !simpleLook() && (!model_ || writingRuleRows(listState(*model_).writing()).empty());
}

// Asks the memory as a whole and not the rule rows, since what can be forgotten also includes the
// draft changes behind the rules.
bool WritingRulesSectionModel::forgetShown() const {
    return model_ && !listState(*model_).writing().isEmpty();
}

void WritingRulesSectionModel::setSignature(bool on) {
    if (model_) coreState(*model_).mutatePrefs([&](Preferences& p) { p.addsSignature = on; });
    emit changed();
}

void WritingRulesSectionModel::setOffersOpenTimes(bool on) {
    if (model_) coreState(*model_).mutatePrefs([&](Preferences& p) { p.offersOpenTimes = on; });
    emit changed();
}

// Hour and minute are joined into minutes after midnight, so 9:30 is stored as 570. The time is
// not compared with the end, as the getters show whatever is stored.
void WritingRulesSectionModel::pickFrom(int hour, int minute) {
    if (model_)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.meetingFrom = qint64(hour) * 60 + minute; });
}

void WritingRulesSectionModel::pickUntil(int hour, int minute) {
    if (model_)
        coreState(*model_).mutatePrefs([&](Preferences& p) { p.meetingUntil = qint64(hour) * 60 + minute; });
}

// The list comes from QML as loose values. Entries that are no number or lie outside 1 to 7 are
// dropped and duplicates collapse in the set: 3, 3, 9 leaves just 3.
void WritingRulesSectionModel::setMeetingDays(const QVariantList& days) {
    if (!model_)
        return;
    std::set<int> chosen;
    for (const QVariant& day : days) {
        bool ok = false;
        const int n = day.toInt(&ok);
        if (ok && n >= 1 && n <= 7)
            chosen.insert(n);
    }
    if (chosen.empty())
        return; // a menu keeps one day; nothing else could mean none
    coreState(*model_).mutatePrefs([&](Preferences& p) { p.meetingDays = meetingDaysToStore(chosen); });
}

void WritingRulesSectionModel::removeRule(const QString& key) {
    if (!model_)
        return;
    const std::vector<WritingRuleRow> rows = writingRuleRows(listState(*model_).writing());
    // The rows are built anew, so a key from an older list may match nothing. Equal texts of one
    // kind share a key; the first match will do, because only text and channel are passed on.
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const WritingRuleRow& r) { return r.key() == key; });
    if (it == rows.end())
        return;
    const WritingRuleRow row = *it;
    // A row without a channel is the user's own rule and goes through a different call than a
    // learned one.
    if (row.channel)
        ai::removeLearnedRule(*model_, row.rule, *row.channel);
    else
        ai::forgetTaughtRule(*model_, row.rule);
}

void WritingRulesSectionModel::forgetAll() {
    if (model_)
        ai::forgetAllWriting(*model_);
}

} // namespace brx::windows
