#pragma once

// What a shell command line an agent asks to run would do, judged from its
// text alone: whether it is dangerous (deletes, overwrites, escalates, reaches
// other machines, rewrites history, runs code the line does not show) and
// whether it sends a message in the user's name. These tests only take
// options away (an always-allow rule, an approval from a notification); a
// command that passes them still goes to the user.
//
// The line is cut into the simple commands the shell would run, each reduced
// to the program that really runs (wrappers, assignments and paths taken off)
// and matched against fixed patterns. Constructs that cannot be judged become
// the pieces "eval" or "git -c", which the patterns count as dangerous; so
// does a pattern run that does not finish in time.

#include "foundation/Codec.h"

#include <QString>
#include <optional>

namespace brx::ClaudeHooks {

// Longer command lines are dangerous without being matched: a dangerous tail
// must never be missed by cutting the line short.
inline constexpr qsizetype kLongestJudgedCommand = 64 * 1024;

// True when the line is dangerous; a line that sends a message is.
bool isDangerous(QStringView command);
// True when the line posts to Slack or a mail service, or runs a program that
// comments, reviews, sends mail or drives other applications.
bool sendsMessage(QStringView command);
// The reduced pieces of the line, lower-cased, in order.
TextList commandPieces(QStringView command);
// One piece (text between the shell's separators) reduced to the command that
// runs; none when nothing is left to run.
std::optional<QString> normalizedPiece(QStringView piece);

} // namespace brx::ClaudeHooks
