#pragma once

#include "model/MailRefs.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::triage {

// Finders and closers (triage/LoopFinders.cpp).
void letGoQuietWaits(AppModel& model);
// The introduction the promise card is about: its promise's `introTo`;
// none for other kinds of card, promises made to the user and "nonotes:"
// cards.
// Still missing: the introduction named in the card's title (the person to
// introduce, when not the card's own person, and their address); until it
// exists a promise without `introTo` gives none.
std::optional<IntroAsk> introAsk(const AppModel& model, const Loop& card);

} // namespace brx::triage
