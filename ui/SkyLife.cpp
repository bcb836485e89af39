/*
 * Draws what lives in the sky (stars, clouds, birds, a shooting star, fireworks) and runs it for a
 * limited time after the sky appears. The drawing functions work from a SkyLifeFrame alone: its
 * date moves clouds and twinkling, its age since opening times the rest. SkyLife makes those
 * frames and has two child items, one laying the stars as textured nodes and one painting
 * everything else over them. show() notes the opening moment and starts a chain of ticks, each
 * asking both children to update; they then fetch their frame through frameNow(). A counter of
 * showings makes the end timer of an earlier showing harmless.
 */
#include "ui/SkyLife.h"

#include "ui/DayLight.h"
#include "foundation/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/SkyFireworks.h"

#include <QImage>
#include <QJsonValue>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGTexture>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace brx {

namespace {

constexpr double kSkyPi = std::numbers::pi;

QColor skyWhite(double opacity) { return QColor::fromRgbF(1, 1, 1, float(std::clamp(opacity, 0.0, 1.0))); }

QColor rgbAt(double r, double g, double b, double opacity) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(std::clamp(opacity, 0.0, 1.0)));
}

double heldInUnit(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

// The stored number when it is whole, kept as an integer or as a double; a missing key, another
// type or a fraction gives none.
std::optional<qint64> defaultsInt(const UserDefaults& defaults, const QString& key) {
    const auto value = defaults.value(key);
    if (!value)
        return std::nullopt;
    if (const qint64* whole = std::get_if<qint64>(&*value))
        return *whole;
    if (const double* number = std::get_if<double>(&*value)) {
        // The conversion gives its fallback for a number that is not exactly
        // an integer; two fallbacks tell that apart from a stored fallback.
        const QJsonValue json(*number);
        // A stored 2.5 gives 0 and 1, which differ, so it is refused; a stored 0.0 gives 0 twice
        // and counts.
        const qint64 a = json.toInteger(0), b = json.toInteger(1);
        if (a == b)
            return a;
    }
    return std::nullopt;
}

std::vector<SkyStar> seededStars(int count, QSizeF size, double alpha, std::optional<double> twinkleAt) {
    std::vector<SkyStar> stars;
    stars.reserve(size_t(std::max(0, count)));
    SeededDraws draws = starDraws();
    const double W = size.width(), H = size.height();
    for (int i = 0; i < count; ++i) {
        // Each star takes four draws in this order, twinkling or not, so the twinkle never shifts
        // a place. One draw more or less would move every star after it.
        const double r1 = draws.next(), r2 = draws.next(), r3 = draws.next(), r4 = draws.next();
        const double x = r1 * W;
        // The power crowds the stars toward the top: a draw of 0.5 becomes about 0.33 and lands at
        // 0.28 of the height, not at 0.43.
        const double y = std::pow(r2, 1.6) * H * 0.85;
        const double radius = 0.45 + 0.95 * r3;
        const double brightness = 0.3 + 0.55 * r4;
        double m = 1;
        // Every third star twinkles, its factor swinging between 0.3 and 1. The index sets both
        // the start and the speed, 0.8 to 1.8 radians a second, so that they do not pulse
        // together.
        if (twinkleAt && i % 3 == 0)
            m = 0.65 + 0.35 * std::sin(i + (0.8 + 0.25 * (i % 5)) * *twinkleAt);
        // Stars fade toward the horizon: full at the top, 0.15 at the lowest place, 0.85 of the
        // height. A height of 0 would divide by zero.
        const double fall = H > 0 ? 1 - y / H : 0;
        stars.push_back({QRectF(x, y, 2 * radius, 2 * radius), fall * brightness * m * alpha});
    }
    return stars;
}

// Sets no antialiasing itself; paintSkyLife turns it on before calling.
void paintStars(QPainter& painter, const std::vector<SkyStar>& stars) {
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const SkyStar& star : stars) {
        painter.setBrush(skyWhite(star.opacity));
        painter.drawEllipse(star.rect);
    }
    painter.restore();
}

