#pragma once

// Small pieces of text the day summary is built from.

#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brx {

// " (" + the text with its first user-perceived character lowercased + ")".
QString lowercasedFirstInParentheses(const QString& text);

// The sum of the cards' estimated minutes rounded to a whole number (halves
// away from zero), at least 1.
qint64 roundedMinutes(const std::vector<Loop>& cards);

// "<minutes> min for <what>" for the cards planned into a free stretch.
QString freeStretchLine(const std::vector<Loop>& cards);

} // namespace brx
