#pragma once

// The New Year fireworks of the night sky: seven rockets rise and burst
// between 0.8 and 10 seconds after the sky was shown, in a sky whose lower
// edge is y = height. They fly in the New Year's minutes
// (isNewYearMoment of ui/SkySurprise.h).


class QPainter;

namespace brx {

// The show `seconds` after it began: rising trails, bursts and their sparks
// in a sky `width` × `height`; nothing outside the rockets' times.
void drawFireworks(QPainter& painter, double width, double height, double seconds);

// Whether anything of the show is drawn at `seconds`.
bool fireworksShowAt(double seconds);
// The show is over this long after it began.
inline constexpr double kFireworksEnd = 10;

} // namespace brx
