#include "ui/ShoreScene.h"

#include "ui/DayLight.h"
#include "model/DayTextFormat.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyLife.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx {

namespace {

struct Ripple {
    double x;
    double y;
    double length;
};
constexpr std::array<Ripple, 3> kRipples{{{0.14, 0.32, 38}, {0.82, 0.55, 52}, {0.40, 0.78, 26}}};

struct GlintSpec {
    double length;
    double strength;
};
constexpr std::array<GlintSpec, 4> kGlints{{{45, 0.8}, {33, 0.6}, {21.6, 0.42}, {12, 0.28}}};

constexpr Paper::RGBA kMoonColor{0.98, 0.96, 0.88};
constexpr double kDipLength = 1.6;
constexpr double kSunCore = 30;

QColor whiteAt(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// After a delay, an ease-in over 0.5 s from 0 to 1.
double fadeIn(double t, double delay) { return easeIn(std::clamp((t - delay) / 0.5, 0.0, 1.0)); }

QFont noteFont(bool title) {
    QFont font;
    font.setPixelSize(title ? 13 : 12);
    font.setBold(title);
    return font;
}

} // namespace

VeskLight veskLight(Timestamp now, double latitude, double longitude, double width, double horizon, bool dark,
                    DayPhase phase) {
    VeskLight light;
    double along = 0.5;
    if (phase != DayPhase::night) {
        const Sky::SunDay sun = Sky::sunDay(now, QTimeZone::systemTimeZone(), latitude, longitude);
        const double span = sun.sunset.seconds - sun.sunrise.seconds;
        const double p = span > 0 ? (now.seconds - sun.sunrise.seconds) / span : 0.5;
        along = std::clamp(p, 0.0, 1.0);
        light.brightness = p >= 0 && p <= 1 ? 1 : 0;
        const double arc = std::sin(std::numbers::pi * std::clamp(p, -0.08, 1.08));
        light.y = horizon - (horizon - 30) * arc;
        const SunColors colours = sunColors(dark, phase);
        light.color = colours.core;
        light.glow = colours.glow;
    } else {
        const std::optional<double> moon = moonArc(now, latitude, longitude);
        light.moonPhase = Sky::moonPhase(now);
        light.moonUp = moon.has_value();
        if (moon) {
            along = std::clamp(*moon, 0.0, 1.0);
            light.brightness = 0.25 + 0.75 * (1 - std::cos(2 * std::numbers::pi * light.moonPhase)) / 2;
        }
        const double arc = std::sin(std::numbers::pi * along);
        light.y = (horizon - 16) - (horizon - 46) * arc;
        light.color = kMoonColor;
        light.glow = kMoonColor;
    }
    light.x = width * (0.28 + 0.44 * along);
    return light;
}

VeskMotion veskMotion(double t, bool reduceMotion, bool startedOut) {
    if (reduceMotion)
        return {1, 0, 1, 1, 1}; // at rest: settled, unswayed, out, shown
    VeskMotion m;
    m.settled = springProgress(t - 0.1, 0.7, 0.72);
    m.drift = swayProgress(t, 3.4, 5);
    if (startedOut)
        return m;
    m.shore = springProgress(t, 1.6, 1);
    m.visitor = fadeIn(t, 1.1);
    m.bottle = fadeIn(t, 0.6);
    return m;
}

QString veskSceneLabel(const std::vector<Shell>& shells, bool showsShells) {
    if (shells.empty() || !showsShells)
        return {};
    QStringList lines;
    for (const Shell& s : shells)
        lines << s.line;
    return QStringLiteral("The vesk is out, with a shell for each thing done today: ") + localeAndList(lines);
}

QRectF veskNoteFrame(double width, double horizon, double height) {
    const double w = std::min(width - 24, 300.0);
    const QPointF centre(width / 2, std::max(horizon - 6, 48.0));
    return QRectF(centre.x() - w / 2, centre.y() - height / 2, w, height);
}

VeskScene::VeskScene(QQuickItem* parent) : SceneItem(30, parent), motion_(kVeskMotionEnd), dip_(kDipLength) {
    dip_.showAt(kDipLength);
}

VeskScene::~VeskScene() = default;

void VeskScene::setShowsSun(bool shows) {
    if (shows == showsSun_)
        return;
    showsSun_ = shows;
    emit sceneChanged();
}

void VeskScene::setHorizonAt(double at) {
    if (at == horizonAt_)
        return;
    horizonAt_ = at;
    emit sceneChanged();
}

void VeskScene::setShowsShells(bool shows) {
    if (shows == showsShells_)
        return;
    showsShells_ = shows;
    emit sceneChanged();
}

void VeskScene::setReadsBottles(bool reads) {
    if (reads == readsBottles_)
        return;
    readsBottles_ = reads;
    emit sceneChanged();
}

void VeskScene::setStartsOut(bool out) {
    if (out == startsOut_)
        return;
    startsOut_ = out;
    emit sceneChanged();
}

QVariantList VeskScene::sky() const {
    QVariantList out;
    if (sky_)
        for (const Paper::RGBA& c : *sky_)
            out << toQColor(c);
    return out;
}

void VeskScene::setSky(const QVariantList& colours) {
    std::optional<std::vector<Paper::RGBA>> sky;
    if (!colours.isEmpty()) {
        sky.emplace();
        for (const QVariant& v : colours) {
            const QColor c = v.value<QColor>();
            sky->push_back({c.redF(), c.greenF(), c.blueF(), c.alphaF()});
        }
    }
    if (sky == sky_)
        return;
    sky_ = std::move(sky);
    emit sceneChanged();
}

void VeskScene::setSurprise(int surprise) {
    const std::optional<Surprise> s =
        surprise >= 0 && surprise <= 3 ? std::optional(Surprise(surprise)) : std::nullopt;
    if (s == surprise_)
        return;
    surprise_ = s;
    emit sceneChanged();
}

QVariantMap VeskScene::bottle() const {
    if (!bottle_)
        return {};
    return {{QStringLiteral("id"), bottle_->id}, {QStringLiteral("title"), bottle_->title},
            {QStringLiteral("note"), bottle_->note}};
}

void VeskScene::setBottle(const QVariantMap& bottle) {
    std::optional<Bottle> b;
    if (bottle.contains(QStringLiteral("id")))
        b = Bottle{bottle.value(QStringLiteral("id")).toString(), bottle.value(QStringLiteral("title")).toString(),
                   bottle.value(QStringLiteral("note")).toString()};
    if (b == bottle_)
        return;
    bottle_ = std::move(b);
    emit sceneChanged();
}

double VeskScene::motionTime() const { return motion_.time(continuousNow()); }

void VeskScene::showMotionAt(double t) {
    motion_.showAt(t);
    follow();
}

void VeskScene::componentComplete() {
    SceneItem::componentComplete();
    appeared();
}

void VeskScene::appeared() {
    motion_.restart();
    follow();
}

void VeskScene::itemChange(ItemChange change, const ItemChangeData& data) {
    SceneItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged) {
        if (data.boolValue) {
            appeared();
        } else {
            closeNote();
            motion_.showAt(0);
            follow();
        }
    }
}

