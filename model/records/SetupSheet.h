#pragma once

// The set-up sheets the settings window can open on.

#include "foundation/Enum.h"

namespace brx {

enum class SetupSheet { google, slack, github, linear, sharing };
BRX_ENUM(SetupSheet, "google", "slack", "github", "linear", "sharing")

} // namespace brx
