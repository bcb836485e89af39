#pragma once

#include "model/records/TaskBeats.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {


// Creates the five main-thread tasks, in this order, and keeps their handles
// in `tasks`: the hidden-icon notice (once, after 8 s), the service start (once,
// at once), the one-second tick (first tick at once), the 60-second sync
// cycle (first pass after 2 s) and the 120-second cycle (first run after
// 3 s). Each period counts from the end of the beat's work; a task whose
// model is gone does nothing.
void startTasks(AppModel& model);
// Stops the tasks (when the model is torn down).
void stopTasks(AppModel& model);
// The service start: the hook server, Google accounts, meeting notes,
// connectors, the Slack connection and context indexing, in order.
QCoro::Task<> startServices(AppModel& model);
// Listens for the agents' hooks on 127.0.0.1 at the hook port; "Ready" or
// "Couldn't listen on port N: …" in `hookStatus`. Never retried in a run.
QCoro::Task<> startHookServer(AppModel& model);
// Cancels the Slack socket task and resets the connection's state; starts a
// new socket task when both Slack tokens are stored ("Connecting…"), else
// "Not set up".
void restartSlack(AppModel& model, bool afterLease);
// The one-second tick's work.
void tick(AppModel& model);

} // namespace brx::shell
