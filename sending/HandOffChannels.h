#pragma once

// The two ways a hand-off note leaves: forwarded in the item's Gmail thread,
// or as a Slack direct message; and how a delivery's end settles the item.
// Used by sending/HandOffs.cpp only.

#include "model/Loop.h"
#include "model/records/HandOffNote.h"
#include "model/records/Person.h"
#include "model/records/SlackHandOff.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// How one delivery ended: handed over; unsure whether it went (`slack` for a
// post); an earlier unsure attempt Sent couldn't be read to check; or surely
// not sent, `detail` saying why; or another send of the item is under way,
// which settles it.
struct HandOffDelivery {
    enum class Outcome { handed, unsure, cantCheck, failed, underWay };
    Outcome outcome = Outcome::failed;
    std::optional<QString> detail;
    bool slack = false;
};

// The key of a hand-off's unsure records: "handoff:" and the receiver's
// address, lowercased.
QString handOffSendKey(const Person& person);

// Forwards the item's mail with the note on top into the item's thread
// through the account that serves it; an earlier unsure forward is looked
// for in Sent first and never sent twice when it is there.
QCoro::Task<HandOffDelivery> forwardHandOffByGmail(AppModel& model, Loop card, HandOffNote note);

// Where a Slack hand-off goes: the receiver and the direct message, and the
// link to the item's message (none when Slack gave none).
struct SlackHandOffPlace {
    SlackHandOff target;
    std::optional<QString> link;
};
// Finds the receiver among the Slack members, the direct message with them
// (known, listed, else opened) and the link to the item's message. None when
// any step stops; a failure to reach Slack is reported as a Slack problem, a
// missing permission as a toast.
QCoro::Task<std::optional<SlackHandOffPlace>> findSlackHandOffPlace(AppModel& model, Loop card, Person person);
// Posts the note in its direct message with the user's token.
QCoro::Task<HandOffDelivery> postSlackHandOff(AppModel& model, Loop card, HandOffNote note);
// The note as Slack is to show it: "&", "<" and ">" escaped, and `link`
// (when the note still holds it) as a link.
QString slackHandOffText(const QString& note, const std::optional<QString>& link);

// Settles the item `id` after a delivery to `name`: closed "Handed to " +
// name, or open again with the problem shown; the note stays unless handed.
void settleHandOff(AppModel& model, const QString& id, const QString& name, const HandOffDelivery& delivery);

} // namespace brx::sending
