#pragma once

// Whether a shell command an agent asks to run would post or send a message
// in the user's name. It is a reason to look before allowing the command, not
// a security boundary: a command can always be written so that it passes.

#include <QString>

namespace brx {

// True when the lowercased line names the API host of Slack or of a mail
// service, or when one of its commands (wrappers such as env, nohup or
// timeout set aside) is a gh command that comments, reviews, creates,
// closes, edits or merges, gh api, gh release, or a mail or script sender.
bool commandSendsMessageAsYou(QStringView commandLine);

} // namespace brx
