#pragma once

// The usage events about cards (data/CardReports.cpp). Sample cards never
// report.

#include "model/Activity.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::data {

// "card_opened" the first time in a run that the card `id` is opened.
void reportCardOpened(AppModel& model, const QString& id);

// A new card on the list: the milestones "first_card" and
// "first_drafted_card" the first time ever, then "card_arrived".
void reportCardArrived(AppModel& model, const Loop& loop);

// At construction: a restored list that holds a card that is not a sample
// has had its first card, so "first_card" is never sent for it.
void markRestoredCardMilestone(AppModel& model);

// The history recorded `kind` for one card: "draft_sent" for a reply, nudge,
// recap or sent message, else "card_action" (with the dismissal's reason),
// but for a fix started or stopped, which reports "fix_started" itself.
// A kind that counts as a day of use then notes the day (data/Survey.h).
void reportCardActivity(AppModel& model, Activity::Kind kind, const Loop& card, const ActivityDetails& details);

// The history recorded one action on several cards: "card_action" with
// their number.
void reportGroupActivity(AppModel& model, Activity::Kind kind, const std::vector<const Loop*>& cards,
                         std::optional<qint64> reason);

} // namespace brx::data
