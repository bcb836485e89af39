#pragma once

// The pages of the main window, in their order.

#include "foundation/Enum.h"

namespace brx {

enum class ProductHome { today, inbox, meetings, voice, agents, here };
BRX_ENUM(ProductHome, "today", "inbox", "meetings", "voice", "agents", "here")

} // namespace brx
