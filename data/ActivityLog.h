#pragma once

#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// ---- The activity log (data/Activity.cpp). `activity` holds the
// entries of the last 90 days in the order they were added, however many;
// every change is handed at once to the history store, whose worker writes
// activity.json in the app folder (none without one).

// Where the log is kept: activity.json beside the state file; none when the
// model keeps everything in memory.
std::optional<QString> activityFileLocation(const AppModel& model);
// Reads the log from its file, keeping the entries of the last 90 days, and
// sets `activity` through its setter (part of building the model).
void loadActivityLog(AppModel& model);
// Puts `entry` in the log as its newest, drops entries older than 90 days
// (the new one too when it is that old), sets the log and writes the file;
// gives the entry's id for undo either way.
QString appendActivity(AppModel& model, Activity entry);
// Replaces the whole log (undo, bringing an item back, taking a rule back)
// and writes the file.
void replaceActivity(AppModel& model, std::vector<Activity> entries);
// Forgets what the history holds of a disconnected account: the entries
// stay without their item copies, each entry of one item marked
// `cardForgotten` so that no start gives it a copy again. For Slack (`slack`
// true) those about a Slack item; for a mail account those whose Gmail
// reference names it (any case) and, when it is the first Google account
// listed or none is, those naming none. Called while the account is still
// listed: whose mail is whose, in the entries it first gives closed cards
// too, is read from the accounts listed. The file is written only when
// something changed.
void forgetAccountHistory(AppModel& model, const QString& account, bool slack);
// Records one action on one card: a new entry with the card's source,
// counterpart, title, place and references, and a kept copy of the card
// (none for coding agents); reports it as a usage event ("draft_sent" for
// what was sent, else "card_action"). Nothing and no id for a demo card.
std::optional<QString> recordActivity(AppModel& model, Activity::Kind kind, const Loop& card,
                                      std::optional<QString> text = std::nullopt,
                                      const ActivityDetails& details = ActivityDetails());
// Records one action taken on several cards as one entry: demo cards left
// out; none gives no id, one goes to recordActivity; more give one entry
// titled `title` with the count, "<n> things" (or "<n> follow-ups") as the
// counterpart and one line per card in its text, reported as one
// "card_action" with the count.
std::optional<QString> recordGroupActivity(AppModel& model, Activity::Kind kind,
                                           const std::vector<Loop>& cards, const QString& title,
                                           std::optional<Timestamp> until = std::nullopt,
                                           std::optional<qint64> reason = std::nullopt);
// Stores the rule written to an agent's settings on the entry `id`, so the
// history can take it back later. Nothing when no entry has the id.
void attachAllowedRule(AppModel& model, const QString& id, const QString& rule, const QString& folder);

} // namespace brx::data
