/*
 * Paints and measures the small figures of the shore with QPainter, keeping nothing between calls.
 * Colours, the wavy water line and the seeded fractions depend on their arguments alone. Bubbles
 * and notes work in pairs: a frame function measures the text and returns a rectangle, and the
 * draw function measures again from that rectangle's width, so both need the same fonts and
 * padding. Figures are painted in a small canvas at the origin, and a second function moves, turns
 * or scales the painter to put that canvas in place.
 */
#include "ui/ShoreKit.h"

#include "model/records/Bottle.h"
#include "ui/Theme.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx {

namespace {


// Sizes are whole pixels and at least 1, because QFont rejects a pixel size of zero or less.
// Measuring and painting both come through here, so a text is drawn at the size it was measured.
QFont sceneFont(ThemeFont which) {
    const FontLook look = themeFont(which);
    QFont font = toQFont(look);
    font.setPixelSize(std::max(1, int(std::lround(look.size))));
    return font;
}

QColor kitHex(unsigned rgb, double opacity = 1) {
    QColor c(QRgb(rgb & 0xFFFFFF));
    c.setAlphaF(float(opacity));
    return c;
}

QColor kitRgb(double r, double g, double b, double opacity = 1) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(opacity));
}

QColor kitWhite(double opacity) { return kitRgb(1, 1, 1, opacity); }

// A soft shadow under a rounded card: a few widening rounded rectangles of
// falling strength.
void cardShadow(QPainter& p, const QRectF& frame, double radius, double opacity, double blur, QPointF offset) {
    p.save();
    p.setPen(Qt::NoPen);
    const int steps = 4;
    // Goes from the widest layer to the narrowest, each at a quarter of the strength, so they add
    // up towards the card. With blur 4 they reach 2, 1.5, 1 and 0.5 points past the frame on each
    // side.
    for (int k = steps; k >= 1; --k) {
        const double grow = blur * k / steps;
        p.setBrush(kitRgb(0, 0, 0, opacity / steps));
        p.drawRoundedRect(frame.translated(offset).adjusted(-grow / 2, -grow / 2, grow / 2, grow / 2), radius + grow / 2,
                          radius + grow / 2);
    }
    p.restore();
}

} // namespace

// Missing texts are read as empty, and the kind is held to 0 to 3: a missing or negative one
// becomes a scallop and 9 becomes glass. A fifth kind needs that upper bound raised.
std::vector<Shell> shellsFromVariant(const QVariantList& list) {
    std::vector<Shell> out;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        Shell s;
        s.id = m.value(QStringLiteral("id")).toString();
        s.kind = Shell::Kind(std::clamp(m.value(QStringLiteral("kind")).toInt(), 0, 3));
        s.line = m.value(QStringLiteral("line")).toString();
        s.detail = m.value(QStringLiteral("detail")).toString();
        s.closedAt = Timestamp::fromUnixSeconds(double(m.value(QStringLiteral("closedAt")).toDateTime().toMSecsSinceEpoch()) / 1000);
        out.push_back(std::move(s));
    }
    return out;
}

// Times go out as whole milliseconds, so a shell sent through here and back may lose a fraction of
// one and then no longer compare equal.
QVariantList shellsToVariant(const std::vector<Shell>& shells) {
    QVariantList out;
    for (const Shell& s : shells)
        out.push_back(QVariantMap{
            {QStringLiteral("id"), s.id},
            {QStringLiteral("kind"), int(s.kind)},
            {QStringLiteral("line"), s.line},
            {QStringLiteral("detail"), s.detail},
            {QStringLiteral("closedAt"),
             QDateTime::fromMSecsSinceEpoch(qint64(std::llround(s.closedAt.unixSeconds() * 1000)))},
        });
    return out;
}

QColor sceneColor(const Paper::RGBA& c, double opacity) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(std::clamp(c.alpha * opacity, 0.0, 1.0)));
}

