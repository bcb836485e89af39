#pragma once

// The next occurrence of a repeating promise (capture/Repeats.cpp).

#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::capture {

// The next occurrence of the closed repeating promise `closed`: due one period
// later and hidden until the morning of its due day; none when the card does
// not repeat or another open occurrence of its series is on the list.
std::optional<Loop> nextRepeat(AppModel& model, const Loop& closed);

} // namespace brx::capture
