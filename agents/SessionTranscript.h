#pragma once

// Claude Code's own session transcript (JSON lines under the user's ".claude"
// folder), read for what the agent did in its latest turn: the files it
// changed, the shell commands it ran and how many failed, how its tests came
// out, a pushed branch or an opened pull request. Only a regular file with the
// extension "jsonl" inside the agent folder is ever opened, and only its tail
// is read. Blocking file input: run it off the main thread.

#include "foundation/JSONValue.h"
#include "model/FixRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx::agents {

// The most of a transcript's end that is read for a card.
inline constexpr qint64 kTranscriptTailBytes = 4194304;

// The agent's folder under `home` (".claude"), with links resolved; none when
// there is no such folder.
std::optional<QString> claudeFolder(const QString& home);

// The turn work of the transcript at `path`, from its last `tailBytes` bytes
// (a first line cut by the tail is left out). None when the file lies outside
// `agentFolder` once its links are resolved, is not a regular ".jsonl" file,
// cannot be read, or its latest turn changed no file and ran no command.
std::optional<TurnWork> readTurnWork(const QString& path, qint64 tailBytes, const std::optional<QString>& agentFolder);

// The latest turn of the transcript's lines (one JSON entry each; lines that
// are not JSON and entries of a sub-agent's side conversation are passed
// over). The turn starts after the last entry that opens one.
TurnWork turnWork(const std::vector<QByteArray>& lines);

// Whether the entry is a prompt that opens a turn: the user's own prompt, or
// the user's next prompt sent from Brenvix; not a tool result, a compaction
// summary or another entry the agent added itself.
bool isUserPrompt(const JSONValue& entry);

// Whether the shell command runs tests: one of its pieces (split at "&", "|",
// ";" and line feeds) starts, past wrappers such as npx, env or an
// assignment, with a test runner or a tool's test subcommand.
bool isTestCommand(QStringView command);

} // namespace brx::agents