SandColors sandColors(DayPhase phase, bool dark) {
    using Paper::RGBA;
    // Dawn and dusk return from the switch in the light scheme alone; in the dark one they break
    // out of it and share the last return.
    switch (phase) {
    case DayPhase::night: return {RGBA::bytes(52, 54, 74), RGBA::bytes(38, 40, 57)};
    case DayPhase::day:
        return dark ? SandColors{RGBA::bytes(88, 83, 78), RGBA::bytes(67, 64, 61)}
                    : SandColors{RGBA::bytes(233, 220, 194), RGBA::bytes(205, 187, 156)};
    case DayPhase::dawn:
        if (!dark)
            return {RGBA::bytes(238, 216, 196), RGBA::bytes(211, 182, 160)};
        break;
    case DayPhase::dusk:
        if (!dark)
            return {RGBA::bytes(216, 180, 150), RGBA::bytes(180, 141, 116)};
        break;
    }
    return {RGBA::bytes(85, 65, 59), RGBA::bytes(64, 48, 44)};
}

SeaColors seaColors(DayPhase phase, bool dark) {
    if (dark || phase == DayPhase::dusk || phase == DayPhase::night)
        return {Paper::RGBA::bytes(24, 38, 74), Paper::RGBA::bytes(12, 19, 40)};
    return {Paper::RGBA::bytes(157, 194, 220), Paper::RGBA::bytes(114, 153, 186)};
}

