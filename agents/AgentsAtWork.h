#pragma once

// The coding-agent sessions at work: how a session is noted as working,
// which of them count as at work now, and the words that name them (the
// panel footer's line and its help, the elapsed time many agent lines use).

#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/records/AgentWork.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

// The whole minutes from `from` to `to` (cut, at least 1): "12 min" up to
// 59 minutes, then "1 h 5 min".
QString elapsedText(Timestamp from, Timestamp to);

namespace agents {

// A session not heard from for this long no longer counts as at work.
inline constexpr double kAtWorkHeardWithinSeconds = 7200;

// Notes that the session `sessionId` of `agent` works now in `project`: a
// session already noted is only heard again (its agent, project and start
// stay); a new one starts now.
void noteAgentWork(AppModel& model, const QString& sessionId, LoopSource agent, const QString& project);
// The session `sessionId` no longer works (its turn ended, it was cut off or
// it ended).
void forgetAgentWork(AppModel& model, const QString& sessionId);
// The sessions at work now, earliest started first: heard from less than two
// hours ago and not waiting on the user on an open coding-agent card.
std::vector<AgentWork> agentsAtWork(const AppModel& model);
// "Claude Code is working in api · 12 min" for one session; for more, their
// agent ("Coding agents are" when they differ) and their projects as an
// and-list, without a time. None for no session.
std::optional<QString> agentsAtWorkSentence(const std::vector<AgentWork>& works, Timestamp now);
// Each session's project and time ("api for 12 min") as an and-list; empty
// for no session.
QString agentsAtWorkList(const std::vector<AgentWork>& works, Timestamp now);

} // namespace agents

} // namespace brx
