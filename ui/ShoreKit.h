#pragma once

// The small things drawn on the shore of the all-clear scenes: the sand's
// colours, the wavy water line, today's shells and what a shell says, the
// seasonal visitor, and the bottle on the sand with its note. Each draws
// with QPainter in the caller's points, so it renders on a QImage without a
// window as well; the stars and the moon are the skies' own (ui/SkyLife.h).

#include "ui/DayPhase.h"
#include "ui/Paper.h"
#include "ui/Shells.h"
#include "ui/SkySurprise.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <cstdint>
#include <optional>

class QPainter;

namespace brx {

struct Bottle;

// The shells as QML passes them: a list of maps with "id", "kind" (the
// kind's number, scallop 0 ... glass 3), "line", "detail" and "closedAt"
// (a date).
std::vector<Shell> shellsFromVariant(const QVariantList& list);
QVariantList shellsToVariant(const std::vector<Shell>& shells);

QColor sceneColor(const Paper::RGBA& c, double opacity = 1);

// The sand: its fill, and the band that tints it below the waterline.
struct SandColors {
    Paper::RGBA fill;
    Paper::RGBA band;
};
// By the raw phase and scheme: dawn and dusk share one dark pair; night
// ignores the scheme.
SandColors sandColors(DayPhase phase, bool dark);

// The sea's top and bottom colours: deep blue at dusk, at night and in the
// dark scheme, else a day blue.
struct SeaColors {
    Paper::RGBA top;
    Paper::RGBA bottom;
};
SeaColors seaColors(DayPhase phase, bool dark);

// An open wavy line across `rect` through 41 evenly spaced points about
// height `y`, its waves shifted by `phase` (radians).
QPainterPath shoreWave(const QRectF& rect, double y, double phase);
// The sand below the water line at `y`: the wave at phase 0.8, closed one
// point past the rect's bottom edge.
QPainterPath shorelineRegion(const QRectF& rect, double y);

// The per-shell randomness, the same on every run: a djb2 hash of the
// text's UTF-8 bytes (64-bit wrap), and the k-th SplitMix64 output from that
// seed as a fraction in steps of 0.0001 in [0, 0.9999].
std::uint64_t stableHash(const QString& text);
double seededFraction(std::uint64_t seed, std::uint64_t k);

// The four shells, each into the square (0, 0)-(s, s).
void drawScallop(QPainter& painter, double s);
void drawPearl(QPainter& painter, double s);
void drawSnail(QPainter& painter, double s);
void drawSeaGlass(QPainter& painter, double s);
void drawShellKind(QPainter& painter, Shell::Kind kind, double s);

// A shell as it lies on the sand: its 14-point drawing centred at `centre`,
// turned by `turn` degrees, dimmed at night, with a faint shadow.
inline constexpr double kShellSide = 14;
void drawShellView(QPainter& painter, Shell::Kind kind, QPointF centre, double turn, bool night);
// Where a click takes the shell centred at `centre`: its frame grown by 4
// points on every side.
QRectF shellHitFrame(QPointF centre);
// The shell's accessible label: its line, ", " and its caption.
QString shellLabel(const Shell& shell);

// A shell's speech bubble: its line over its caption (at most two lines),
// no wider than `maxWidth`, at its ideal size, centred at `centre`.
QRectF shellSayingFrame(const Shell& shell, QPointF centre, double maxWidth);
// Its caption as the bubble shows it: at most two lines, a longer one cut
// at the end of the second with "…".
QString shellSayingCaption(const Shell& shell, double maxWidth);
void drawShellSaying(QPainter& painter, const Shell& shell, const QRectF& frame, bool dark);

// The seasonal figures, each in its own canvas `h` high (22 wide).
void drawPumpkin(QPainter& painter, bool night, double h);
void drawSnowman(QPainter& painter, bool night, double h);
// The canvas of a season's figure: 22 × 18 for the pumpkin, 22 × 26 (shown
// at 1.3 times about its bottom centre) for the snowman.
QSizeF seasonCanvas(Season season);
double seasonScale(Season season);
// The figure standing with its canvas's bottom centre at `foot`.
void drawSeasonVisitor(QPainter& painter, Season season, QPointF foot, bool night);
// Where that figure stands, as drawn (scaled), and what it says: its
// tooltip and its label for assistive technology.
QRectF seasonVisitorFrame(Season season, QPointF foot);
QString seasonVisitorTip(Season season);
QString seasonVisitorLabel(Season season);

// The bottle on the sand: a 24 × 18 canvas centred at `centre`, turned by
// +4° when rocked and −4° when not.
inline constexpr QSizeF kBottleCanvas{24, 18};
void drawBottle(QPainter& painter, bool night);
void drawBottleOnSand(QPainter& painter, QPointF centre, double rock, bool night);
QString bottleLabel();

// The opened note of a bottle: its title over its note, as wide as
// `width`, as tall as its text; at `topLeft`.
QRectF bottleNoteFrame(const Bottle& bottle, QPointF topLeft, double width);
void drawBottleNote(QPainter& painter, const Bottle& bottle, const QRectF& frame, bool dark);

} // namespace brx
