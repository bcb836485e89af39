#pragma once

// Each coding agent's hooks file and the entries Brenvix keeps in it: which
// agents hold exactly the current entries, an older version of them, or
// none; setting one agent up when the user asks; and, at start, bringing
// entries of ours that still name an old port or token up to date.

#include "agents/HookInstaller.h"
#include "foundation/Codec.h"
#include "model/LoopEnums.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The agents with hooks, in the order they are always handled.
inline constexpr LoopSource kHookAgents[] = {LoopSource::claudeCode, LoopSource::codex, LoopSource::cursor};

// The agent with hooks whose source's raw value is `source`.
std::optional<LoopSource> hookAgentNamed(const QString& source);

// The file curl reads the token header from in Codex's and Cursor's hooks:
// "$XDG_CONFIG_HOME/Brenvix/hook-token-header"; empty without a settings
// folder.
QString hookHeaderFilePath();
// Writes "X-Brenvix-Token: <token>" there, privately; false (with `error`)
// when it cannot.
bool writeHookHeaderFile(const QString& token, QString* error = nullptr);

// The JSON text of Brenvix's Claude Code hooks, and of its Cursor hooks (whose
// commands read the token header from `headerFile`).
QString claudeHookSnippet(quint16 port, const QString& token);
QString cursorHookSnippet(quint16 port, const QString& headerFile);

// The hooks file of `agent` (any source but Codex and Cursor is Claude Code)
// and what goes into it, for the model's port and token.
HookInstaller::Target hookTarget(const AppModel& model, LoopSource agent);
// The target's path as the user knows it: the home folder written "~".
QString hookFilePath(const AppModel& model, LoopSource agent);
// The same for the agent named by its source's raw value; empty for any other.
QString hookFilePath(const AppModel& model, const QString& source);

// Re-reads the three hooks files and sets the agents set up, outdated and
// awaiting Codex's trust.
void refreshAgentHookState(AppModel& model);
// Writes the hooks of one agent (its set-up button), keeps what came of it in
// the set-up note, and re-reads the files.
void setUpAgentHooks(AppModel& model, LoopSource agent);
// Takes Brenvix's entries out of each target's file, leaving the rest of it
// as it is; what could not be done, one text per file (empty when all went).
TextList removeAgentHooks(const std::vector<HookInstaller::Target>& targets);
// The same for the three agents' files, with the outcome in the set-up note
// and the files re-read.
void removeAgentHooks(AppModel& model);
// Once the server listens: makes the old backups private and free of the
// token, and rewrites the entries only of files that hold ours with an old
// port or token. Never adds entries to a file without any.
void bringAgentHooksUpToDate(AppModel& model);

} // namespace brx::agents