// Adds two sines, so the line stays within 1.1 + 2.2 = 3.3 points of `y`. The angle runs from 0 to
// 2π over the width, which gives 1.3 long waves and 3.1 short ones however wide the rect is.
QPainterPath shoreWave(const QRectF& rect, double y, double phase) {
    QPainterPath path;
    const double width = rect.width();
    for (int i = 0; i <= 40; ++i) {
        const double x = rect.left() + width * i / 40.0;
        // The lower bound of 1 avoids dividing by zero for a rect without width.
        const double a = (x - rect.left()) / std::max(width, 1.0) * 2 * std::numbers::pi;
        const QPointF point(x, y + 1.1 * std::sin(3.1 * a + 2 * phase) + 2.2 * std::sin(1.3 * a + phase));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QPainterPath shorelineRegion(const QRectF& rect, double y) {
    // The wave ends at the right edge, so the outline goes on down the right side and back along
    // the bottom; the other order would make it cross itself.
    QPainterPath path = shoreWave(rect, y, 0.8);
    path.lineTo(rect.right(), rect.bottom() + 1);
    path.lineTo(rect.left(), rect.bottom() + 1);
    path.closeSubpath();
    return path;
}

// qHash would not do here, as Qt seeds it anew in each process. An empty text gives 5381, and "a"
// gives 5381 * 33 + 97 = 177670.
std::uint64_t stableHash(const QString& text) {
    std::uint64_t h = 5381;
    // The cast matters beyond ASCII: where char is signed, a byte such as 0xC3 would be added as a
    // negative number and the hash would differ between platforms.
    for (const char byte : text.toUtf8())
        h = h * 33 + std::uint64_t(static_cast<unsigned char>(byte));
    return h;
}

double seededFraction(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t z = seed + k * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z = z ^ (z >> 31);
    // The remainder is at most 9999, so the result stays below 1; a mixed value of 12345 would
    // give 0.2345.
    return double(z % 10000) / 10000.0;
}

// ---- Shells.

void drawScallop(QPainter& p, double s) {
    p.save();
    const QPointF c(0.5 * s, 0.86 * s);
    QPainterPath fan;
    fan.moveTo(c);
    // The angle goes from -150° to -30° in steps of 4°, which points upwards because y grows
    // downwards. The sine is zero at every fifth step, so the rim has six bulges with notches
    // between them.
    for (int i = 0; i <= 30; ++i) {
        const double angle = (4.0 * i - 150) * std::numbers::pi / 180;
        const double r = 0.5 * s * (1 + 0.07 * std::abs(std::sin(std::numbers::pi * i / 5)));
        fan.lineTo(c + QPointF(r * std::cos(angle), r * std::sin(angle)));
    }
    fan.closeSubpath();
    QLinearGradient fill(0.5 * s, 0, 0.5 * s, 0.86 * s);
    fill.setColorAt(0, kitHex(0xF6C3A8));
    fill.setColorAt(1, kitHex(0xE48C6E));
    p.setPen(Qt::NoPen);
    p.fillPath(fan, fill);
    p.setPen(QPen(kitHex(0xB8644B, 0.55), 0.5));
    for (const double degrees : {138.0, 114.0, 90.0, 66.0, 42.0}) {
        const double a = degrees * std::numbers::pi / 180;
        p.drawLine(c, c + QPointF(0.475 * s * std::cos(a), -0.475 * s * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kitHex(0xD9826A));
    p.drawRoundedRect(QRectF(c.x() - 0.13 * s, c.y() - 0.06 * s, 0.26 * s, 0.12 * s), 0.04 * s, 0.04 * s);
    p.restore();
}

void drawPearl(QPainter& p, double s) {
    p.save();
    QRadialGradient fill(QPointF(0.42 * s, 0.40 * s), 0.34 * s);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.5, kitHex(0xEFE7F1));
    fill.setColorAt(1, kitHex(0xC9BFD3));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.24 * s, 0.24 * s, 0.52 * s, 0.52 * s));
    p.setBrush(kitWhite(0.9));
    p.drawEllipse(QRectF(0.35 * s, 0.32 * s, 0.12 * s, 0.10 * s));
    p.restore();
}

void drawSnail(QPainter& p, double s) {
    p.save();
    QRadialGradient fill(QPointF(0.40 * s, 0.38 * s), 0.45 * s);
    fill.setColorAt(0, kitHex(0xF4E9D8));
    fill.setColorAt(1, kitHex(0xD8BE9B));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.12 * s, 0.14 * s, 0.76 * s, 0.72 * s));
    QPainterPath spiral;
    const QPointF c(0.5 * s, 0.5 * s);
    spiral.moveTo(c + QPointF(0.04 * s, 0));
    // A spiral of a little over one turn. Its last point lies 0.04 + 0.045 × 6.91, about 0.35 of
    // the side, from the centre, just inside the body with its half axes of 0.38 and 0.36.
    for (int i = 1; i <= 36; ++i) {
        const double theta = 2.2 * std::numbers::pi * i / 36;
        const double d = 0.04 * s + 0.045 * s * theta;
        spiral.lineTo(c + QPointF(d * std::cos(theta), d * std::sin(theta)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kitHex(0x8F6B4C, 0.8), 0.7));
    p.drawPath(spiral);
    p.restore();
}

void drawSeaGlass(QPainter& p, double s) {
    p.save();
    const QPolygonF shape{QPointF(0.20, 0.42) * s, QPointF(0.38, 0.24) * s, QPointF(0.70, 0.28) * s,
                          QPointF(0.84, 0.50) * s, QPointF(0.70, 0.72) * s, QPointF(0.36, 0.74) * s,
                          QPointF(0.18, 0.60) * s};
    p.setPen(QPen(kitHex(0x2F9A7C, 0.5), 0.5));
    p.setBrush(kitHex(0x5CCBA8, 0.82));
    p.drawPolygon(shape);
    QPen glint(kitWhite(0.7), 0.8);
    glint.setCapStyle(Qt::RoundCap);
    p.setPen(glint);
    p.drawLine(QPointF(0.36 * s, 0.33 * s), QPointF(0.60 * s, 0.32 * s));
    p.restore();
}

void drawShellKind(QPainter& p, Shell::Kind kind, double s) {
    // There is no default, so a new kind draws nothing until it gets a case here.
    switch (kind) {
    case Shell::Kind::scallop: drawScallop(p, s); return;
    case Shell::Kind::pearl: drawPearl(p, s); return;
    case Shell::Kind::snail: drawSnail(p, s); return;
    case Shell::Kind::glass: drawSeaGlass(p, s); return;
    }
}

