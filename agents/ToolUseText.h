#pragma once

// A coding agent's tool use told in a few words, for the approval card, its
// notification and the relays: a title ("Wants to run npm test"), a detail
// (the command, a compact line difference of an edit, the plan) and a
// one-line headline. Texts are measured in user-perceived characters and
// shortened with "…".

#include "foundation/JSONValue.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx::ClaudeHooks {

// One edit of a file: the old text and the text that replaces it.
using TextEdit = std::pair<QString, QString>;

// Edits with more lines than this on either side of what changed are not
// compared line by line: their summary says how many lines changed.
inline constexpr qsizetype kLongestComparedEdit = 2000;

// "Wants to run " and the command's gist, "Wants to edit " and the file name,
// "Wants to fetch a web page", "Wants to start on its plan", or "Wants to use "
// and the tool's name.
QString title(const QString& toolName, const std::optional<JSONValue>& toolInput);
// The plan, the edit's summary, the command, path, address or pattern, or the
// input as compact JSON (cut at 300 characters); none without input.
std::optional<QString> detail(const QString& toolName, const std::optional<JSONValue>& toolInput);
// The first few meaningful words of the first real command of the line
// ("npm test", "curl and more"): a credential option, long or opaque values
// and quoted arguments are left out, and " and more" says that something was.
// None when no command is left after the leading cd's.
std::optional<QString> commandGist(QStringView command);
// The path, then the removed lines ("− ") and the inserted lines ("+ ") of each
// edit, blank ones left out, at most `maxLines` of them and then how many more
// there are ("8 more lines").
QString editSummary(const QString& path, const std::vector<TextEdit>& edits, qsizetype maxLines);
// One line for a notification: for plans and edits the first line of the
// detail that says something, for every other tool the detail itself; with
// credentials masked and cut at 300 characters. None without a detail, or
// when masking could not finish.
std::optional<QString> headline(const QString& toolName, const std::optional<QString>& detail);
// The tail of an agent's message in at most `limit` characters: the text
// trimmed when it fits, else its last whole paragraphs that fit together,
// else "…" and its last `limit` characters.
QString lastParagraphs(QStringView text, qsizetype limit);
// The question an agent's message ends on, for its waiting card's title: the
// sentence holding the last "?" that ends a word (bold marks dropped, links
// read as their words), cut at 140 characters. None without a text or such a
// question.
std::optional<QString> lastQuestion(const std::optional<QString>& text);

} // namespace brx::ClaudeHooks
