#pragma once

// Which of the user's computers holds the Slack connection: the lease is
// asked of the system's service (through the shared list's leases, or its
// own Slack lease call); only the holder runs the socket, the others show
// "Connected on " and the holder's name.

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The lease check of the sync pass and the tick: at most once a minute,
// with a Slack identity, a service session and demo mode off; starts the
// connection when this computer got the lease, stops it when it lost it.
QCoro::Task<void> checkSlackLease(AppModel& model);
// The tick's turn: starts checkSlackLease when it is due.
void slackLeaseTick(AppModel& model);
// Asks the lease for `teamId` and sets `slackHeldBy`; true without a
// service session or in demo mode. A failed call keeps the last answer the
// service gave for the team while it is under five minutes old (two
// computers that both held would each miss a share of the events), and
// holds when there is none or it is older (a holder that went off while the
// service is down does not keep Slack from this computer).
QCoro::Task<bool> holdsSlackLease(AppModel& model, QString teamId);
// Ends the connection task on this computer: the task is cancelled,
// `slackHolding` goes false and the catch-up's retry state is reset.
void endSlackConnection(AppModel& model);
// Stops the connection on this computer and says who holds Slack.
void stopSlackSocket(AppModel& model);
// "Connected on " and the holder's name, or "another computer" when none is known.
QString slackHeldElsewhereStatus(const AppModel& model);

} // namespace brx::slack