void drawShellView(QPainter& p, Shell::Kind kind, QPointF centre, double turn, bool night) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The order matters: the last shift brings the middle of the drawing to the origin, so the
    // shell turns about its centre and not its corner.
    p.translate(centre);
    p.rotate(turn);
    p.translate(-kShellSide / 2, -kShellSide / 2);
    // The shadow: the shell's own outline, in black, just below it.
    QPainterPath outline;
    outline.addEllipse(QRectF(0.18 * kShellSide, 0.22 * kShellSide, 0.64 * kShellSide, 0.62 * kShellSide));
    p.setPen(Qt::NoPen);
    p.setBrush(kitRgb(0, 0, 0, night ? 0.25 : 0.12));
    p.drawPath(outline.translated(0, 0.6));
    // Multiplies the painter's opacity instead of replacing it, so a fade set by the caller is
    // kept. It comes after the shadow, which has a night strength of its own.
    p.setOpacity(p.opacity() * (night ? 0.8 : 1.0));
    drawShellKind(p, kind, kShellSide);
    p.restore();
}

QRectF shellHitFrame(QPointF centre) {
    const double half = kShellSide / 2 + 4;
    return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
}

// Takes the whole saying and not the bubble's two-line caption, so a long detail is not cut in the
// label.
QString shellLabel(const Shell& shell) { return shell.line + QStringLiteral(", ") + shell.saying(); }

// ---- The shell's saying.

namespace {

constexpr double kSayingPadX = 9;
constexpr double kSayingPadY = 6;

struct SayingText {
    QRectF line;
    QRectF caption;
    QString captionText; // at most two lines, the second ending in "…" when cut
};

// `text` wrapped to `width`, kept to two lines: the rest of a longer text
// is elided at the end of the second.
QString twoLines(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // The first line's width has to be set before the second is created, because it decides where
    // the second begins. The second is made only to learn whether any text is left over.
    QTextLine first = layout.createLine();
    if (first.isValid())
        first.setLineWidth(width);
    const QTextLine second = first.isValid() ? layout.createLine() : QTextLine();
    layout.endLayout();
    if (!second.isValid())
        return text;
    // The trims drop the space at the break. The line feed then fixes the break in the text
    // itself, so measuring and painting get the same first line.
    const QString head = text.left(first.textLength()).trimmed();
    const QString rest = text.mid(first.textLength()).trimmed();
    return head + QLatin1Char('\n') + QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
}

SayingText sayingText(const Shell& shell, double maxWidth) {
    const double inner = std::max(1.0, maxWidth - 2 * kSayingPadX);
    const QFontMetricsF lineMetrics(sceneFont(ThemeFont::labelStrong));
    const QFont captionFont = sceneFont(ThemeFont::caption);
    const QFontMetricsF captionMetrics(captionFont);
    SayingText t;
    t.line = lineMetrics.boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap, shell.line);
    // The caption is cut before it is measured, since the cut settles how high it is. The shell's
    // own line is never cut and wraps as often as it needs.
    t.captionText = shellSayingCaption(shell, maxWidth);
    t.caption = captionMetrics.boundingRect(QRectF(0, 0, inner, 1000), Qt::TextWordWrap, t.captionText);
    return t;
}

} // namespace

QString shellSayingCaption(const Shell& shell, double maxWidth) {
    // Takes off the same padding as sayingText(); if the two differed, the caption would be cut
    // for one width and laid out in another.
    return twoLines(shell.saying(), sceneFont(ThemeFont::caption), std::max(1.0, maxWidth - 2 * kSayingPadX));
}

