#pragma once

// The New Year fireworks of the night sky: seven rockets rise and burst
// between 0.8 and 10 seconds after the sky was shown, in a sky whose lower
// edge is y = height. They fly from 23:50 on 31 December to 00:29 on
// 1 January.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

class QPainter;

namespace brx {

// From 23:50 to 23:59 on 31 December and from 00:00 to 00:29 on 1 January
// in the calendar's time zone.
bool isFireworksTime(Timestamp date, const Calendar& calendar);

// The show `seconds` after it began: rising trails, bursts and their sparks
// in a sky `width` × `height`; nothing outside the rockets' times.
void drawFireworks(QPainter& painter, double width, double height, double seconds);

// Whether anything of the show is drawn at `seconds`.
bool fireworksShowAt(double seconds);
// The show is over this long after it began.
inline constexpr double kFireworksEnd = 10;

} // namespace brx
