#pragma once

// The sentences that tell the user a send failed, and the note that a card
// can't be sent from this computer because its account isn't connected here.

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// "Didn't send to <first name of `name`>." (or "Didn't send." without one)
// followed by the detail and, unless the detail says what to do, " Try again.".
QString didntSendMessage(const QString& name, const std::optional<QString>& detail);
// True when the service sends the card's reply by itself: it holds the lease
// of the card's source, and a Gmail reply has no blind copies.
bool serviceSendsAlone(const AppModel& model, const Loop& card);
// Why the card can't be sent from this computer (a recap or Gmail reply whose
// Google account isn't connected here, and the service doesn't send it);
// none when it can.
std::optional<QString> accountMissingNote(const AppModel& model, const Loop& card);
// "<the card's Google account> isn't connected on this computer. Connect it in
// Settings → Accounts, or send this from a device that has it." ("The Google
// account it came to" when the card names none).
QString accountNotConnectedText(const Loop& card);
// The text with a Slack mention of `userID` and a space in front.
QString slackMentionText(const QString& userID, const QString& text);

} // namespace brx::sending