QColor cloudColor(DayPhase phase, bool dark) {
    if (dark)
        return skyWhite(0.1);
    switch (phase) {
    case DayPhase::dusk:
        return rgbAt(1, 0.84, 0.8, 0.32);
    case DayPhase::dawn:
        return rgbAt(1, 0.93, 0.9, 0.55);
    case DayPhase::day:
    case DayPhase::night:
        break;
    }
    return skyWhite(0.6);
}

std::array<SkyCloud, 3> cloudsAt(double secondsIntoDay, double width) {
    struct Kind {
        double w, y, speed, phase;
    };
    static constexpr std::array<Kind, 3> kinds{{{74, 16, 1.0, 0}, {48, 30, 1.4, 0.42}, {60, 11, 0.8, 0.77}}};
    std::array<SkyCloud, 3> clouds{};
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Kind& c = kinds[k];
        // One round takes a cloud across the sky and one cloud width past each side, so that it
        // wraps while out of sight: 400 points wide and a 74 point cloud make 548.
        const double period = width + 2 * c.w;
        // The inner remainder plus the phase's head start can pass one period, so it is wrapped
        // once more.
        const double s = std::fmod(std::fmod(secondsIntoDay * c.speed, period) + period * c.phase, period);
        const double x = s - c.w;
        const double centre = x + c.w / 2;
        // Measured from the cloud's centre to the nearer side: 0 at the edge, half at 37 points
        // for the 74 point cloud, full from one cloud width inwards.
        clouds[k].fade = heldInUnit(std::min(width - centre, centre) / c.w);
        // The third puff reaches lowest, to y + 0.225 w; for the second cloud that is 30 + 10.8 =
        // 40.8, which the cloud band has to hold.
        clouds[k].puffs = {QRectF(x, c.y + 0.075 * c.w, 0.55 * c.w, 0.15 * c.w),
                           QRectF(x + 0.3 * c.w, c.y, 0.45 * c.w, 0.18 * c.w),
                           QRectF(x + 0.5 * c.w, c.y + 0.09 * c.w, 0.5 * c.w, 0.135 * c.w)};
    }
    return clouds;
}

std::optional<ShootingStarStroke> shootingStarAt(double p, QSizeF size) {
    // Nothing at either end or for NaN, so callers can pass a time outside the fall.
    if (!(p > 0 && p < 1))
        return std::nullopt;
    const double W = size.width(), H = size.height();
    // Fast at first and slowing: halfway through the time, e is 0.75 and the head is at 0.635 of
    // the width.
    const double e = 1 - (1 - p) * (1 - p);
    const QPointF head(0.86 * W - 0.3 * W * e, 6 + 0.32 * H * e);
    // The tail's offset is 0.28 of the whole fall turned backwards (0.3 × 0.28 = 0.084, 0.32 ×
    // 0.28 = 0.0896), so the streak lies along its own path. The sine fades it in and out.
    return ShootingStarStroke{QPointF(head.x() + 0.084 * W, head.y() - 0.0896 * H), head, 0.85 * std::sin(kSkyPi * p)};
}

QColor birdColor(DayPhase phase, bool dark) {
    if (dark)
        return skyWhite(0.55);
    if (phase == DayPhase::dusk)
        return rgbAt(0.13, 0.1, 0.2, 0.72);
    const Paper::RGBA navy = skyNavy();
    return rgbAt(navy.red, navy.green, navy.blue, 0.5);
}

