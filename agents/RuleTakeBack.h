#pragma once

// Taking back an always-allow answer: the rule comes out of the "allow" list
// under "permissions" in the project's ".claude/settings.local.json", where
// Claude Code reads it, so that the agent asks again next time. Everything
// else in the file stays as it was: member order, number texts, the
// indentation (tabs stay tabs) and whether it ends with a line feed.
//
// The path comes from an agent's hook and the file may come from a cloned
// repository: a symbolic link there, anything but a regular file, and a file
// of another user are refused, never written through.

#include <QString>
#include <expected>

namespace brx::agents {

// Why a rule could not be taken back; `description` is shown to the user.
struct RuleTakeBackError {
    QString description;
};

// The settings file of the project folder `projectFolder`.
QString localSettingsFile(const QString& projectFolder);

// Removes every string entry exactly equal to `rule` from the file's
// permissions.allow list and writes the file back in one step. True when one
// was removed; false, with the file untouched, when the file is missing or
// unreadable, has no such list or no such entry. An error when the file is
// refused (a link, not a regular file, another user's), is not valid JSON or
// cannot be written: nothing is written then.
std::expected<bool, RuleTakeBackError> removeAllowRule(const QString& rule, const QString& projectFolder);

} // namespace brx::agents
