/*
 * Turns a snapshot into one flat map of texts, colours and layout numbers, by one of two builders.
 * entryModel writes the keys both looks share, then hands the same map to plainModel or
 * glassModel, which take their texts from plainLines or glassLines and add the inks and the sky.
 * For the large family each builder first makes a probe of the lines with the most rows, adds up
 * the heights that probe needs, lets largeVariant choose a row count and makes the lines again
 * with it. Nothing is remembered between calls; the moment comes in as `now`.
 */
#include "widget/UpNextEntry.h"

#include "shared/BrandMark.h"
#include "ui/DayLight.h"
#include "ui/GlassSurface.h"
#include "ui/SkyPhase.h"
#include "widget/GlassUpNextLines.h"
#include "widget/UpNextTimeline.h"

#include <QColor>
#include <QVariantList>
#include <array>
#include <utility>

namespace brx {

namespace {

using widget::Family;

// Channels are shares from 0 to 1, as fromRgbF reads them, not 0 to 255.
QColor color(const Paper::RGBA& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }

// Replaces the colour's own alpha rather than scaling it: a colour at 0.5 asked for 0.3 comes out
// at 0.3, not 0.15.
QColor withAlpha(const Paper::RGBA& c, double alpha) {
    Paper::RGBA a = c;
    a.alpha = alpha;
    return color(a);
}

// Inside the window's edge on every side.
constexpr double kPadding = 14;

// The heights the large layouts are measured with, at their fonts: what
// stands in every variant, and each row more.
constexpr double kPlainHeader = 72;
// Added once for the free time, once for the waiting or stale line and once for the overflow,
// where the probe has them.
constexpr double kPlainLine = 16;
constexpr double kPlainRow = 36;
constexpr double kPlainSpacing = 10;
constexpr double kGlassHeader = 58;
// The item row counts as fixed height, so the number largeVariant chooses for the glass look is of
// the list rows alone.
constexpr double kGlassItemRow = 70;
constexpr double kGlassLine = 16;
constexpr double kGlassListRow = 36;
constexpr double kGlassSpacing = 8;

// Small has tighter item numbers; medium and large share one set. The padding and the two large
// spacings are the constants the row fitting uses, so drawing and measuring move together. The
// fonts are plain numbers here, so changing one means measuring the heights above again.
QVariantMap metrics(Family family) {
    const bool small = family == Family::small;
    return {
        {QStringLiteral("padding"), kPadding},
        // The plain look.
        {QStringLiteral("brandSpacing"), 5},
        {QStringLiteral("markSize"), 14},
        {QStringLiteral("brandFont"), 10.5},
        {QStringLiteral("captionFont"), 11.5},
        {QStringLiteral("bigNumberFont"), 34},
        {QStringLiteral("clearFont"), 27},
        {QStringLiteral("rowNameFont"), 12},
        {QStringLiteral("rowDueFont"), 10.5},
        {QStringLiteral("rowTitleFont"), 11.5},
        {QStringLiteral("rowSymbolFont"), 10},
        {QStringLiteral("overflowFont"), 10.5},
        {QStringLiteral("staleFont"), 10},
        {QStringLiteral("stackSpacer"), 6},
        {QStringLiteral("mediumSpacing"), 14},
        {QStringLiteral("mediumSummaryWidth"), 124},
        {QStringLiteral("largeSpacing"), kPlainSpacing},
        {QStringLiteral("rowListSpacing"), 7},
        {QStringLiteral("rowSpacing"), 7},
        {QStringLiteral("rowSymbolWidth"), 14},
        {QStringLiteral("rowSymbolHeight"), 15},
        {QStringLiteral("overflowIndent"), 21},
        {QStringLiteral("dividerOpacity"), 0.5},
        {QStringLiteral("largeMeetingWidth"), 170},
        {QStringLiteral("notConnectedSpacing"), 6},
        // The glass look.
        {QStringLiteral("glassMediumSpacing"), 12},
        {QStringLiteral("glassSummaryWidth"), 132},
        {QStringLiteral("glassLargeSpacing"), kGlassSpacing},
        {QStringLiteral("countsFont"), 12},
        {QStringLiteral("meetingFont"), 11.5},
        {QStringLiteral("itemNameFont"), small ? 12 : 13},
        {QStringLiteral("itemDueFont"), 11},
        {QStringLiteral("itemTitleFont"), small ? 11 : 12},
        {QStringLiteral("itemIcon"), small ? 22 : 28},
        {QStringLiteral("itemSpacing"), small ? 7 : 9},
        {QStringLiteral("itemPadding"), small ? 8 : 10},
        {QStringLiteral("itemRadius"), 14},
        {QStringLiteral("listNameFont"), 12},
        {QStringLiteral("listTitleFont"), 11.5},
        {QStringLiteral("listDueFont"), 10.5},
        {QStringLiteral("listIcon"), 20},
        {QStringLiteral("listSpacing"), 8},
        {QStringLiteral("listPaddingX"), 9},
        {QStringLiteral("listPaddingY"), 6},
        {QStringLiteral("listRadius"), 11},
        {QStringLiteral("listStackSpacing"), 4},
        {QStringLiteral("overflowIndentGlass"), 4},
        {QStringLiteral("edgeWidth"), kGlassEdgeWidth},
        {QStringLiteral("logoShare"), 0.78},
        {QStringLiteral("symbolShare"), 0.5},
        {QStringLiteral("glowSize"), 92},
        {QStringLiteral("glowInner"), 2},
    };
}

// `ink`, moved toward white (over a dark ground) or black (over a light one)
// in small steps until it reads at `ratio` on `ground`.
Paper::RGBA legibleOn(Paper::RGBA ink, const Paper::RGBA& ground, double ratio = 4.5) {
    // At a luminance near 0.18 black and white contrast about equally with the ground, roughly 4.6
    // to 1 each, so going to the far side of it can reach the default ratio.
    const bool darkGround = Paper::relativeLuminance(ground.red, ground.green, ground.blue) < 0.18;
    const Paper::RGBA toward = darkGround ? Paper::RGBA{1, 1, 1, 1} : Paper::RGBA{0, 0, 0, 1};
    // Each step blends from the last result, and an ink that already reads is returned untouched.
    // After 20 steps the loop gives up, so a caller gets the nearest ink reached, not a promise of
    // the ratio.
    for (int step = 0; step < 20 && Paper::contrastRatio(ink, ground) < ratio; ++step)
        ink = Paper::blend({ink}, {toward}, 0.05).front();
    return ink;
}

// The glow's strength: as given, or less where text over the top of the
// sky would not read against it.
double legibleGlow(const Paper::RGBA& top, const Paper::RGBA& glow, double opacity, const Paper::RGBA& ink) {
    // Tries 0.7, 0.65, 0.6 and so on for a start of 0.7, laying the glow over the sky's top colour
    // each time, and stops at the first strength where the ink reaches 4.5.
    for (; opacity > 0; opacity -= 0.05) {
        Paper::RGBA g = glow;
        g.alpha = opacity;
        if (Paper::contrastRatio(ink, Paper::over(g, top)) >= 4.5)
            break;
    }
    // Steps of 0.05 do not land exactly on zero in floating point, so the last one may leave a
    // tiny negative opacity.
    return std::max(opacity, 0.0);
}

// The map carries no optionals: an absent text becomes an empty one, and the view cannot tell the
// two apart.
QString text(const std::optional<QString>& t) { return t.value_or(QString()); }

// No meeting gives an empty map. The time carries its own separator, so it can follow the name
// directly.
QVariantMap meetingMap(const std::optional<widget::UpNextMeeting>& m, const QColor& soon, const QColor& later) {
    if (!m)
        return {};
    return {{QStringLiteral("name"), m->name},
            {QStringLiteral("time"), QStringLiteral(" · ") + m->time},
            {QStringLiteral("owed"), text(m->owed)},
            {QStringLiteral("iconColor"), m->soon ? soon : later},
            {QStringLiteral("glyph"), widget::symbolGlyph(QStringLiteral("calendar"))}};
}

// The glyph is filled in even when the row has a logo, so both are at hand in the map.
QVariantMap glassRowMap(const widget::GlassRow& row) {
    return {{QStringLiteral("name"), row.name},
            {QStringLiteral("title"), row.title},
            {QStringLiteral("glyph"), widget::symbolGlyph(row.symbol)},
            {QStringLiteral("due"), text(row.due)},
            {QStringLiteral("logo"), row.logo.value_or(QString())},
            {QStringLiteral("logoInk"), row.logoInk},
            {QStringLiteral("link"), row.link}};
}

// Pairs colours and positions by index and stops at the shorter list, so a surplus on either side
// is dropped.
QVariantList stopList(const std::vector<QColor>& colors, const std::vector<double>& at) {
    QVariantList out;
    for (std::size_t i = 0; i < colors.size() && i < at.size(); ++i)
        out.push_back(QVariantMap{{QStringLiteral("color"), colors[i]}, {QStringLiteral("position"), at[i]}});
    return out;
}

void plainModel(QVariantMap& m, const WidgetSnapshot& s, Family family, Timestamp now, bool linksRows,
                const Paper::Look& look, const Sky::Place& place) {
    const QSize size = widget::familySize(family);
    // Counts for the large family only; plainLines takes three rows for medium and none for small
    // whatever it is given.
    int rows = 6;
    if (family == Family::large) {
        // The probe asks for the most rows to learn which optional lines this snapshot brings,
        // since each takes height away from the rows.
        const widget::UpNextLines probe = widget::plainLines(s, family, now, linksRows, 6);
        double fixed = kPlainHeader + 1 + 3 * kPlainSpacing;
        if (probe.free)
            fixed += kPlainLine + kPlainSpacing;
        // Waiting and stale are given one line between them, so having both costs no more than
        // having one.
        if (probe.waiting || probe.stale)
            fixed += kPlainLine + kPlainSpacing;
        if (probe.overflow)
            fixed += kPlainLine;
        // The large window leaves 382 - 28 = 354. With free time and a waiting line the fixed part
        // is 103 + 26 + 26 = 155, so six rows need 371 and do not fit, while five need 335 and do.
        // plainLines clamps to the same range of 2 to 6, so the choice passes through it
        // unchanged.
        rows = widget::largeVariant(size.height() - 2 * kPadding, fixed, kPlainRow, {6, 5, 4, 3, 2});
    }
    const widget::UpNextLines lines = widget::plainLines(s, family, now, linksRows, rows);
    // Indexed by the layout's numeric value, so the names must stay in the enum's order.
    static const char* const layouts[] = {"notConnected", "glass", "small", "medium", "large"};
    m[QStringLiteral("layout")] = QLatin1String(layouts[int(lines.layout)]);

    // The sky: the window's colour under a faint gradient of the day's phase.
    const std::vector<Paper::RGBA> sky = skyColors(now, look.dark, place.latitude, place.longitude);
    const DayPhase phase = dayPhase(now, place.latitude, place.longitude);
    // The dark scheme takes one strength at every hour; only the light scheme thins the tint, at
    // dusk and night.
    const double strength = look.dark ? 0.42 : (phase == DayPhase::dusk || phase == DayPhase::night) ? 0.16 : 0.3;
    // Contrast is measured against an opaque colour: the window with the first sky colour laid
    // over it, which is the strongest tint the gradient reaches. Without sky colours it is the
    // bare window.
    const Paper::RGBA window = Paper::opaqueSurfaceColor(Paper::Surface::list, look);
    Paper::RGBA top = window;
    if (!sky.empty()) {
        Paper::RGBA tint = sky[0];
        tint.alpha = strength;
        top = Paper::over(tint, window);
    }
    const QColor ink = color(Paper::resolve(Paper::Role::ink, look));
    // The named colours where they are text, held legible on the sky.
    const QColor dusk = color(legibleOn(look.dark ? Paper::duskInkDark : Paper::duskColor, top));
    // The scheme comes from `look` here, while the glass look resolves this same colour by the
    // sky's darkness.
    const QColor vesk = color(legibleOn(Paper::resolve(Paper::paperAliasColorA, look), top));
    m[QStringLiteral("ink")] = ink;
    m[QStringLiteral("inkSoft")] = color(Paper::resolve(Paper::Role::inkSoft, look));
    m[QStringLiteral("inkFaint")] = color(Paper::resolve(Paper::Role::inkFaint, look));
    m[QStringLiteral("vesk")] = vesk;
    m[QStringLiteral("ok")] = color(Paper::resolve(Paper::Role::kelp, look));
    m[QStringLiteral("dusk")] = dusk;
    // Held to a ratio of 3 instead of the default 4.5, so it may stay closer to its own colour
    // than the two above.
    m[QStringLiteral("seaglass")] = color(legibleOn(Paper::seaglassColor, top, 3));
    m[QStringLiteral("rule")] = color(Paper::resolve(Paper::Role::rule, look));

    m[QStringLiteral("window")] = color(window);
    // The tint falls from full strength to 0.55 of it at 0.4 of the height, then to nothing at
    // 0.85: a strength of 0.3 gives 0.3, 0.165 and 0. With fewer than two sky colours the key is
    // left out of the map.
    if (sky.size() >= 2)
        m[QStringLiteral("skyStops")] = stopList({withAlpha(sky[0], strength), withAlpha(sky[1], strength * 0.55),
                                                  QColor(0, 0, 0, 0)},
                                                 {0, 0.4, 0.85});

    m[QStringLiteral("brand")] = QStringLiteral("Brenvix");
    m[QStringLiteral("markPath")] = BrandMark::svgPathText(BrandMark::path(QRectF(0, 0, 14, 14)));
    m[QStringLiteral("notConnected")] = lines.notConnected;
    m[QStringLiteral("clear")] = lines.clear;
    // A text, not a number: it reads "Clear" when nothing needs the user.
    m[QStringLiteral("count")] = lines.count;
    m[QStringLiteral("needYou")] = lines.needYou;
    m[QStringLiteral("minutes")] = lines.minutes;
    // The large header's one line: "need you" and " · about 9 min".
    m[QStringLiteral("minutesRun")] =
        lines.minutes.isEmpty() || lines.clear ? QString() : QStringLiteral(" · ") + lines.minutes;
    // The icon takes the dusk ink when the meeting is soon and the other one before that, both
    // already held legible on the sky.
    m[QStringLiteral("meeting")] = meetingMap(lines.meeting, dusk, vesk);
    m[QStringLiteral("stale")] = text(lines.stale);
    QVariantList rowList;
    for (const widget::UpNextRow& r : lines.rows)
        rowList.push_back(QVariantMap{{QStringLiteral("name"), r.name},
                                      {QStringLiteral("title"), r.title},
                                      {QStringLiteral("glyph"), widget::symbolGlyph(r.symbol)},
                                      {QStringLiteral("due"), text(r.due)},
                                      {QStringLiteral("link"), r.link}});
    m[QStringLiteral("rows")] = rowList;
    m[QStringLiteral("overflow")] = text(lines.overflow);
    m[QStringLiteral("rowsNote")] = text(lines.rowsNote);
    m[QStringLiteral("free")] = text(lines.free);
    m[QStringLiteral("freeGlyph")] = widget::symbolGlyph(QStringLiteral("arrow.turn.down.right"));
    m[QStringLiteral("waiting")] = text(lines.waiting);
    m[QStringLiteral("waitingGlyph")] = widget::symbolGlyph(QStringLiteral("hourglass"));
}

void glassModel(QVariantMap& m, const WidgetSnapshot& s, Family family, Timestamp now, bool linksRows,
                const Paper::Look& look, const Sky::Place& place) {
    const QSize size = widget::familySize(family);
    int listRows = 4;
    if (family == Family::large) {
        // The probe takes the same contrast and place as the final call below, so the two differ
        // only in the number of list rows.
        const widget::GlassLines probe = widget::glassLines(s, family, now, linksRows, look.highContrast, place, 4);
        double fixed = kGlassHeader + kGlassSpacing + kGlassItemRow + 2 * kGlassSpacing;
        if (probe.overflow)
            fixed += kGlassLine;
        if (probe.waiting || probe.stale)
            fixed += kGlassLine;
        // The fixed part is 58 + 8 + 70 + 16 = 152, or 184 with both extra lines. Four list rows
        // add 144, which makes 328 of the 354 there are, so all four fit; the smaller tries matter
        // once a height above grows.
        listRows = widget::largeVariant(size.height() - 2 * kPadding, fixed, kGlassListRow, {4, 3, 2, 1, 0});
    }
    const widget::GlassLines lines = widget::glassLines(s, family, now, linksRows, look.highContrast, place, listRows);
    static const char* const layouts[] = {"small", "medium", "large"};
    // Indexed by the family's numeric value, unlike the plain look's table, which goes by the
    // layout.
    m[QStringLiteral("layout")] = QLatin1String(layouts[int(family)]);
    m[QStringLiteral("dark")] = lines.dark;
    // Dark follows the sky at `now`, not the desktop, so at night the rows have dark inks and
    // fills on a light desktop too. Only the contrast is taken from `look`.
    const Paper::Look scheme{.dark = lines.dark, .reduceTransparency = false, .highContrast = look.highContrast};
    const QColor dusk = color(lines.dark ? Paper::duskInkDark : Paper::duskColor);
    m[QStringLiteral("primary")] = color(lines.primary);
    m[QStringLiteral("secondary")] = color(lines.secondary);
    m[QStringLiteral("vesk")] = color(Paper::resolve(Paper::paperAliasColorA, scheme));
    m[QStringLiteral("dusk")] = dusk;
    // The rows' own inks: the scheme's, not the sky's.
    m[QStringLiteral("rowInk")] = color(Paper::resolve(Paper::Role::ink, scheme));
    m[QStringLiteral("rowInkSoft")] = color(Paper::resolve(Paper::Role::inkSoft, scheme));
    m[QStringLiteral("rowFill")] = color(glassTint(GlassKind::row, lines.dark));
    m[QStringLiteral("rowLiftedFill")] = color(glassTint(GlassKind::rowLifted, lines.dark));
    m[QStringLiteral("edge")] = color(Paper::RGBA{1, 1, 1, lines.dark ? 0.1 : 0.45});

    const widget::GlassSky sky = widget::glassSky(now, place);
    std::vector<QColor> colors;
    std::vector<double> at;
    for (std::size_t i = 0; i < sky.stops.size(); ++i) {
        colors.push_back(color(sky.stops[i]));
        // Spreads the stops evenly from 0 to 1: with 13 of them the seventh lands on 6 / 12 = 0.5.
        // A single stop is put at 0, as the division would be zero by zero.
        at.push_back(sky.stops.size() > 1 ? double(i) / double(sky.stops.size() - 1) : 0);
    }
    m[QStringLiteral("skyStops")] = stopList(colors, at);
    m[QStringLiteral("glow")] = sky.glow;
    m[QStringLiteral("glowOpacity")] =
        sky.stops.empty() ? 0.7 : legibleGlow(sky.stops.front(), sky.glowColor, 0.7, lines.secondary);
    m[QStringLiteral("glowColor")] = color(sky.glowColor);
    // The same red, green and blue at alpha 0, so a gradient from glowColor to this changes in
    // opacity alone.
    m[QStringLiteral("glowClear")] = withAlpha(sky.glowColor, 0);
    // The x is a share and becomes points here, 0.7 of 364 being 254.8; the y is in points
    // already.
    m[QStringLiteral("glowX")] = sky.glowX * size.width();
    m[QStringLiteral("glowY")] = sky.glowY;

    m[QStringLiteral("headline")] = lines.headline;
    m[QStringLiteral("headlineSize")] = lines.headlineSize;
    m[QStringLiteral("headlineLines")] = lines.headlineLines;
    m[QStringLiteral("counts")] = text(lines.counts);
    // Both inks are dusk, so a meeting being soon does not change its icon on glass.
    m[QStringLiteral("meeting")] = meetingMap(lines.meeting, dusk, dusk);
    m[QStringLiteral("stale")] = text(lines.stale);
    // An empty map stands for no item, as it does for no meeting.
    m[QStringLiteral("item")] = lines.item ? glassRowMap(*lines.item) : QVariantMap();
    QVariantList list;
    for (const widget::GlassRow& r : lines.listRows)
        list.push_back(glassRowMap(r));
    m[QStringLiteral("listRows")] = list;
    m[QStringLiteral("overflow")] = text(lines.overflow);
    m[QStringLiteral("waiting")] = text(lines.waiting);
    m[QStringLiteral("waitingGlyph")] = widget::symbolGlyph(QStringLiteral("hourglass"));
}

} // namespace

// The large height feeds the row fitting in both builders, so changing it changes how many rows
// appear. A value outside the enum gets the medium size, matching the name familyName gives it.
QSize widget::familySize(Family family) {
    switch (family) {
    case Family::small: return {170, 170};
    case Family::medium: return {364, 170};
    case Family::large: return {364, 382};
    }
    return {364, 170};
}

// Compares against familyName, so the spelling lives in one place. The match is exact and
// case-sensitive: "Medium" gives nothing. A new family has to be added to this list to be found.
std::optional<widget::Family> widget::familyNamed(const QString& name) {
    for (const Family f : {Family::small, Family::medium, Family::large})
        if (familyName(f) == name)
            return f;
    return std::nullopt;
}

QString widget::familyName(Family family) {
    switch (family) {
    case Family::small: return QStringLiteral("small");
    case Family::medium: return QStringLiteral("medium");
    case Family::large: return QStringLiteral("large");
    }
    return QStringLiteral("medium");
}

// Looks the symbol up by exact name. The result can be longer than one character, as for
// "terminal". The array's size is written out, so removing an entry without lowering the 8 leaves
// a pair of null pointers at the end.
QString widget::symbolGlyph(const QString& symbol) {
    static const std::array<std::pair<const char*, const char*>, 8> glyphs{{
        {"envelope", "\u2709"},
        {"number", "#"},
        {"terminal", "\u203a_"},
        {"calendar", "\u25a6"},
        {"hourglass", "\u25f7"},
        {"arrow.turn.down.right", "\u21b3"},
        {"person", "\u263a"},
        {"checkmark", "\u2713"},
    }};
    for (const auto& [name, glyph] : glyphs)
        if (symbol == QLatin1String(name))
            return QString::fromUtf8(glyph);
    return QStringLiteral("\u2022");
}


QVariantMap widget::entryModel(const WidgetSnapshot& s, Family family, Timestamp now, bool linksRows,
                               const Paper::Look& look, const Sky::Place& place) {
    const QSize size = familySize(family);
    QVariantMap m{{QStringLiteral("width"), size.width()},
                  {QStringLiteral("height"), size.height()},
                  {QStringLiteral("family"), familyName(family)},
                  {QStringLiteral("openLink"), QLatin1String(kOpenLink)},
                  {QStringLiteral("m"), metrics(family)}};
    // plainLines makes its own test for the glass look and answers it with a layout and no texts,
    // so the two tests have to agree or the plain map comes out blank.
    const bool glass = isGlass(s);
    m[QStringLiteral("glass")] = glass;
    if (glass)
        glassModel(m, s, family, now, linksRows, look, place);
    else
        plainModel(m, s, family, now, linksRows, look, place);
    return m;
}

} // namespace brx
