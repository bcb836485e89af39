#pragma once

// The sun low over the sea: a sky by daylight (or a fixed dusk sky), stars
// that fade as the day comes, a warm glow on the horizon, the sun rising out
// of the water and two sea-green reflections under it, the second of which
// shimmers when the scene appears (never under reduced motion). It draws at
// any size the host gives. QML (ui/qml/HorizonScene.qml):
//   HorizonScene { sunRise: 0.72 * p; daylight: Math.pow(p, 0.7) }
// where `daylight` left undefined draws the fixed dusk sky without stars.

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class QPainter;

namespace brx {

// The sky at `daylight` (clamped to 0 to 1) from its three stops at 0, 0.45
// and 1: the top of the sky when `top`, its bottom (the dawn palette)
// otherwise. Shared by every view that paints the horizon's sky.
QColor horizonSkyColor(bool top, double daylight);

// Where the scene's parts lie in a frame `size` for `sunRise`.
struct HorizonGeometry {
    double horizon = 0;  // the horizon line's y
    double sun = 0;      // the sun's size (its diameter)
    double restingY = 0; // the sun's centre at sunRise 0, where the glow sits
    double sunY = 0;     // the sun's centre
    double waterLine = 0; // the sun is cut off below this y
};
HorizonGeometry horizonGeometry(QSizeF size, double sunRise);

// One star of the field, in a canvas of the given size.
struct HorizonStar {
    double x = 0;
    double y = 0;
    double diameter = 0;
    double opacity = 0;
};
// The 38 stars, always the same, placed over `canvas` (the sky above the
// horizon): four draws each of the "BRNV" sequence.
std::vector<HorizonStar> horizonStars(QSizeF canvas);
// The stars' opacity at `daylight`: gone from about 0.455.
double horizonStarsOpacity(double daylight);

// The painted scene; the shimmer is driven by its QML host.
class HorizonSceneDrawing : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sunRise READ sunRise WRITE setSunRise NOTIFY sceneChanged)
    // A number, or undefined/null for the fixed dusk sky.
    Q_PROPERTY(QVariant daylight READ daylightValue WRITE setDaylight NOTIFY sceneChanged)
    // 0 at rest, 1 fully shimmering.
    Q_PROPERTY(double shimmer READ shimmer WRITE setShimmer NOTIFY sceneChanged)
    // One way of the shimmer, in milliseconds.
    Q_PROPERTY(int shimmerDuration READ shimmerDuration CONSTANT)

  public:
    explicit HorizonSceneDrawing(QQuickItem* parent = nullptr);

    double sunRise() const { return sunRise_; }
    void setSunRise(double rise);
    std::optional<double> daylight() const { return daylight_; }
    QVariant daylightValue() const { return daylight_ ? QVariant(*daylight_) : QVariant(); }
    void setDaylight(const QVariant& daylight);
    double shimmer() const { return shimmer_; }
    void setShimmer(double shimmer);
    int shimmerDuration() const { return 2600; }

    void paint(QPainter* painter) override { draw(*painter, size()); }
    void draw(QPainter& painter, QSizeF size) const;

  signals:
    void sceneChanged();

  private:
    double sunRise_ = 0;
    std::optional<double> daylight_;
    double shimmer_ = 0;
};

} // namespace brx
