#pragma once

// The small things drawn on the shore of the all-clear scenes: the sand's
// colours, the wavy water line, today's shells, the seasonal visitor and a
// shell's saying. Each draws with QPainter in the scene's points; the stars
// and the moon are the skies' own (ui/SkyLife.h).
//
// Still missing: the glass surfaces' own shell, visitor and beach views;
// until they are built these plain drawings stand in for them.

#include "ui/DayPhase.h"
#include "ui/Paper.h"
#include "ui/Shells.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <optional>

class QPainter;

namespace brx {

// The shells as QML passes them: a list of maps with "id", "kind" (the
// kind's number, scallop 0 ... glass 3), "line", "detail" and "closedAt"
// (a date).
std::vector<Shell> shellsFromVariant(const QVariantList& list);
QVariantList shellsToVariant(const std::vector<Shell>& shells);

enum class Season { halloween, winter };
enum class Surprise { birds, fish, dolphin, whale };

QColor sceneColor(const Paper::RGBA& c, double opacity = 1);

struct SandColors {
    Paper::RGBA dry;
    Paper::RGBA wet;
};
// The beach's sand by the phase of the day and the scheme; wet is darker.
SandColors sandColors(DayPhase phase, bool dark);

// The sea's top and bottom colours: deep blue at dusk, at night and in the
// dark scheme, else a day blue.
struct SeaColors {
    Paper::RGBA top;
    Paper::RGBA bottom;
};
SeaColors seaColors(DayPhase phase, bool dark);

// An open wavy line across `rect` from its left edge to its right through
// 41 evenly spaced points a few points about height `y`, its waves shifted
// by `phase`.
QPainterPath shorelinePath(const QRectF& rect, double y, double phase);

// One of today's shells, centred at `centre`, scaled and turned (degrees).
void drawShell(QPainter& painter, Shell::Kind kind, QPointF centre, double scale, double turn, bool night);
// The radius (scaled) within which a click takes a shell.
inline constexpr double kShellReach = 9;

// A seasonal figure standing with its bottom centre at `foot`.
void drawSeasonVisitor(QPainter& painter, Season season, QPointF foot, double scale, bool night);

// A speech bubble of `text`, at most `maxWidth` wide, centred at `centre`;
// gives the bubble's rectangle.
QRectF sayingFrame(const QString& text, QPointF centre, double maxWidth);
void drawSaying(QPainter& painter, const QString& text, const QRectF& frame, bool dark);

} // namespace brx
