#pragma once

// The stance that applies to a card's draft: the stored one while the draft
// is exactly the text it was made for, else the yes the draft plainly says
// (Stance::infer, built in ai/StanceReadYes.cpp with the date phrase).

#include "model/records/Stance.h"

#include <optional>

namespace brx {

struct Loop;

// None when the card has no draft or only white space; the stored stance
// when its draft equals the card's draft character for character; else the
// yes read from the draft.
std::optional<Stance> currentStance(const Loop& loop);

} // namespace brx