void VeskScene::follow() {
    const bool was = running();
    const double now = continuousNow();
    motion_.update(awake(), now);
    dip_.update(awake(), now);
    showRunning(was);
}

void VeskScene::frame() {
    const double now = continuousNow();
    motion_.finish(now);
    dip_.finish(now);
}

DayPhase VeskScene::phase() const { return dayPhase(moment(), latitude(), longitude()); }

std::optional<QPointF> VeskScene::sunCore(QSizeF size) const {
    if (!showsSun_ || phase() == DayPhase::night)
        return std::nullopt;
    const double h = size.height() * horizonAt_;
    const VeskLight light = veskLight(moment(), latitude(), longitude(), size.width(), h, dark(), phase());
    const VeskMotion m = veskMotion(motionTime(), reduceMotion(), startsOut_);
    const double low = reduceMotion() ? 0 : 8 * (1 - m.settled);
    return QPointF(light.x, light.y + low + sunDipOffset(dip_.time(continuousNow())));
}

std::optional<QPointF> VeskScene::bottleCentre(QSizeF size) const {
    if (shells_.empty() || !showsShells_ || !bottle_ || !readsBottles_)
        return std::nullopt;
    const double h = size.height() * horizonAt_;
    return QPointF(18, h + 0.42 * (size.height() - h) + 13);
}

void VeskScene::tapAt(QPointF point) {
    if (reading_) {
        closeNote();
        return;
    }
    if (const std::optional<QPointF> bottle = bottleCentre(size());
        bottle && QLineF(*bottle, point).length() <= 12 &&
        veskMotion(motionTime(), reduceMotion(), startsOut_).bottle >= 1) {
        reading_ = bottle_;
        update();
        return;
    }
    if (const std::optional<QPointF> sun = sunCore(size());
        sun && !reduceMotion() && QLineF(*sun, point).length() <= kSunCore / 2) {
        ++dips_;
        dip_.restart();
        follow();
    }
}

