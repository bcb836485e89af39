#pragma once

// The kinds of shell command an agent may ask to run that deserve a look on
// the card before they are allowed: each has a label shown on the card and a
// pattern matched case-insensitively against the command. A command that
// matches none is not thereby safe (the list names common cases only).

#include "foundation/Codec.h"

#include <QString>
#include <vector>

namespace brx {

struct RiskyCommandPattern {
    QString label;
    QString pattern;
};

// The four patterns: "Pushes or deploys", "Deletes or overwrites", "Changes a
// database" and "Reaches the network", in that order.
const std::vector<RiskyCommandPattern>& riskyCommandPatterns();

// The labels of the patterns the command matches, in the patterns' order.
TextList riskyCommandLabels(QStringView command);
// True when the command matches any of the patterns.
bool isRiskyCommand(QStringView command);

} // namespace brx
