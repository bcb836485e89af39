#pragma once

// The stance of a drafted reply that plainly says yes.

#include "ai/Stance.h"

#include <QStringView>
#include <optional>

namespace brx {

// The stance of a reply that plainly says yes: text "Says yes to " and what it
// agrees to, committing, made for `draft`, with no yes-text. None when the
// reply asks something, does not read as a yes, refuses, or names nothing it
// agrees to.
std::optional<Stance> readYesStance(QStringView draft);

} // namespace brx
