#pragma once

// The shape every notch card is cut from: the camera notch's silhouette,
// flaring into the screen's top edge through a quadratic shoulder on each
// side, with two rounded lower corners; the countdown ring along its open
// edge; and the body's width and corner radius for a card that has or has
// not arrived and is or is not settled. Pure geometry in the shape's own
// coordinates (the origin is never added).
// QML draws them through NotchShape (capture/NotchShapeItem).

#include <QPainterPath>

namespace brx::windows {

// Measures of every notch card, in device-independent pixels.
namespace notch {
inline constexpr double kShoulder = 10;
inline constexpr double kOpenRadius = 20;
inline constexpr double kClosedRadius = 10;
inline constexpr double kAccessoryWidth = 46;
inline constexpr double kFloatingWidth = 340;
inline constexpr double kFloatingRadius = 18;
} // namespace notch

// The outline for a w × h rectangle. The lower corners' radius is limited
// to half the height; `open` leaves the top edge unclosed, for stroking.
QPainterPath notchPath(double w, double h, double radius, double shoulder, bool open);

// The part of `path`'s length from (1 − c) / 2 to 1 − (1 − c) / 2, with c
// the fraction `countdown` kept between 0 and 1: at 1 the whole path, as it
// falls shorter from both ends towards the middle, at 0 nothing.
QPainterPath countdownTrim(const QPainterPath& path, double countdown);

// The body of a card at a notch `notchWidth` wide.
struct NotchBodySize {
    double width = 0;
    double radius = 0;
    // The framed width: the body plus a shoulder on each side.
    double frameWidth() const { return width + 2 * notch::kShoulder; }
};
NotchBodySize notchBodySize(double notchWidth, double openWidth, bool arrived, bool settled);

} // namespace brx::windows
