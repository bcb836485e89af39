#pragma once

// What the glass look of the widget shows for one snapshot, one size and one
// moment: the headline, the counts line, the meeting, the first item on its
// lifted glass and the list rows under it, and the inks, which follow the
// sky's phase at that moment rather than the desktop's scheme. Its sky: the
// phase's gradient and the sun's glow on its arc from sunrise to sunset.

#include "foundation/Timestamp.h"
#include "model/records/WidgetSnapshot.h"
#include "ui/Paper.h"
#include "ui/Sky.h"
#include "widget/UpNextLines.h"

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace brx::widget {

struct GlassRow {
    QString name;
    QString title;
    QString symbol;
    std::optional<QString> due;
    std::optional<QString> logo; // a logo the widget has, by name
    bool logoInk = false;        // drawn in the ink, not its own colours
    QString link;                // empty when rows are not links
};

struct GlassLines {
    Family family = Family::medium;
    bool dark = false; // dusk or night at the moment drawn
    Paper::RGBA primary;
    Paper::RGBA secondary;

    QString headline;
    double headlineSize = 19;
    int headlineLines = 3;

    // The counts line, where no item row stands.
    std::optional<QString> counts;
    std::optional<UpNextMeeting> meeting; // medium and large
    std::optional<QString> stale;
    std::optional<GlassRow> item;
    std::vector<GlassRow> listRows; // large only
    std::optional<QString> overflow;
    std::optional<QString> waiting; // large only
};

// The lines at `now`; `listRows` is how many list rows the large layout has
// room for under the item row (4 down to 0).
GlassLines glassLines(const WidgetSnapshot& snapshot, Family family, Timestamp now, bool linksRows,
                      bool increaseContrast, const Sky::Place& place, int listRows = 4);

// The sky behind the glass look at `date`: 13 colours top to bottom and,
// outside the night, the sun's glow.
struct GlassSky {
    std::vector<Paper::RGBA> stops;
    bool glow = false;
    Paper::RGBA glowColor;
    // The glow's centre: x as a share of the width, y in points from the top.
    double glowX = 0.7;
    double glowY = 26;
};
GlassSky glassSky(Timestamp date, const Sky::Place& place);

// How far the sun has run from sunrise (0) to sunset (1) at `date`, held
// within those two.
double sunProgress(Timestamp date, const Sky::SunDay& day);

// The names of the logos the widget can draw; any other name in the file
// falls back to the item's symbol.
bool knownLogo(const QString& name);

// How many rows the large layouts have room for: the first of `tries` whose
// rows, each `perRow` high, fit with `fixed` into `available`; the last of
// `tries` when none does.
int largeVariant(double available, double fixed, double perRow, const std::vector<int>& tries);

} // namespace brx::widget