void VeskScene::closeNote() {
    if (!reading_)
        return;
    const Bottle read = *reading_;
    reading_.reset();
    update();
    emit openBottle({{QStringLiteral("id"), read.id}, {QStringLiteral("title"), read.title},
                     {QStringLiteral("note"), read.note}});
}

void VeskScene::mousePressEvent(QMouseEvent* event) {
    tapAt(event->position());
    event->accept();
}

void VeskScene::draw(QPainter& p, QSizeF size) const {
    const double W = size.width(), H = size.height();
    if (W <= 0 || H <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const Timestamp now = moment();
    const DayPhase dayPhase = phase();
    const bool night = dayPhase == DayPhase::night;
    const double h = H * horizonAt_, S = H - h, shoreY = h + 0.42 * S;
    const double bottom = shells_.empty() ? H : shoreY;
    const VeskLight light = veskLight(now, latitude(), longitude(), W, h, dark(), dayPhase);
    const VeskMotion m = veskMotion(motionTime(), reduceMotion(), startsOut_);
    const std::vector<Paper::RGBA> skyNow = Paper::skyGradient(now, dark(), latitude(), longitude());
    const std::vector<Paper::RGBA>& skyDrawn = sky_ ? *sky_ : skyNow;

    // 1. The sky, above the horizon only.
    p.save();
    p.setClipRect(QRectF(0, 0, W, h));
    QLinearGradient skyFill(0, 0, 0, h);
    for (std::size_t k = 0; k < skyDrawn.size(); ++k)
        skyFill.setColorAt(skyDrawn.size() == 1 ? 0 : double(k) / double(skyDrawn.size() - 1), sceneColor(skyDrawn[k]));
    p.fillRect(QRectF(0, 0, W, h), skyFill);
    if ((dayPhase == DayPhase::dusk || night) && (dark() || night))
        paintStars(p, seededStars(30, QSizeF(W, h), night ? 1 : 0.35));
    if (showsSun_ && night && light.moonUp) {
        paintMoon(p, QPointF(light.x, light.y), 20, light.moonPhase, latitude() < 0);
    } else if (showsSun_ && !night) {
        const QPointF glowAt(light.x, light.y);
        QRadialGradient glow(glowAt, 44);
        glow.setColorAt(6.0 / 44, sceneColor(light.glow, 0.8));
        glow.setColorAt(1, sceneColor(light.glow, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(glowAt, 44, 44);
        if (const std::optional<QPointF> core = sunCore(size)) {
            QRadialGradient shadow(*core, kSunCore / 2 + 8);
            shadow.setColorAt(kSunCore / 2 / (kSunCore / 2 + 8), sceneColor(light.glow, 0.6));
            shadow.setColorAt(1, sceneColor(light.glow, 0));
            p.setBrush(shadow);
            p.drawEllipse(*core, kSunCore / 2 + 8, kSunCore / 2 + 8);
            p.setBrush(sceneColor(light.color));
            p.drawEllipse(*core, kSunCore / 2, kSunCore / 2);
        }
    }
    p.restore();

    // 2. The sea and the sky's reflection in it.
    const SeaColors sea = seaColors(dayPhase, dark());
    QLinearGradient seaFill(0, h, 0, H);
    seaFill.setColorAt(0, sceneColor(sea.top));
    seaFill.setColorAt(1, sceneColor(sea.bottom));
    p.fillRect(QRectF(0, h, W, S), seaFill);
    QLinearGradient reflection(0, h, 0, H);
    reflection.setColorAt(0, skyNow.empty() ? Qt::transparent : sceneColor(skyNow.back(), 0.45));
    reflection.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, h, W, S), reflection);

    // 3. Glints under the light.
    p.setPen(Qt::NoPen);
    if (showsSun_) {
        const double widen = lerp(0.94, 1.08, m.drift) * lerp(0.2, 1, m.settled);
        for (std::size_t i = 0; i < kGlints.size(); ++i) {
            const double shift = lerp(-2.5, 2.5, m.drift) * (i % 2 == 1 ? -1 : 1);
            const double length = kGlints[i].length * widen;
            p.setBrush(sceneColor(light.color, light.brightness * (night ? 0.6 : 1) * kGlints[i].strength));
            p.drawRoundedRect(QRectF(light.x + shift - length / 2, h + 6 + 7.5 * double(i) - 1.3, length, 2.6), 1.3, 1.3);
        }
    }

    // 4. Ripple lines, 5. the horizon line.
    const double depth = shells_.empty() ? S : 0.42 * S;
    p.setBrush(whiteAt(dark() || night ? 0.1 : 0.32));
    for (const Ripple& r : kRipples) {
        const double cx = r.x * W + lerp(3, -3, m.drift), cy = h + r.y * depth;
        p.drawRoundedRect(QRectF(cx - r.length / 2, cy - 0.7, r.length, 1.4), 0.7, 0.7);
    }
    p.fillRect(QRectF(0, h, W, 0.75), whiteAt(dark() || night ? 0.14 : 0.45));
    (void)bottom; // the sea visitors and the water's touches reach down to here

    // 8. The beach.
    if (!shells_.empty()) {
        const double shore = lerp(H + 4, shoreY, m.shore);
        const SandColors sand = sandColors(dayPhase, dark());
        QPainterPath beach = shorelinePath(QRectF(0, 0, W, H), shore, 0.8);
        beach.lineTo(W, H + 1);
        beach.lineTo(0, H + 1);
        beach.closeSubpath();
        p.fillPath(beach, sceneColor(sand.dry));
        QLinearGradient wet(0, shore, 0, shore + 0.3 * (H - shoreY));
        wet.setColorAt(0, sceneColor(sand.wet));
        wet.setColorAt(1, sceneColor(sand.dry));
        p.fillPath(beach, wet);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(whiteAt(night || dark() ? 0.35 : 0.8), 1.2));
        p.drawPath(shorelinePath(QRectF(0, 0, W, H), shore, 0.8));
        // The light's gleam on the wet sand.
        p.setPen(Qt::NoPen);
        p.setBrush(sceneColor(light.color, 0.35 * light.brightness));
        p.drawRoundedRect(QRectF(light.x - 14, shore + 4, 28, 1.6), 0.8, 0.8);
        if (showsShells_) {
            const double lead = bottle_ ? 34 : 0, trail = season_ ? 40 : 0;
            const double from = lead + 16, to = W - trail - 16;
            const double sandDepth = H - shore;
            for (std::size_t k = 0; k < shells_.size(); ++k) {
                const double u = shells_.size() == 1 ? 0.5 : double(k) / double(shells_.size() - 1);
                const double x = from + (to - from) * u;
                const double y = shore + sandDepth * (k % 2 == 0 ? 0.5 : 0.7);
                drawShell(p, shells_[k].kind, QPointF(x, y), 1.2, double(int(k * 37 % 80) - 40), night);
            }
            if (season_) {
                const QPointF centre(W - 20, H - (*season_ == Season::winter ? 16 : 12));
                p.setOpacity(m.visitor);
                drawSeasonVisitor(p, *season_, centre + QPointF(0, 8), 1, night || dark() || dayPhase == DayPhase::dusk);
                p.setOpacity(1);
            }
            if (const std::optional<QPointF> at = bottleCentre(size)) {
                p.save();
                p.setOpacity(m.bottle);
                p.translate(*at);
                p.rotate(-25);
                p.setPen(QPen(sceneColor({0.2, 0.35, 0.3}, 0.6), 0.6));
                p.setBrush(sceneColor({0.55, 0.78, 0.68}, night || dark() ? 0.6 : 0.85));
                p.drawRoundedRect(QRectF(-6, -3, 10, 6), 2.5, 2.5);
                p.drawRect(QRectF(4, -1.3, 3.2, 2.6));
                p.setBrush(sceneColor({0.96, 0.92, 0.8}));
                p.drawRect(QRectF(-3.5, -1.5, 5, 3));
                p.restore();
            }
        }
    }

    // 9. The note of the bottle being read.
    if (reading_) {
        const double width = std::min(W - 24, 300.0);
        const QFontMetricsF titleMetrics(noteFont(true)), noteMetrics(noteFont(false));
        const QRectF noteText = noteMetrics.boundingRect(QRectF(0, 0, width - 24, 1000), Qt::TextWordWrap, reading_->note);
        const double height = 12 + titleMetrics.height() + 6 + noteText.height() + 12;
        const QRectF frame = veskNoteFrame(W, h, height);
        p.setPen(QPen(sceneColor(Paper::resolve(Paper::Role::rule, {.dark = dark()})), 0.8));
        p.setBrush(sceneColor(Paper::resolve(Paper::Role::card, {.dark = dark()}), 0.97));
        p.drawRoundedRect(frame, 12, 12);
        p.setPen(sceneColor(Paper::resolve(Paper::Role::ink, {.dark = dark()})));
        p.setFont(noteFont(true));
        p.drawText(QRectF(frame.left() + 12, frame.top() + 12, width - 24, titleMetrics.height()), Qt::AlignLeft,
                   reading_->title);
        p.setFont(noteFont(false));
        p.drawText(QRectF(frame.left() + 12, frame.top() + 18 + titleMetrics.height(), width - 24, noteText.height()),
                   Qt::TextWordWrap, reading_->note);
    }
}

} // namespace brx
