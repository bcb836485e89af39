#pragma once

// What Brenvix knows of Codex's hooks: the entries it writes into Codex's
// hooks file, the hash by which Codex records that the user trusted an entry
// (in config.toml beside the hooks file), whether every entry of ours is
// trusted, and whether Codex's configuration turns hooks off.

#include "agents/HookInstaller.h"
#include "agents/TOMLReader.h"
#include "foundation/OrderedJSON.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace brx::agents::CodexTrust {

// One event Codex runs hooks at, as the trust hash sees it: its name there,
// whether a group's matcher counts, and whether its timeout is short (a
// missing one counts as 1 second, any one as at most 3).
struct Event {
    QString label;
    bool matches = false;
    bool capped = false;
};
// The events by their key in the hooks file.
const std::map<QString, Event>& events();

// The shell command of one entry: curl posts what Codex writes on its input to
// "/hooks/codex" at `port`, within `maxTime` seconds, with the token header
// read from `headerFile` (so no token shows among the command's arguments);
// it succeeds even when the app is not running.
QString command(quint16 port, const QString& headerFile, int maxTime);
// The JSON text of Brenvix's Codex hooks.
QString snippet(quint16 port, const QString& headerFile);

// "sha256:" and 64 lowercase hexadecimal digits; none when the entry uses
// something the hash does not cover.
std::optional<QString> trustHash(const QString& event, const std::optional<QString>& matcher, const OrderedJSON& entry);
// The bytes of a digest as lowercase hexadecimal digits, two each.
QString hex(const QByteArray& digest);

// Each entry of ours in the target's file, in file order: the key Codex
// records its trust under ("<file>:<label>:<group>:<entry>") and the entry's
// hash, none when the hash cannot be made. None without a readable file.
using EntryHashes = std::vector<std::pair<QString, std::optional<QString>>>;
std::optional<EntryHashes> entryHashes(const HookInstaller::Target& target);

// True when Codex trusts every entry of ours in the target's file, false when
// it does not trust one, none when that cannot be told (no entry of ours, an
// unreadable file or configuration, an entry the hash does not cover).
std::optional<bool> isTrusted(const HookInstaller::Target& target);
// Codex's configuration switches hooks off (a profile's switch first).
bool hooksTurnedOff(const HookInstaller::Target& target);
// config.toml in the folder of `hooksFile`: empty when there is none.
std::expected<TOMLReader::Document, QString> config(const QString& hooksFile);

} // namespace brx::agents::CodexTrust
