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

// Whom the cards of one free stretch are for and how long they take: the
// first names (a handoff's counterpart as it is, none for a recap), each
// once, the first two and "<n> more" when there are four or more, as an
// "and" list of the user's locale; and the minutes summed, at least 1.
struct StretchSummary {
    QString names;
    qint64 minutes = 1;
};
StretchSummary stretchSummary(const std::vector<Loop>& cards);

// "<minutes> min for <names>", or for "1 thing" / "<n> things" without names.
QString freeStretchLine(const std::vector<Loop>& cards);
// "Clear <names or things> here · <minutes> min".
QString clearHereLine(const std::vector<Loop>& cards);
// "3 replies for Ann and Bo, about 6 min." ("things" unless every card is a
// reply; no names, no " for ...").
QString stretchSentence(const std::vector<Loop>& cards);

} // namespace brx
