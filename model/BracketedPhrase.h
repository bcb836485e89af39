#pragma once

// Placeholders left in a draft: a bracketed phrase such as a name the writer
// was meant to fill in. Senders refuse a text that still holds one. Pure.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

// The first phrase of `text` in square brackets, brackets included: 1 to 80
// user-perceived characters between them, none of them a bracket or a line
// feed, and no "(" right after the closing bracket (a Markdown link is not a
// placeholder). A phrase is passed over when it holds fewer than two letters,
// when `within` is given and does not contain it, or when one of `notIn`
// contains it; the tests are exact (case and accents count). None when no
// phrase is left.
std::optional<QString> firstBracketedPhrase(const QString& text, const std::optional<QString>& within,
                                            const TextList& notIn);

} // namespace brx
