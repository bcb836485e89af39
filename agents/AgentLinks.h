#pragma once

// The links that open a coding agent with a task prompt typed in: Claude
// Code's and Codex's (with the working folder), Cursor's and Grok Bot's
// (the prompt alone, within their length limits). Every value is
// percent-encoded against the 66 unreserved characters (letters, digits,
// "-", ".", "_", "~"): each other character is written as the escapes of its
// UTF-8 bytes.

#include "foundation/Url.h"

#include <QString>
#include <optional>

namespace brx::agents {

// The value percent-encoded; none for a text that is not valid Unicode (a
// lone surrogate).
std::optional<QString> percentEncodedValue(QStringView value);

// The length of the encoded value; three times its UTF-8 bytes when it
// cannot be encoded.
qsizetype encodedLength(QStringView value);

// claude-cli://open?cwd=…&q=… ("repo=" owner/name in place of the folder
// when there is none). None when the prompt cannot be encoded; a folder or
// repository that cannot be is left out.
std::optional<Url> claudeCodeLink(QStringView prompt, const std::optional<QString>& cwd,
                                  const std::optional<QString>& repo);

// codex://new?prompt=…&path=…, the path only when it is absolute.
std::optional<Url> codexLink(QStringView prompt, const std::optional<QString>& path);

// The longest link Cursor takes, in characters.
inline constexpr qsizetype kCursorLinkLimit = 8000;
// cursor://anysphere.cursor-deeplink/prompt?text=…; a link over the limit
// has its longest line after the first shortened. None when it still cannot
// be made.
std::optional<Url> cursorLink(QStringView prompt);

// grokbot://app/v1/prompt?text=… with the prompt on one line, within 1,000
// UTF-16 units and a link of 2,048 characters; at most three tries of
// shortening its longest line. None when it cannot be made to fit.
std::optional<Url> grokBotLink(QStringView prompt);

// The text on one line: split at line breaks, control characters made
// spaces, format and default-ignorable characters removed, each part
// trimmed, the non-empty parts joined with one space.
QString oneLineForm(QStringView text);

// The prompt with its longest line after the first shortened, by encoded
// length, by `excess` (and "…" put at its end); none when it has one line or
// that line is too short.
std::optional<QString> shortenedByExcess(QStringView prompt, qsizetype excess);

} // namespace brx::agents
