/*
 * Works out where shells lie on the sand and paints the beach in separate passes: sand, shells,
 * one shell's bubble. Nothing is kept between calls: places are recomputed from the Beach and the
 * size, so a bubble matches its shell only when both passes get the same values. Each pass
 * restores the painter. The sand fill covers what lies under it, so it goes first and the bubble
 * last.
 */
#include "ui/ShoreSceneBeach.h"

#include "ui/ShoreKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace brx {

// The id seeds depth, turn and the shift within a slot, so a shell looks the same in each frame; a
// changed index or count still moves it sideways.
ShellPlace shellPlace(const QString& id, std::size_t index, std::size_t count, QSizeF size, double shoreOut,
                      double keepLeading, double keepTrailing) {
    const std::uint64_t seed = stableHash(id);
    const double w = size.width(), h = size.height();
    const double slotCount = double(std::max<std::size_t>(count, 1));
    ShellPlace place;
    // With w 336, nothing kept free and three shells, a slot is 100 wide; index 1 with fraction
    // 0.5 gives 1.5 * 100 + 18 = 168.
    const double x =
        (double(index) + 0.2 + 0.6 * seededFraction(seed, 1)) * (w - 36 - keepLeading - keepTrailing) / slotCount +
        keepLeading + 18;
    const double lo = shoreOut + 9, hi = h - 8;
    double y = lo + seededFraction(seed, 2) * (hi - lo);
    // The order matters when the sand is too shallow and lo exceeds hi: with h 100 and shoreOut
    // 90, y ends at lo, 99, not at 92.
    y = std::min(y, hi);
    y = std::max(y, lo);
    place.at = QPointF(x, y);
    place.turn = seededFraction(seed, 3) * 70 - 35;
    return place;
}

std::vector<ShellPlace> shellPlaces(const Beach& beach, QSizeF size) {
    std::vector<ShellPlace> out;
    out.reserve(beach.shells.size());
    for (std::size_t i = 0; i < beach.shells.size(); ++i)
        out.push_back(shellPlace(beach.shells[i].id, i, beach.shells.size(), size, beach.shoreOut, beach.keepLeading,
                                 beach.keepTrailing));
    return out;
}

// Empty when no shell has the id; with duplicates the first one counts.
std::optional<BeachSaying> beachSaying(const Beach& beach, QSizeF size, const QString& id) {
    const auto it = std::find_if(beach.shells.begin(), beach.shells.end(), [&](const Shell& s) { return s.id == id; });
    if (it == beach.shells.end())
        return std::nullopt;
    const std::size_t index = std::size_t(it - beach.shells.begin());
    const ShellPlace place =
        shellPlace(id, index, beach.shells.size(), size, beach.shoreOut, beach.keepLeading, beach.keepTrailing);
    const double w = size.width();
    // A bubble 240 wide centred at 128 keeps 8 points from the edge. Below a width of 256 the
    // right-hand limit wins: w 240 gives 112.
    return BeachSaying{index, QPointF(std::min(w - 128, std::max(128.0, place.at.x())), place.at.y() - 30),
                       std::min(w - 16, 240.0)};
}

void drawBeachSand(QPainter& p, const Beach& beach, QSizeF size) {
    const double w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return;
    const bool night = beach.night();
    const QRectF whole(0, 0, w, h);
    const QPainterPath sand = shorelineRegion(whole, beach.shore);
    const SandColors colours = sandColors(beach.phase, beach.dark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(sand, sceneColor(colours.fill));

    // The band's tint, 14 points down from the water line.
    p.save();
    p.setClipRect(QRectF(0, 0, w, beach.shore + 14));
    // The fade spans the whole height, not the clipped strip: with h 100 and the shore at 40, the
    // tint there still has 60% of its strength.
    QLinearGradient band(0, 0, 0, h);
    band.setColorAt(0, sceneColor(colours.band));
    band.setColorAt(1, sceneColor(colours.band, 0));
    p.fillPath(sand, band);
    p.restore();

    // The sky on the wet sand, 9 points deep.
    p.save();
    p.setClipRect(QRectF(0, 0, w, beach.shore + 9));
    QLinearGradient wet(0, 0, 0, h);
    wet.setColorAt(0, sceneColor(beach.skyLight, night ? 0.18 : 0.30));
    wet.setColorAt(1, sceneColor(beach.skyLight, 0));
    p.fillPath(sand, wet);
    p.restore();

    // The glint at the water's edge, on the sand side only.
    if (beach.shine > 0) {
        p.save();
        p.setClipPath(sand);
        const QPointF centre(beach.glintX, beach.shore + 5);
        QRadialGradient glint(centre, 22);
        glint.setColorAt(0, sceneColor(beach.glint, beach.shine * 0.22));
        glint.setColorAt(1, sceneColor(beach.glint, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glint);
        p.drawEllipse(centre, 22, 5);
        p.restore();
    }

    // Without this the caller's brush would fill the open wave paths.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, night ? 0.32f : 0.75f), 1.1));
    p.drawPath(shoreWave(whole, beach.shore, 0.8));
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, night ? 0.10f : 0.28f), 0.8));
    p.drawPath(shoreWave(whole, beach.shore + 5, 1.9));
    p.restore();
}

// `shown` gets the index in beach.shells, which shellPlaces keeps.
void drawBeachShells(QPainter& p, const Beach& beach, QSizeF size, const std::function<double(std::size_t)>& shown) {
    const std::vector<ShellPlace> places = shellPlaces(beach, size);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double opacity = shown(i);
        if (opacity <= 0)
            continue;
        p.save();
        // Multiplied, so a fade already set on the painter still applies: 0.5 and 0.4 give 0.2.
        p.setOpacity(p.opacity() * opacity);
        drawShellView(p, beach.shells[i].kind, places[i].at, places[i].turn, beach.night());
        p.restore();
    }
}

void drawBeachSaying(QPainter& p, const Beach& beach, QSizeF size, const QString& id, double opacity) {
    const std::optional<BeachSaying> saying = beachSaying(beach, size, id);
    if (!saying || opacity <= 0)
        return;
    const Shell& shell = beach.shells[saying->index];
    p.save();
    p.setOpacity(p.opacity() * opacity);
    drawShellSaying(p, shell, shellSayingFrame(shell, saying->centre, saying->maxWidth), beach.dark);
    p.restore();
}

} // namespace brx
