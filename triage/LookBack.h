#pragma once

// The look-back: on the user's request, the last days of mail of every
// connected Google account are read again (inbox and sent mail), and the
// user hears what the read added, or that it could not read everything.

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// "Found 3 to reply to and 1 to follow up on from the last week.", or
// "Nothing you missed in the last week." when both are 0. When some mail
// could not be read (`readAll` false) the sentence says so instead of
// claiming there is nothing.
QString lookBackSummary(qint64 replies, qint64 followUps, bool readAll = true);

// Ends a read: `syncing` off and no progress.
void finishReading(AppModel& model);

// Reads the last `days` days of every account's mail again, one account
// after another, holding `syncing` and showing the progress. Nothing while a
// read with progress runs, in demo mode or without a Google account; only a
// notice while another read runs. Ends with a notice and a notification of
// the new Gmail cards (the highest ranked one focused) and a save. Never
// fails: an account whose address, inbox or sent mail could not be read is
// reported as a problem, and the summary says not all mail was read.
QCoro::Task<void> lookBack(AppModel& model, qint64 days);

} // namespace brx::google
