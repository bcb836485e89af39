#pragma once

// Brenvix's hooks in a coding agent's own settings file: writing them in,
// recognising them again, telling whether they are current, taking them out,
// and keeping a copy of the user's previous file. The file is edited as
// order-preserving JSON, so every member and entry that is not ours stays as
// it was, in its place.
//
// The files are another program's: only a file that is not there counts as
// missing; one that cannot be read, or is not a plain file, is left alone and
// answers couldNotWrite. A symbolic link stays a link; the file it leads to is
// written, privately (the hooks carry the hook token) and in one step. When
// the agent writes the file while we save, the save starts over once.

#include "foundation/OrderedJSON.h"
#include "foundation/Timestamp.h"
#include "model/HookSetupText.h"

#include <QString>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brx::agents::HookInstaller {

using Outcome = brx::HookInstaller::Outcome;
using Problem = brx::HookInstaller::Problem;

// One agent's hooks file and what to write into it.
struct Target {
    // The file's path (links not yet resolved).
    QString file;
    // The JSON text of an object whose "hooks" maps an event name to an array:
    // of matcher groups ({"matcher"?, "hooks": [entry…]}), or, in the flat
    // shape, of entries; a flat snippet may also hold "version".
    QString snippet;
    // True for one of our own entries.
    std::function<bool(const OrderedJSON&)> isBrenvix;
    // The address the file's "allowedHttpHookUrls", when it has that list,
    // must hold.
    std::optional<QString> allowedURL;
    bool flat = false;
    // The token the snippet may carry; never left in a backup.
    QString token;
};

// What stands for the token in every backup.
inline constexpr char kTokenStandIn[] = "removed-by-brenvix";

// Writes our entries in, replacing older ones of ours at the end of each
// event's array; `now` names the backup of the previous file.
std::expected<Outcome, Problem> install(const Target& target, Timestamp now);
// Takes our entries out; false when there were none (or no file).
std::expected<bool, Problem> remove(const Target& target, Timestamp now);

// The file can be read, parses and holds at least one entry of ours.
bool isInstalled(const Target& target);
// The file parsed, or none when it is missing or cannot be read as JSON.
// `repairText` reads invalid UTF-8 as U+FFFD, as the agents themselves do:
// for telling what the file holds, never for a document that is written back.
std::optional<OrderedJSON> readDocument(const Target& target, bool repairText = false);

// Per event, our entries (flat) or the groups holding one, in file order.
using OwnEntries = std::map<QString, std::vector<OrderedJSON>>;
OwnEntries ownEntries(const OrderedJSON& document, const Target& target);
// The document holds exactly our current entries, and allows our address.
bool isSetUp(const OrderedJSON& document, const Target& target);
bool allowListPermits(const QString& url, const OrderedJSON& document);
// The file's top-level "disableAllHooks" is true.
bool hooksDisabled(const QString& file);
// Rewrites the backups of `file` that still hold `token` or that others can
// read, privately and with the token replaced; the number rewritten.
int secureBackups(const QString& file, const QString& token);
// The indentation unit `text` uses: its first indented line's run of spaces
// or of tabs; two spaces otherwise.
QString indentation(const QString& text);

// The path a file's symbolic links lead to, followed one link at a time; a
// link that leads nowhere gives the path it names. None past 40 links, or
// for a link that cannot be read.
std::optional<QString> resolvedPath(const QString& file);

// The curl arguments of the agents' hook commands that send the token header
// written in `headerFile`, quoted for the shell: the token itself is never an
// argument, which every user of the computer could read.
QString curlHeaderArgument(const QString& headerFile);

// The tests that recognise our entries in each agent's file.
bool isClaudeHook(const OrderedJSON& entry);
bool isCodexHook(const OrderedJSON& entry);
bool isCursorHook(const OrderedJSON& entry);

} // namespace brx::agents::HookInstaller
