#pragma once

// The beach of the all-clear scenes: the sand under a gently waving water
// line, two foam lines at the water's edge, the sky's reflection on the wet
// sand, the light's glint where water meets sand, and one shell for every
// item closed today, each uncovered as the water goes out past it. Where a
// shell lies, how it is turned and which slot it takes follow from its id
// alone, so it keeps its place across redraws and launches. Points, y down,
// from the beach's top-left corner.

#include "ui/DayPhase.h"
#include "ui/Paper.h"
#include "ui/Shells.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace brx {

struct Beach {
    std::vector<Shell> shells; // in the host's order, which gives each its slot
    double shore = 0;          // the water line now
    double shoreOut = 0;       // the water line furthest out
    DayPhase phase = DayPhase::day;
    bool dark = false;
    Paper::RGBA skyLight;      // reflected on the wet sand
    double glintX = 0;
    Paper::RGBA glint;
    double shine = 0;          // the glint's strength, 0 for none
    double keepLeading = 0;    // margins no shell lies in
    double keepTrailing = 0;

    bool night() const { return phase == DayPhase::night || dark; }
};

struct ShellPlace {
    QPointF at;
    double turn = 0; // degrees
};

// The place of the shell at `index` of `count` on a beach of `size`: its
// slot of the free width, jittered within the slot's middle 60%, at or
// below shoreOut + 9 and at least 8 points above the bottom.
ShellPlace shellPlace(const QString& id, std::size_t index, std::size_t count, QSizeF size, double shoreOut,
                      double keepLeading, double keepTrailing);
std::vector<ShellPlace> shellPlaces(const Beach& beach, QSizeF size);
// A shell shows once the water line is more than 3 points above its centre.
inline bool shellUncovered(const ShellPlace& place, double shore) { return place.at.y() - 3 > shore; }
// How long a shell takes to fade in or out.
inline constexpr double kShellFade = 0.4;

// The open bubble: the first shell with that id, and where its bubble is
// centred (30 points above it, kept 128 points from either side, the right
// bound winning on a narrow beach); none when no shell has that id.
struct BeachSaying {
    std::size_t index = 0;
    QPointF centre;
    double maxWidth = 0;
};
std::optional<BeachSaying> beachSaying(const Beach& beach, QSizeF size, const QString& id);
// How long a bubble stays open by itself.
inline constexpr int kSayingMilliseconds = 4000;

// The sand, the band, the reflection, the glint and the two foam lines.
void drawBeachSand(QPainter& painter, const Beach& beach, QSizeF size);
// The shells, each at the opacity `shown` gives for its index.
void drawBeachShells(QPainter& painter, const Beach& beach, QSizeF size,
                     const std::function<double(std::size_t)>& shown);
// The open bubble of `id`, if a shell has it.
void drawBeachSaying(QPainter& painter, const Beach& beach, QSizeF size, const QString& id, double opacity);

} // namespace brx
