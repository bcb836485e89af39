#pragma once

// A coding agent's turn read from its transcript off the main thread and put
// on its card (agents/SessionTranscript.h reads it).

#include "agents/HookEvents.h"
#include "model/FixRecords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Reads the turn of the transcript at `path` (inside the agent folder of
// `home`) on the thread pool, then hands it to `done` on the thread of
// `context`; nothing is handed when `context` is gone by then.
void readTurnWorkInBackground(const QString& path, const QString& home, QObject* context,
                              std::function<void(std::optional<TurnWork>)> done);

// The turn's work on the card `cardId`, when it is still not done and names
// an agent: what attachTurnWork applies on the main thread.
void putTurnWork(AppModel& model, const QString& cardId, const TurnWork& work);

// Reads the turn of the session's transcript and puts it on the card `cardId`
// once read, if the card is still open then.
void attachTurnWork(AppModel& model, const QString& transcriptPath, const QString& cardId, const HookInput& input);

} // namespace brx::agents
