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

// "<minutes> min for <what>" for the cards planned into a free stretch.
QString freeStretchLine(const std::vector<Loop>& cards);

} // namespace brx
