#pragma once

// Counting and keeping user-perceived characters (grapheme clusters), beside
// cutText of foundation/Text.h.

#include <QString>

namespace brx {

// The number of user-perceived characters of the text.
qsizetype characterCount(QStringView text);
// The last `limit` user-perceived characters of the text (the whole text when
// it has no more), without any mark of the cut.
QString lastCharacters(QStringView text, qsizetype limit);

} // namespace brx
