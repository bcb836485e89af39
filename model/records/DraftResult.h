#pragma once

// What the draft writer gives for a card: the draft, its gist, its stance
// and the times the draft offers.

#include "model/records/Stance.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct DraftResult {
    QString text;
    std::optional<QString> gist;
    std::optional<Stance> stance;
    std::vector<DateInterval> offered;
};

} // namespace brx