std::vector<BirdStroke> birdsAt(double p, QSizeF size, DayPhase phase) {
    std::vector<BirdStroke> birds;
    if (!(p > 0 && p < 1))
        return birds;
    const double W = size.width(), H = size.height();
    const bool leftward = phase == DayPhase::dusk;
    // The leader starts and ends 45 points outside the sky. Birds fly to the left at dusk and to
    // the right in the other phases.
    const double x0 = leftward ? W + 45 - (W + 90) * p : (W + 90) * p - 45;
    // Puts the two followers behind the leader, whichever way the flock flies.
    const double k = leftward ? 1 : -1;
    const double h0 = std::min(30.0, 0.28 * H);
    struct Bird {
        double dx, dy, bob, flap, span;
    };
    const std::array<Bird, 3> flock{{{0, 0, 0, 0, 13}, {15 * k, 6, 1, 1.7, 10.66}, {27 * k, -3.5, 2, 3.4, 9.1}}};
    for (const Bird& b : flock) {
        const double x = x0 + b.dx;
        const double y = h0 + b.dy + 3 * std::sin(2 * kSkyPi * p + b.bob);
        const double s = b.span;
        // How far the wing tips rise above the body, below it when negative. 60 radians over the
        // flight make about nine and a half beats, and the flap offset keeps the birds out of
        // step.
        const double lift = std::sin(60 * p + b.flap) * s * 0.16;
        QPainterPath path;
        // From wing tip to body to wing tip, two curves that meet at the bird's place.
        path.moveTo(x - s / 2, y - lift);
        path.quadTo(QPointF(x - 0.225 * s, y - 0.2 * s - 0.4 * lift), QPointF(x, y));
        path.quadTo(QPointF(x + 0.225 * s, y - 0.2 * s - 0.4 * lift), QPointF(x + s / 2, y - lift));
        // Fades over the last 30 points before either side; a bird beyond the side gets 0.
        birds.push_back({path, heldInUnit(std::min(W - x, x) / 30)});
    }
    return birds;
}

// Phase 0 is the new moon and 0.5 the full one. The outline goes down the lit limb and climbs back
// along the edge of the shadow.
QPainterPath moonLitPath(const QRectF& rect, double phase, bool southern) {
    const double r = std::min(rect.width(), rect.height()) / 2;
    const double cx = rect.center().x(), cy = rect.center().y();
    // The lit side is the right one while the moon waxes, the left while it wanes, and the other
    // way round in the south.
    const double side = ((phase < 0.5) != southern) ? 1 : -1;
    // Scales the shadow's edge across the disc: at phase 0 it is 1 and the edge lies on the limb,
    // leaving nothing lit; at 0.25 it is 0, a straight line and a half moon; at 0.5 it is -1 and
    // the whole disc is lit.
    const double k = std::cos(2 * kSkyPi * phase);
    QPainterPath path;
    path.moveTo(cx, cy - r);
    for (int i = 1; i <= 48; ++i) {
        const double a = i * kSkyPi / 48 - kSkyPi / 2;
        path.lineTo(cx + side * r * std::cos(a), cy + r * std::sin(a));
    }
    path.lineTo(cx, cy + r);
    for (int i = 1; i <= 48; ++i) {
        const double a = kSkyPi / 2 - i * kSkyPi / 48;
        path.lineTo(cx + k * side * r * std::cos(a), cy + r * std::sin(a));
    }
    path.closeSubpath();
    return path;
}

