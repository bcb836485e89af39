#pragma once

// The briefs of the mail threads behind open Gmail entries: made when an
// entry's card is looked at (the thread's size, its files and, under a daily
// budget, key facts from the AI model), the brief an entry shows, and
// opening one of its files.

#include "model/records/ThreadBrief.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace triage {

// Requests for key facts allowed per calendar day, over all entries.
inline constexpr qint64 kThreadFactsPerDay = 10;

// The instructions of the request for key facts.
const QString& threadFactsInstructions();

// The brief of an open Gmail entry, only while it was made for the entry's
// current message; none otherwise.
std::optional<ThreadBrief> threadBrief(const AppModel& model, const Loop& loop);

// Reads the thread of the open Gmail entry `id` once at a time and keeps its
// brief: the message count and files, then, for a thread of more than three
// messages or with files, the key facts while the day's budget allows (each
// request counts, answered or not). Nothing for samples, in demo mode, or
// without the entry's connected account; a failed read keeps nothing, a
// failed request keeps the brief without facts. A result is kept only while
// the entry is still open on the same message. Reports nothing.
QCoro::Task<> briefLongThread(AppModel& model, QString id);
// Starts briefLongThread for `id` with nobody waiting on it.
void startThreadBrief(AppModel& model, const QString& id);
// Whether a request for key facts may be made now: a drafter, no pause of
// AI work, and the day's budget not used up (a new day starts a new count).
bool canWriteThreadFacts(const AppModel& model);
// Whether the entry `id` is still open on the message `messageId`.
bool isBriefStillWanted(const AppModel& model, const QString& id, const QString& messageId);

// Opens a file of an entry's thread: a Docs or Drive file (an https link to
// one of their pages) in the browser; an attachment, or a file whose stored
// link is anything else, through the Gmail page of its message in the
// entry's account.
// A sample entry only shows a notice that there is nothing real to open.
void openThreadFile(AppModel& model, const ThreadFile& file, const Loop& loop);

} // namespace triage
} // namespace brx