QRectF shellSayingFrame(const Shell& shell, QPointF centre, double maxWidth) {
    const SayingText t = sayingText(shell, maxWidth);
    // The bubble shrinks to its wider text. With a line of 60 × 14, a caption of 80 × 12 and room
    // enough, it is 80 + 18 = 98 wide and 14 + 1 + 12 + 12 = 39 high.
    const double width = std::min(maxWidth, std::max(t.line.width(), t.caption.width()) + 2 * kSayingPadX);
    const double height = t.line.height() + 1 + t.caption.height() + 2 * kSayingPadY;
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

void drawShellSaying(QPainter& p, const Shell& shell, const QRectF& frame, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    cardShadow(p, frame, 9, 0.14, 4, QPointF(0, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? kitRgb(0.17, 0.17, 0.17) : QColor(Qt::white));
    p.drawRoundedRect(frame, 9, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(sceneColor(themeColor(ThemeColor::hairline, {.dark = dark})), 1));
    // Half a point inwards, the one-point stroke lies wholly within the frame; the radius drops by
    // the same half.
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    // Heights are measured again from the frame's width, so the frame has to come from
    // shellSayingFrame() for this shell, or the texts may not fit it.
    const SayingText t = sayingText(shell, frame.width());
    const double inner = frame.width() - 2 * kSayingPadX;
    p.setFont(sceneFont(ThemeFont::labelStrong));
    p.setPen(sceneColor(themeColor(ThemeColor::primary, {.dark = dark})));
    const QRectF lineRect(frame.left() + kSayingPadX, frame.top() + kSayingPadY, inner, t.line.height());
    p.drawText(lineRect, Qt::TextWordWrap | Qt::AlignLeft, shell.line);
    p.setFont(sceneFont(ThemeFont::caption));
    p.setPen(sceneColor(themeColor(ThemeColor::secondary, {.dark = dark})));
    const QRectF captionRect(lineRect.left(), lineRect.bottom() + 1, inner, t.caption.height());
    p.drawText(captionRect, Qt::TextWordWrap | Qt::AlignLeft, t.captionText);
    p.restore();
}

// ---- The seasonal figures.

void drawPumpkin(QPainter& p, bool night, double h) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The top of the body, from which the rest is placed. At `h` 18 it is 4, which leaves room
    // above for the stem.
    const double a = h - 14;
    p.setPen(QPen(kitRgb(0.77, 0.38, 0.16), 0.6));
    p.setBrush(kitRgb(0.91, 0.51, 0.23));
    for (const QRectF& lobe : {QRectF(2, a, 10, 14), QRectF(10, a, 10, 14), QRectF(6, a - 0.5, 10, 14.5)})
        p.drawEllipse(lobe);
    QPainterPath stem;
    stem.moveTo(10.2, a + 1);
    stem.quadTo(10.4, a - 2.5, 12.6, a - 3.5);
    QPen stemPen(kitRgb(0.36, 0.48, 0.23), 2);
    stemPen.setCapStyle(Qt::RoundCap);
    p.setPen(stemPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    QPainterPath face;
    face.moveTo(6.4, a + 7.2);
    face.lineTo(8, a + 4.6);
    face.lineTo(9.6, a + 7.2);
    face.closeSubpath();
    face.moveTo(12.4, a + 7.2);
    face.lineTo(14, a + 4.6);
    face.lineTo(15.6, a + 7.2);
    face.closeSubpath();
    // The mouth: a zigzag from left to right makes the teeth, and the curve leads back to the left
    // corner. Eyes and mouth are one path, so the glow and the fill below treat them together.
    face.moveTo(7, a + 9.5);
    for (int k = 0; k < 6; ++k)
        face.lineTo(8 + 1.4 * k, a + (k % 2 == 0 ? 11.4 : 10.2));
    face.lineTo(15, a + 9.5);
    face.quadTo(11, a + 13, 7, a + 9.5);
    face.closeSubpath();
    const QColor ink = night ? kitRgb(1, 0.84, 0.42) : kitRgb(0.35, 0.18, 0.07);
    p.setPen(Qt::NoPen);
    if (night) {
        // The candle's glow around the face.
        for (const double grow : {2.5, 1.6, 0.8}) {
            QPen glow(kitRgb(1, 0.84, 0.42, 0.9 / 4), grow * 2);
            glow.setJoinStyle(Qt::RoundJoin);
            p.strokePath(face, glow);
        }
    }
    p.fillPath(face, ink);
    p.restore();
}

void drawSnowman(QPainter& p, bool night, double h) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor snow = night ? kitRgb(0.84, 0.88, 0.96) : kitRgb(0.98, 0.99, 1.0);
    p.setPen(QPen(kitRgb(0.72, 0.79, 0.87, 0.7), 0.6));
    p.setBrush(snow);
    // The figure is built upwards from `h`. Each ball reaches one point into the one beneath it,
    // and at `h` 26 the head touches the top of the canvas.
    p.drawEllipse(QRectF(4, h - 12, 14, 12));
    p.drawEllipse(QRectF(6, h - 20, 10, 9));
    p.drawEllipse(QRectF(7.5, h - 26, 7, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(kitRgb(0.36, 0.70, 0.62));
    p.drawRoundedRect(QRectF(6.5, h - 20, 9, 2), 1, 1);
    p.setBrush(kitRgb(0.15, 0.15, 0.20));
    p.drawEllipse(QPointF(10, h - 23.5), 0.55, 0.55);
    p.drawEllipse(QPointF(12.4, h - 23.5), 0.55, 0.55);
    p.setBrush(kitRgb(0.93, 0.50, 0.20));
    p.drawPolygon(QPolygonF{QPointF(11.2, h - 22.6), QPointF(14.6, h - 22), QPointF(11.2, h - 21.6)});
    QPen arm(kitRgb(0.45, 0.32, 0.22), 0.9);
    arm.setCapStyle(Qt::RoundCap);
    p.setPen(arm);
    p.drawLine(QPointF(6.5, h - 16), QPointF(1, h - 19.5));
    p.drawLine(QPointF(15.5, h - 16), QPointF(21, h - 19));
    p.restore();
}

// Any season other than winter gets the pumpkin, here and in the functions below.
QSizeF seasonCanvas(Season season) { return season == Season::winter ? QSizeF(22, 26) : QSizeF(22, 18); }

double seasonScale(Season season) { return season == Season::winter ? 1.3 : 1.0; }

QRectF seasonVisitorFrame(Season season, QPointF foot) {
    // Has to match the area that drawSeasonVisitor() covers. The snowman is 22 × 1.3 = 28.6 wide
    // and 33.8 high, so with its foot at (100, 200) the frame starts at (85.7, 166.2).
    const QSizeF size = seasonCanvas(season) * seasonScale(season);
    return {foot.x() - size.width() / 2, foot.y() - size.height(), size.width(), size.height()};
}

QString seasonVisitorTip(Season season) {
    return season == Season::winter ? QStringLiteral("A snowman for December") : QStringLiteral("Happy Halloween");
}

QString seasonVisitorLabel(Season season) {
    return season == Season::winter ? QStringLiteral("A snowman") : QStringLiteral("A carved pumpkin");
}

void drawSeasonVisitor(QPainter& p, Season season, QPointF foot, bool night) {
    const QSizeF canvas = seasonCanvas(season);
    p.save();
    // Foot first, then scale, then the canvas's offset: that way the offset is scaled too and the
    // figure grows about its bottom centre. Shifting before scaling would move the snowman off its
    // foot.
    p.translate(foot);
    p.scale(seasonScale(season), seasonScale(season));
    p.translate(-canvas.width() / 2, -canvas.height());
    if (season == Season::winter)
        drawSnowman(p, night, canvas.height());
    else
        drawPumpkin(p, night, canvas.height());
    p.restore();
}

// ---- The bottle.

void drawBottle(QPainter& p, bool night) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // From here the bottle lies along the x axis, its neck tilted up to the right. Body, neck and
    // cork overlap by a point or less, so no gap shows between them.
    p.translate(2, 9);
    p.rotate(-18);
    p.setPen(Qt::NoPen);
    p.setBrush(kitRgb(0.6, 0.8, 0.7, night ? 0.55 : 0.75));
    p.drawRoundedRect(QRectF(0, -3.5, 14, 7), 3.4, 3.4);
    p.setBrush(kitRgb(0.6, 0.8, 0.7, night ? 0.5 : 0.7));
    p.drawRoundedRect(QRectF(13, -2, 5, 4), 1, 1);
    p.setBrush(kitRgb(0.66, 0.48, 0.31));
    p.drawRoundedRect(QRectF(17.5, -2, 2.6, 4), 0.8, 0.8);
    p.setBrush(kitRgb(0.95, 0.91, 0.79));
    p.drawRoundedRect(QRectF(2.5, -1.6, 8, 3.2), 1.6, 1.6);
    p.setPen(QPen(kitWhite(0.7), 0.7));
    p.drawLine(QPointF(2, -2.4), QPointF(10, -2.4));
    p.restore();
}

void drawBottleOnSand(QPainter& p, QPointF centre, double rock, bool night) {
    p.save();
    p.translate(centre);
    // Turns the bottle about the middle of its canvas, on top of the lean that drawBottle() gives
    // it.
    p.rotate(rock);
    p.translate(-kBottleCanvas.width() / 2, -kBottleCanvas.height() / 2);
    drawBottle(p, night);
    p.restore();
}

QString bottleLabel() { return QStringLiteral("A message in a bottle"); }

namespace {

constexpr double kNotePad = 12;

struct NoteText {
    double title;
    double note;
};

NoteText noteText(const Bottle& bottle, double width) {
    // Wraps at the same inner width and in the same fonts as drawBottleNote(); otherwise the text
    // would run past the card or leave a gap.
    const double inner = std::max(1.0, width - 2 * kNotePad);
    return {QFontMetricsF(sceneFont(ThemeFont::labelStrong))
                .boundingRect(QRectF(0, 0, inner, 10000), Qt::TextWordWrap, bottle.title)
                .height(),
            QFontMetricsF(sceneFont(ThemeFont::caption))
                .boundingRect(QRectF(0, 0, inner, 10000), Qt::TextWordWrap, bottle.note)
                .height()};
}

} // namespace

QRectF bottleNoteFrame(const Bottle& bottle, QPointF topLeft, double width) {
    const NoteText t = noteText(bottle, width);
    // With a title 15 high and a note 45 high this is 24 + 15 + 4 + 45 = 88. Unlike a shell's
    // bubble, the card keeps the full width however short its text is, and nothing is cut.
    return QRectF(topLeft, QSizeF(width, 2 * kNotePad + t.title + 4 + t.note));
}

void drawBottleNote(QPainter& p, const Bottle& bottle, const QRectF& frame, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    cardShadow(p, frame, 12, 0.15, 8, QPointF(0, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(sceneColor(themeColor(ThemeColor::solidFill, {.dark = dark}), 0.97));
    p.drawRoundedRect(frame, 12, 12);
    // The heights are found again from the frame's width, and the gap of 4 under the title has to
    // match the one in bottleNoteFrame().
    const NoteText t = noteText(bottle, frame.width());
    const double inner = frame.width() - 2 * kNotePad;
    p.setPen(sceneColor(themeColor(ThemeColor::primary, {.dark = dark})));
    p.setFont(sceneFont(ThemeFont::labelStrong));
    p.drawText(QRectF(frame.left() + kNotePad, frame.top() + kNotePad, inner, t.title), Qt::TextWordWrap, bottle.title);
    p.setFont(sceneFont(ThemeFont::caption));
    p.drawText(QRectF(frame.left() + kNotePad, frame.top() + kNotePad + t.title + 4, inner, t.note), Qt::TextWordWrap,
               bottle.note);
    p.restore();
}

} // namespace brx