void paintMoon(QPainter& painter, QPointF centre, double size, double phase, bool southern) {
    // The lit share of the disc: 0 at phase 0, 0.5 at 0.25 and 1 at 0.5. It strengthens both the
    // glow and the lit side's soft edge.
    const double lit = (1 - std::cos(2 * kSkyPi * phase)) / 2;
    const QColor moon = rgbAt(0.98, 0.96, 0.88, 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRadialGradient glow(centre, 1.6 * size);
    glow.setColorAt(0, skyWhite(0.08 + 0.18 * lit));
    // Keeps the glow even for the first 2 points from the centre. Gradient stops must lie within 0
    // and 1, so the size has to be at least 1.25.
    glow.setColorAt(2.0 / (1.6 * size), skyWhite(0.08 + 0.18 * lit));
    glow.setColorAt(1, skyWhite(0));
    painter.setBrush(glow);
    painter.drawEllipse(centre, 1.6 * size, 1.6 * size);
    // The whole disc faintly, so that the dark part still shows beside the lit one.
    painter.setBrush(rgbAt(0.98, 0.96, 0.88, 0.1));
    painter.drawEllipse(centre, size / 2, size / 2);
    const QPainterPath shape = moonLitPath(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), phase, southern);
    // The lit side's soft shadow: a few widening strokes of the shape.
    for (int ring = 4; ring >= 1; --ring) {
        // Strokes of 8, 6, 4 and 2 points lie on one another, so the light gathers at the edge and
        // thins outwards. At new moon they are clear.
        painter.setPen(QPen(rgbAt(0.98, 0.96, 0.88, 0.35 * lit / 4), 2.0 * ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(moon);
    painter.drawPath(shape);
    painter.restore();
}

// Moved back twelve hours, an evening and the morning after it share a number: 22:00 counts as
// 10:00 of the same day, 02:00 as 14:00 of the day before.
qint64 nightNumber(Timestamp now, const Calendar& calendar) { return calendar.dayNumber(now - 43200); }

// Asking is claiming: a true answer writes the night down, so a second call in the same night
// gives false, unless there is a meteor shower. With nothing stored the comparison fails and the
// star is granted.
bool claimShootingStar(UserDefaults& defaults, Timestamp now, const Sky::Place& place, const Calendar& calendar) {
    const qint64 night = nightNumber(now, calendar);
    const std::optional<qint64> stored = defaultsInt(defaults, QStringLiteral("shootingStarNight"));
    if (stored == night && !Sky::meteorShower(now, calendar.timeZone, place.latitude))
        return false;
    defaults.setSoon(QStringLiteral("shootingStarNight"), night);
    return true;
}

bool sunShouldRise(UserDefaults& defaults, Timestamp date, const Sky::Place& place, const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(date);
    const std::optional<qint64> stored = defaultsInt(defaults, QStringLiteral("sunRoseOn"));
    if (stored == today)
        return false;
    const DayPhase phase = dayPhase(date, place.latitude, place.longitude, calendar.timeZone);
    // Returns without writing, so that opening the sky before dawn does not use up the day's
    // sunrise.
    if (phase != DayPhase::dawn && phase != DayPhase::day)
        return false;
    defaults.setSoon(QStringLiteral("sunRoseOn"), today);
    return true;
}

namespace {

// The clouds' layer: drawn at a quarter of the size over the top band.
constexpr double kCloudShrink = 4;
// Leaves about 15 points under the lowest puff for the softened edge.
constexpr double kCloudBand = 56;

double secondsIntoDay(Timestamp date, const QTimeZone& zone) {
    // Floored only to find the local day; the difference below keeps the fraction of a second,
    // without which the clouds would move in steps.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(date.unixSeconds())), zone);
    // Asks the zone for the day's start, as a clock change can leave a day without a midnight.
    const QDateTime start = local.date().startOfDay(zone);
    return date.unixSeconds() - double(start.toSecsSinceEpoch());
}

void paintClouds(QPainter& painter, const SkyLifeFrame& frame) {
    // The clouds go into their own layer, softened by drawing it at a
    // quarter of the size and scaling it back up smoothly. They keep to the
    // top of the sky (no puff reaches below 41 points), so the layer covers
    // only that band and its softened edge.
    const QSize small(std::max(1, int(std::ceil(frame.size.width() / kCloudShrink))),
                      std::max(1, int(std::ceil(std::min(frame.size.height(), kCloudBand) / kCloudShrink))));
    QImage layer(small, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is drawn as an image.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1 / kCloudShrink, 1 / kCloudShrink);
        p.setPen(Qt::NoPen);
        const QColor colour = cloudColor(frame.phase, frame.dark);
        for (const SkyCloud& cloud : cloudsAt(secondsIntoDay(frame.date, frame.timeZone), frame.size.width())) {
            QColor c = colour;
            c.setAlphaF(float(colour.alphaF() * cloud.fade));
            p.setBrush(c);
            for (const QRectF& puff : cloud.puffs)
                p.drawEllipse(puff);
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawn at four times the layer's rounded-up size, not at the sky's, so that the scale stays
    // exact: 401 points wide give 101 pixels and 404 points.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(small) * kCloudShrink), layer);
    painter.restore();
}

} // namespace

std::vector<SkyStar> skyLifeStars(const SkyLifeFrame& frame) {
    const bool night = frame.phase == DayPhase::night;
    // Stars show at night and, at 0.35 of their strength, at dusk in the dark look.
    if (!night && !(frame.phase == DayPhase::dusk && frame.dark))
        return {};
    return seededStars(34, frame.size, night ? 1 : 0.35, frame.date.seconds);
}

// The whole picture in one painter. SkyLife's items split the same two steps between them, so the
// order here, stars first, has to match theirs.
void paintSkyLife(QPainter& painter, const SkyLifeFrame& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintStars(painter, skyLifeStars(frame));
    painter.restore();
    paintSkyLifeOverStars(painter, frame);
}

void paintSkyLifeOverStars(QPainter& painter, const SkyLifeFrame& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool night = frame.phase == DayPhase::night;
    if (!night)
        paintClouds(painter, frame);
    if (frame.shootingStar && frame.age) {
        // The fall lasts from 1.4 to 2.3 seconds after opening: an age of 1.85 is p = 0.5. Outside
        // it shootingStarAt gives none.
        if (const auto star = shootingStarAt((*frame.age - 1.4) / 0.9, frame.size)) {
            QLinearGradient shade(star->tail, star->head);
            shade.setColorAt(0, skyWhite(0));
            shade.setColorAt(1, skyWhite(star->headOpacity));
            QPen pen(QBrush(shade), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.drawLine(star->tail, star->head);
        }
    }
    if (frame.birds && frame.age) {
        const QColor colour = birdColor(frame.phase, frame.dark);
        painter.setBrush(Qt::NoBrush);
        // The flight runs from 1 to 10.5 seconds after opening.
        for (const BirdStroke& bird : birdsAt((*frame.age - 1) / 9.5, frame.size, frame.phase)) {
            QColor c = colour;
            c.setAlphaF(float(colour.alphaF() * bird.opacity));
            QPen pen(c, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.drawPath(bird.path);
        }
    }
    if (frame.fireworks && night && frame.age)
        drawFireworks(painter, frame.size.width(), frame.size.height(), *frame.age);
    painter.restore();
}

// The height the picture item needs. It has to cover what paintSkyLifeOverStars draws, or the item
// cuts it off, so a change to one needs the other. It does not read the age, so the height holds
// still while the frames move.
double skyLifeDrawnHeight(const SkyLifeFrame& frame) {
    const double H = frame.size.height();
    const bool night = frame.phase == DayPhase::night;
    double reach = 0;
    if (night && frame.fireworks)
        reach = H;
    if (night && frame.shootingStar)
        reach = std::max(reach, 0.32 * H + 8); // the head at the end of its fall
    // The cloud layer in whole steps of its shrink: a sky 50 points high gives 4 × 13 = 52, which
    // the clamp below brings back to 50.
    if (!night)
        reach = std::max(reach, kCloudShrink * std::ceil(std::min(H, kCloudBand) / kCloudShrink));
    if (frame.birds)
        reach = std::max(reach, std::min(30.0, 0.28 * H) + 16); // the lowest bird, its bob and its wings
    return std::clamp(reach, 0.0, std::max(H, 0.0));
}

// Puts the stars side by side in one image, with each star's cell in the sheet's pixels and its
// place in the sky's points. The opacity is painted in, so twinkling needs a new sheet.
StarSprites starSprites(const std::vector<SkyStar>& stars, double devicePixelRatio) {
    StarSprites sprites;
    if (stars.empty() || !(devicePixelRatio > 0))
        return sprites;
    const double dpr = devicePixelRatio;
    // Each star's square of device pixels, and a clear pixel all round: a
    // smooth sampling at its edge then takes in nothing but the clear.
    std::vector<QRect> squares;
    squares.reserve(stars.size());
    int width = 0, height = 0;
    for (const SkyStar& star : stars) {
        const QRectF device(star.rect.topLeft() * dpr, star.rect.size() * dpr);
        // At a ratio of 2, a star from 10.3 to 12.3 covers 20.6 to 24.6 device pixels; its square
        // runs from 19 to 26.
        const QPoint from(int(std::floor(device.left())) - 1, int(std::floor(device.top())) - 1);
        const QPoint to(int(std::ceil(device.right())) + 1, int(std::ceil(device.bottom())) + 1);
        squares.emplace_back(from, QSize(to.x() - from.x(), to.y() - from.y()));
        width += squares.back().width();
        height = std::max(height, squares.back().height());
    }
    // Mesa's software rasterizer readies a pixel program of its own for a
    // picture whose side is a power of two: the sheet keeps to sides that are
    // not, as a picture of the sky's size has (one clear pixel more).
    const auto notPowerOfTwo = [](int side) {
        while ((side & (side - 1)) == 0)
            ++side;
        return side;
    };
    sprites.sheet = QImage(notPowerOfTwo(width), notPowerOfTwo(height), QImage::Format_ARGB32_Premultiplied);
    sprites.sheet.fill(Qt::transparent);
    QPainter painter(&sprites.sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    int x = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const QRect& square = squares[i];
        // Moved by whole device pixels, the star falls on the pixels of its
        // picture as it falls on those of the sky.
        QTransform place = QTransform::fromTranslate(x - square.left(), -square.top());
        // Set after the translation but applied to the points before it, so the move stays in
        // device pixels.
        place.scale(dpr, dpr);
        painter.setTransform(place);
        painter.setBrush(skyWhite(stars[i].opacity));
        painter.drawEllipse(stars[i].rect);
        sprites.cells.emplace_back(x, 0, square.width(), square.height());
        sprites.places.emplace_back(square.left() / dpr, square.top() / dpr, square.width() / dpr, square.height() / dpr);
        x += square.width();
    }
    return sprites;
}

} // namespace brx

namespace brx {

// The picture the sky's life is painted in over its stars, at the top of
// the item: as wide as the item and as high as what its frames draw there.
class SkyLifePicture : public ShownPaintedItem {
  public:
    explicit SkyLifePicture(SkyLife& life) : ShownPaintedItem(&life), life_(life) {
        setAcceptedMouseButtons(Qt::NoButton);
        setAntialiasing(true);
    }
    // Takes the life's size, not its own: this item is cut to the drawn height, and places worked
    // out from that would be wrong.
    void paint(QPainter* painter) override { paintSkyLifeOverStars(*painter, life_.frameNow(life_.size())); }

  private:
    SkyLife& life_;
};

namespace {

// The stars' pictures: one sheet, and a picture of it at each star.
class StarsNode : public QSGNode {
  public:
    // The base class deletes the remaining children itself, but only after the members, and so the
    // sheet, are gone.
    ~StarsNode() override {
        // The pictures go before the sheet they show.
        while (QSGNode* child = firstChild()) {
            removeChildNode(child);
            delete child;
        }
    }

    void lay(QQuickWindow& window, const StarSprites& sprites) {
        // Made before the last sheet goes, so that it is never taken for it.
        std::unique_ptr<QSGTexture> sheet(window.createTextureFromImage(sprites.sheet));
        while (childCount() > int(sprites.cells.size())) {
            QSGNode* last = lastChild();
            removeChildNode(last);
            delete last;
        }
        // Nodes are kept from frame to frame, and only the difference in number is made or
        // deleted.
        while (childCount() < int(sprites.cells.size())) {
            QSGImageNode* star = window.createImageNode();
            star->setFiltering(QSGTexture::Linear);
            appendChildNode(star);
        }
        QSGNode* child = firstChild();
        for (std::size_t i = 0; i < sprites.cells.size(); ++i, child = child->nextSibling()) {
            auto* star = static_cast<QSGImageNode*>(child);
            star->setTexture(sheet.get());
            star->setSourceRect(QRectF(sprites.cells[i]));
            star->setRect(sprites.places[i]);
        }
        // The last sheet is freed here, once every node points to the new one.
        sheet_ = std::move(sheet);
    }

  private:
    std::unique_ptr<QSGTexture> sheet_;
};

} // namespace

// The stars of the sky's life, laid while they are shown.
class SkyLifeStars : public QQuickItem {
  public:
    explicit SkyLifeStars(SkyLife& life) : QQuickItem(&life), life_(life) {
        setAcceptedMouseButtons(Qt::NoButton);
        setFlag(ItemHasContents, true);
    }

  protected:
    // Qt Quick calls this while the GUI thread waits, so the life can be read without a lock.
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        // Returning the old node leaves the last stars in place.
        if (!shown_.paintsNow(*this))
            return old;
        const std::vector<SkyStar> stars = skyLifeStars(life_.frameNow(life_.size()));
        if (stars.empty() || !window()) {
            // Qt Quick leaves the old node to this function: returning null without deleting it
            // would leak it.
            delete old;
            return nullptr;
        }
        auto* node = old ? static_cast<StarsNode*>(old) : new StarsNode;
        node->lay(*window(), starSprites(stars, window()->effectiveDevicePixelRatio()));
        return node;
    }
    void itemChange(ItemChange change, const ItemChangeData& data) override {
        QQuickItem::itemChange(change, data);
        if (change == ItemVisibleHasChanged)
            shown_.visibilityChanged(*this);
    }

  private:
    SkyLife& life_;
    ShownPainting shown_;
};

// Children of equal z are painted in the order they were added, so the stars have to be made
// before the picture that lies over them.
SkyLife::SkyLife(QQuickItem* parent)
    : QQuickItem(parent), clock_(&Clock::system()), stars_(new SkyLifeStars(*this)),
      picture_(new SkyLifePicture(*this)) {
    setAcceptedMouseButtons(Qt::NoButton);
}

SkyLife::~SkyLife() = default;

void SkyLife::setNow(const QDateTime& now) {
    // Only the showing's night reads it: the frames draw their own moment.
    if (now == now_)
        return;
    now_ = now;
    emit changed();
}

// Values outside 0 to 3 take the nearest end. Turning to night here claims no shooting star; only
// show() does.
void SkyLife::setPhase(int phase) {
    const DayPhase next = DayPhase(std::clamp(phase, 0, 3));
    if (next == phase_)
        return;
    phase_ = next;
    redraw();
    emit changed();
}

#define BRX_SKYLIFE_SETTER(name, field)                                                                                \
    void SkyLife::name(bool value) {                                                                                   \
        if (value == field)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        redraw();                                                                                                      \
        emit changed();                                                                                                \
    }
BRX_SKYLIFE_SETTER(setDark, dark_)
BRX_SKYLIFE_SETTER(setBirds, birds_)
BRX_SKYLIFE_SETTER(setFireworks, fireworks_)
BRX_SKYLIFE_SETTER(setRemembers, remembers_)
#undef BRX_SKYLIFE_SETTER

void SkyLife::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    // Life under way stops where it is; the next showing follows the
    // setting from its start.
    if (reduceMotion_ && alive_)
        goAway();
    // goAway() asks for no painting, so this one takes away a shooting star it has ended.
    redraw();
    emit changed();
}

void SkyLife::setInUse(bool inUse) {
    if (inUse == inUse_)
        return;
    // Leaving use cancels nothing: the waiting tick finds the flag and ends the chain. Coming back
    // starts it again, and as the age comes from the clock, the show goes on where it would have
    // been by then.
    inUse_ = inUse;
    if (inUse_ && alive_)
        scheduleFrame();
    emit changed();
}

void SkyLife::componentComplete() {
    QQuickItem::componentComplete();
    // The visibility changes before completion were passed over in itemChange, so the first
    // showing starts here, with the inputs given.
    if (isVisible())
        show();
}

void SkyLife::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemVisibleHasChanged || !isComponentComplete())
        return;
    if (value.boolValue)
        show();
    else
        goAway();
}

void SkyLife::show() {
    openedAt_ = clock_->now();
    // With reduced motion this stays the drawn moment: an age of 0, before birds, shooting star or
    // fireworks begin.
    stillAt_ = openedAt_;
    const quint64 showing = ++showing_;
    if (!reduceMotion_) {
        alive_ = true;
        // Without given defaults or the wish to remember, nothing is read or written and no star
        // is claimed.
        if (phase_ == DayPhase::night && (defaults_ || remembers_)) {
            UserDefaults standard = UserDefaults::standard();
            UserDefaults& defaults = defaults_ ? *defaults_ : standard;
            const Timestamp moment = now_.isValid() ? Timestamp::fromUnixSeconds(double(now_.toMSecsSinceEpoch()) / 1000)
                                                    : *openedAt_;
            shootingStar_ = claimShootingStar(defaults, moment, Sky::place(), Calendar::current());
        }
        clock_->callAfter(kLivesSeconds, this, [this, showing] {
            // Hiding and showing again moves the number on twice, so the first showing's timer
            // cannot end the second.
            if (showing != showing_)
                return;
            alive_ = false;
            // Holds the sky at this moment, so that later repaints do not move it.
            stillAt_ = clock_->now();
            emit changed();
        });
        scheduleFrame();
    }
    redraw();
    emit changed();
}

// A still frame at a chosen age. The new number retires a pending end timer, and a waiting tick
// stops because the life is no longer alive.
void SkyLife::showFrameAt(double age, bool shootingStar) {
    if (!std::isfinite(age))
        return;
    ++showing_;
    alive_ = false;
    shootingStar_ = shootingStar;
    openedAt_ = clock_->now();
    stillAt_ = *openedAt_ + age;
    redraw();
    emit changed();
}

void SkyLife::goAway() {
    ++showing_;
    // Only a running life takes the present moment; one already still keeps its own.
    if (alive_)
        stillAt_ = clock_->now();
    alive_ = false;
    shootingStar_ = false;
    emit changed();
}

void SkyLife::scheduleFrame() {
    // One waiting frame at most: without the flag, each return to use would start a second chain
    // of ticks beside the first.
    if (frameWaiting_ || !alive_ || !inUse_)
        return;
    frameWaiting_ = true;
    clock_->callAfter(kFrameSeconds, this, [this] {
        // Cleared before the tick, which schedules the next frame itself.
        frameWaiting_ = false;
        tick();
    });
}

void SkyLife::tick() {
    if (!alive_ || !inUse_)
        return;
    ++frameTicks_;
    redraw();
    scheduleFrame();
}

SkyLifeFrame SkyLife::frameNow(QSizeF size) const {
    SkyLifeFrame frame;
    frame.size = size;
    // The clock's time while alive, then the moment it stopped. Before the first showing neither
    // moment is set, so the frame has no age and only stars and clouds can be drawn.
    frame.date = alive_ || !stillAt_ ? clock_->now() : *stillAt_;
    if (openedAt_)
        frame.age = frame.date - *openedAt_;
    frame.phase = phase_;
    frame.dark = dark_;
    frame.birds = birds_;
    frame.fireworks = fireworks_;
    frame.shootingStar = shootingStar_;
    frame.timeZone = Calendar::current().timeZone;
    return frame;
}

const ShownPaintedItem& SkyLife::picture() const { return *picture_; }

const QQuickItem& SkyLife::stars() const { return *stars_; }

void SkyLife::redraw() {
    stars_->setSize(size());
    stars_->update();
    // Only as high as the frame needs, in whole points, so that less is painted and uploaded each
    // time.
    picture_->setSize(QSizeF(width(), std::ceil(skyLifeDrawnHeight(frameNow(size())))));
    picture_->update();
}

void SkyLife::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move needs no new picture.
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

} // namespace brx
