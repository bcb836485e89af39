#pragma once

#include <cstdint>

namespace brx {

// Where glass action buttons sit: in a bar of actions, or on the page.
enum class GlassActions : std::uint8_t { bar, onPage };

} // namespace brx
