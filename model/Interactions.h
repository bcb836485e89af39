#pragma once

// Changing the interactions list as a whole: every change keeps the last
// year's entries, refreshes the relationships and saves interactions.json.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Interaction.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// Sets the interactions to `entries` (trimmed) and saves them
// (model/Interactions.cpp).
void storeInteractions(AppModel& model, std::vector<Interaction> entries);
// Removes every interaction of one of the cards `ids` that closed at or
// after `since`; nothing is changed or saved when none does.
void forgetInteractions(AppModel& model, const TextList& ids, Timestamp since);
// Removes every interaction that came through the account `account`
// (compared without regard to case); nothing is saved when none did.
void forgetAccountInteractions(AppModel& model, const QString& account);

// Records how the card ended for the person behind it (none for a sample
// or a card without a person) (list/AppModelRelationships.cpp).
void recordInteractionOutcome(AppModel& model, const Loop& loop, Interaction::Outcome outcome);

} // namespace brx::list
