#pragma once

// Bringing a left-out message back onto the list: the sender's mail is no
// longer held back (their own never-from rule and fewer-from choice go),
// the sorting looks closer at them from now on, and the message itself is
// read again: a mail by a pass of the sync cycle started at once, a Slack
// message handed straight back to the Slack handling. Main thread.

#include "model/records/SlackMessageEvent.h"
#include "triage/SlackJudging.h"
#include "slack/SlackRetry.h"
#include "model/records/LeftOut.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// What takes a brought-back Slack message in: the Slack judgment, unless a
// test says otherwise.
using SlackTakeIn = std::function<QCoro::Task<SlackHandling>(AppModel&, slack::SlackJudging)>;

// Brings `item` back: holds it in broughtIn (the left-out line stops
// showing it), drops the personal never-from rule that muted its sender,
// adds the sender to broughtInFrom and learns a closer look at them (not for
// automated mail, and once per sender), drops them from fewerFromPeople,
// saves the settings, says "Bringing in “…”" and starts reading it. Nothing
// while the item is already being brought in.
void bringIn(AppModel& model, const LeftOut& item, SlackTakeIn takeIn = {});

// The Slack half: hands the message back to the Slack handling, past the
// sender's bar. It came in when its conversation now has an open card, or
// when the handling is done with it and the user has answered since; then
// its left-out entries go. Otherwise "Couldn't bring in “…” just now. Try
// again in a moment." Either way it leaves broughtIn, so after a failure it
// shows again.
QCoro::Task<void> bringInSlack(AppModel& model, LeftOut item, SlackTakeIn takeIn = {});

// The Slack message event a left-out Slack entry stands for.
SlackMessageEvent broughtInEvent(const LeftOut& item);

// A brought-back mail of `account` that Gmail no longer has (its fetch
// answered 404): it leaves broughtIn and the left-out record, is marked
// handled, and the user is told "Couldn't bring in “…”: it's no longer in
// Gmail." False, and nothing changes, when `id` is not being brought in.
bool broughtInMailGone(AppModel& model, const QString& id, const QString& account);

} // namespace brx::triage
