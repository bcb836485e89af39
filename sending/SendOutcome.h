#pragma once

// How a send ended: it went (a Slack post from this computer), it failed, or
// nobody can tell whether it went.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// A Slack reply was posted from this computer as `sentId` (the posted
// message's timestamp, when Slack gave one). The claim held on the card ends
// with a "sent" report (awaited before the card closes), the card's
// may-have-gone records go, the id is remembered as the app's own, and the
// card closes with `closeText` (", and to " and the channel when the post was
// `alsoToChannel`); the draft edit and the activity are recorded from `card`
// as sent, with `activityText`; the user's own replies held meanwhile are
// replayed and sending is marked healthy.
QCoro::Task<> finishSend(AppModel& model, std::optional<QString> sentId, QString cardID, QString closeText,
                         bool alsoToChannel, SlackRef slack, Loop card, QString activityText);
// The send did not go: `message` becomes the problem of sending, the card is
// stamped with the failure time and, unless it is gone or a sample, a desktop
// notification "sendfailed:<id>" tells the user (title: the headline without
// its full stop; body: the rest of the message). The caller releases the
// card first.
void sendFailed(AppModel& model, const QString& cardID, const QString& message);
// Nobody can tell whether the send went: the card goes back to open, marked
// interrupted with the time its send first started (now when it has none),
// and `message` (or "Gmail didn't confirm this went · Check Sent") becomes
// the problem of sending. A card no longer listed is only released.
void sendUnconfirmed(AppModel& model, const QString& cardID, const std::optional<QString>& message);

// The title and body of the notification of a failed send to `counterpart`
// whose failure sentence is `message`.
struct FailureNotice {
    QString title;
    QString body;
    friend bool operator==(const FailureNotice&, const FailureNotice&) = default;
};
FailureNotice failureNotice(const QString& counterpart, const QString& message);

} // namespace brx::sending
