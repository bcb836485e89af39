#pragma once

// Who a meeting recap goes to: the recipients named as one phrase, the recap
// card's title made from its recipients, and putting back on the recap a
// person it left off (someone who declined or didn't answer the invitation).

#include "model/MailRefs.h"

#include <QString>

namespace brx {
class AppModel;
}

namespace brx::meetings {

// The recap card's title: "Send a recap to " and the names while the e-mail
// is still to go; "Send a recap of " and the meeting when only left-off
// people are known and there is no Slack post with a channel; otherwise
// "Post a recap in " and the post's place (or "Slack").
QString recapTitle(const RecapRef& recap);

// Moves the left-off person with `email` (any case) onto the recap's
// recipients of card `id`: out of `leftOff` (absent once empty), onto `to`
// unless already there; the title follows, the draft stays. Nothing when the
// card, its recap or the person is not found.
void addRecapRecipient(AppModel& model, const QString& email, const QString& id);

} // namespace brx::meetings
