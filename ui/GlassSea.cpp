/*
 * Paints a moving sea and works out where the sun or moon stands above it. GlassSea holds the
 * target height, its easing and a clock that can rest; a change or a tick sizes a child picture,
 * which samples a SeaFrame when it paints. Ticks follow one another while the sea is moving and
 * visible, each asking for the next. SkyLightModel stands apart: its setters announce changed
 * inputs, and `refresh` answers by recomputing placement, phase and light fraction together,
 * except while `making_` is set.
 */
#include "ui/GlassSea.h"

#include "ui/SkySurprise.h"

#include "ui/DayLight.h"
#include "ui/DayPhase.h"
#include "ui/PaperColors.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx {

namespace {

constexpr double kFrameSeconds = 1.0 / 15;
// How long a change of height takes; at 15 frames a second that is 36 frames.
constexpr double kEaseSeconds = 2.4;

Timestamp timestampOf(const QDateTime& moment) {
    return Timestamp::fromUnixSeconds(double(moment.toMSecsSinceEpoch()) / 1000);
}

// Mixes each channel, alpha included: 0 gives `a` and 1 gives `b`. `m` is not clamped, so callers
// keep it in that range.
Paper::RGBA towards(const Paper::RGBA& a, const Paper::RGBA& b, double m) {
    return {a.red + (b.red - a.red) * m, a.green + (b.green - a.green) * m, a.blue + (b.blue - a.blue) * m,
            a.alpha + (b.alpha - a.alpha) * m};
}

Paper::RGBA rgbaOf(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

} // namespace

// A second rest keeps the first moment; overwriting it would lose part of the pause when `resume`
// adds it up.
void RestingClock::rest(Timestamp t) {
    if (!restingSince)
        restingSince = t;
}

void RestingClock::resume(Timestamp t) {
    if (!restingSince)
        return;
    // Pauses add up over the clock's life. Clearing `restingSince` afterwards keeps a repeated
    // resume from counting the same pause twice.
    rested += t - *restingSince;
    restingSince.reset();
}

// The waterline as a share of the height measured from the top, so a larger value gives a higher
// sea: 0.5 gives 1 − (0.22 + 0.14) = 0.64, and 1 or more gives 0.42. The negated test also sends
// NaN to the lowest line, 0.86.
double waterlineFraction(double v) {
    if (!(v > 0))
        return 0.86;
    return 1 - (std::min(v, 1.0) * 0.44 + 0.14);
}

double easedVesk(double vesk, bool moving, double time, const std::optional<SeaEasing>& easing) {
    if (!moving || !easing)
        return vesk;
    const double c = std::clamp((time - easing->since) / kEaseSeconds, 0.0, 1.0);
    // A smooth step that starts and ends at zero speed. Going from 0.2 to 0.6, after 0.6 seconds c
    // is 0.25, the weight is 0.0625 × 2.5 = 0.156, and the height shown is about 0.26.
    return easing->from + (vesk - easing->from) * c * c * (3 - 2 * c);
}

std::optional<SeaEasing> easingAfterChange(double old, bool moving, double time,
                                           const std::optional<SeaEasing>& easing) {
    if (!moving)
        return std::nullopt;
    // The new easing starts from the height shown at this moment, not from the old target, so a
    // change made halfway through another one does not jump.
    return SeaEasing{easedVesk(old, true, time, easing), time};
}

// Builds three bodies of water, farthest first. Each later one lies 22 points lower, is closer to
// the deep colour and less transparent, and has lower, longer and faster waves. Painting in this
// order lets the nearer water cover the farther.
std::array<SeaLayer, 3> seaLayers(QSizeF size, const SeaFrame& frame) {
    const double w = size.width();
    const double h = size.height();
    const double y0 = h * waterlineFraction(frame.shownVesk);
    const Paper::RGBA deep = frame.night ? Paper::RGBA::bytes(6, 24, 38) : Paper::RGBA::bytes(11, 74, 94);
    std::array<SeaLayer, 3> layers;
    for (int i = 0; i < 3; ++i) {
        const double u = 0.5 * i;
        const double m = 0.45 + 0.5 * u;
        Paper::RGBA color = towards(frame.horizon, deep, m);
        color.alpha *= 0.92 + 0.08 * u;
        const double baseline = y0 + 22.0 * i;
        const double a = 5 - 1.5 * u;
        const double l = 260 + 140 * u;
        const double s = 0.35 + 0.25 * u;
        std::vector<QPointF> outline;
        outline.reserve(std::size_t(w / 8) + 4);
        // The outline starts in the bottom left corner and ends in the bottom right one, which
        // closes the crest line into a fillable shape.
        outline.emplace_back(0, h);
        // Sampling runs one step past the width, so the crest reaches the right edge even when the
        // width is no multiple of 8.
        for (double x = 0; x <= w + 8; x += 8) {
            // Two sines running in opposite directions, the second shorter and 0.35 as high, so a
            // crest rises at most 1.35 × a over its baseline. `glassSeaDrawnTop` allows 8 points
            // for this; higher waves need more room there or the picture cuts them off.
            const double y = baseline + a * std::sin(2 * std::numbers::pi * x / l + frame.time * s + 2 * u) +
                             0.35 * a * std::sin(2 * std::numbers::pi * x / (0.37 * l) - 1.6 * frame.time * s);
            outline.emplace_back(x, y);
        }
        outline.emplace_back(w, h);
        layers[std::size_t(i)] = {color, std::move(outline)};
    }
    return layers;
}

std::vector<LightStrip> lightStrips(QSizeF size, const SeaFrame& frame) {
    std::vector<LightStrip> strips;
    if (!frame.lightAt || !std::isfinite(*frame.lightAt))
        return strips;
    const double w = size.width();
    const double y0 = size.height() * waterlineFraction(frame.shownVesk);
    // A fraction from 0 to 1 lands between 0.62 and 0.96 of the width, the same span
    // `placeSkyLight` uses when there is no band, so the glitter lies under the light.
    const double centre = w * (0.62 + 0.34 * *frame.lightAt);
    const double base = frame.night ? 0.22 : 0.38;
    for (int j = 0; j <= 13; ++j) {
        const double y = y0 + 6 + 9.0 * j;
        // Strips that would start below the sea are dropped, so shallow water shows fewer than 14.
        if (!(y < size.height()))
            break;
        const double b = 0.4 * std::sin(1.7 * j + 1.3 * frame.time);
        // Strips narrow with depth while `b` makes them breathe between 0.2 and 1 of their full
        // width. The last has a full width of 26 − 18.2 = 7.8 and can shrink to 1.56, which is why
        // the rectangle is held to at least 2.
        const double width = (0.6 + b) * (26 - 1.4 * j);
        const double left = centre + 6 * std::sin(0.8 * frame.time + j) - width / 2;
        strips.push_back({QRectF(left, y, std::max(width, 2.0), 1.4), base - 0.02 * j});
    }
    return strips;
}

void paintGlassSea(QPainter& painter, QSizeF size, const SeaFrame& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const SeaLayer& layer : seaLayers(size, frame)) {
        painter.setBrush(toQColor(layer.color));
        painter.drawPolygon(layer.outline.data(), int(layer.outline.size()));
    }
    for (const LightStrip& strip : lightStrips(size, frame)) {
        // At night the opacity starts at 0.22 and loses 0.02 a strip, so it falls below zero from
        // strip 12 on and must be clamped before it becomes a colour.
        painter.setBrush(QColor::fromRgbF(1, 1, 1, float(std::max(0.0, strip.opacity))));
        painter.drawRoundedRect(strip.rect, 0.7, 0.7);
    }
    painter.restore();
}

// How far the sun or moon is along its way, or nothing when there is no light to reflect. With
// sunrise at 6 and sunset at 18, 9 o'clock gives 0.25.
std::optional<double> lightFraction(Timestamp t, const Sky::Place& place, const QTimeZone& calendar) {
    const bool night = dayPhase(t, place.latitude, place.longitude, calendar) == DayPhase::night;
    const Sky::SunDay sun = Sky::sunDay(t, calendar, place.latitude, place.longitude);
    // A day without sunrise and sunset has no span to divide by, so a sun that is up all day is
    // put in the middle.
    if (!sun.risesAndSets)
        return night ? std::nullopt : std::optional<double>(0.5);
    if (night)
        return moonArc(t, place.latitude, place.longitude, calendar);
    const double f = (t - sun.sunrise) / (sun.sunset - sun.sunrise);
    if (!std::isfinite(f))
        return std::nullopt;
    // The phase can still differ from night before sunrise or after sunset; the light then waits
    // at the end of its path.
    return std::clamp(f, 0.0, 1.0);
}

SkyLightPlacing placeSkyLight(Timestamp now, QSizeF size, std::optional<double> band, const Sky::Place& place,
                              const QTimeZone& calendar) {
    const double w = size.width();
    // The path runs from `a` to `x1` and rises by `d` over its foot at `c`. With a width of 1000
    // and a band of 100 it spans 620 to 740, with its foot at 96 and its top at 30; on a narrow
    // width `x1` is held at `a`, so the path never runs backwards.
    const double a = 0.62 * w;
    const double x1 = band ? std::max(a, w - 260) : 0.96 * w;
    const double c = band ? *band - 4 : 20 + 0.26 * size.height();
    const double d = band ? *band - 34 : 0.26 * size.height();
    // `px` moves along the path and `py` sets the height, which is zero at both ends and greatest
    // at 0.5. They are separate so that the sun can sink while it stays at an end.
    const auto position = [&](double px, double py) {
        return QPointF(a + (x1 - a) * px, c - std::sin(std::numbers::pi * py) * d);
    };
    SkyLightPlacing placing;
    if (dayPhase(now, place.latitude, place.longitude, calendar) == DayPhase::night) {
        const std::optional<double> p = moonArc(now, place.latitude, place.longitude, calendar);
        // A night without a moon returns the placing as it began, with neither light set.
        if (!p || !std::isfinite(*p))
            return placing;
        placing.moon = true;
        placing.phase = Sky::moonPhase(now);
        placing.at = position(*p, *p);
        return placing;
    }
    const Sky::SunDay sun = Sky::sunDay(now, calendar, place.latitude, place.longitude);
    const double r = sun.risesAndSets ? (now - sun.sunrise) / (sun.sunset - sun.sunrise) : 0.5;
    if (!std::isfinite(r))
        return placing;
    placing.sun = true;
    // The ratio may pass either end by 0.08. There the sine is negative, about −0.25, so the sun
    // sinks a quarter of `d` below the foot of its path, while the clamped `px` below keeps it
    // from sliding sideways.
    placing.sunRatio = std::clamp(r, -0.08, 1.08);
    placing.at = position(std::clamp(placing.sunRatio, 0.0, 1.0), placing.sunRatio);
    return placing;
}

// ---- GlassSea

double glassSeaDrawnTop(double height, double vesk) {
    // The first wave's crest rises 1.35 × 5 points over the waterline; the
    // light on the water lies below it.
    return std::max(0.0, height * waterlineFraction(vesk) - 8);
}

// The picture the sea is painted in: as wide as the sea, from a whole
// number of points above the water's top down to its bottom, so that its
// pixels lie where those of a picture of the whole sea would.
class GlassSeaPicture : public ShownPaintedItem {
  public:
    explicit GlassSeaPicture(GlassSea& sea) : ShownPaintedItem(&sea), sea_(sea) {
        setAcceptedMouseButtons(Qt::NoButton);
        setAntialiasing(true);
    }
    void paint(QPainter* painter) override {
        // The picture starts `y()` points down in the sea, but the sea is painted in its own full
        // coordinates; the shift brings the two into line.
        painter->translate(0, -y());
        paintGlassSea(*painter, sea_.size(), sea_.frameNow());
    }

  private:
    GlassSea& sea_;
};

GlassSea::GlassSea(QQuickItem* parent)
    : QQuickItem(parent), frameClock_(&Clock::system()),
      seaClock_(RestingClock::startingAt(Timestamp::now())), horizon_(toQColor(SeaFrame::horizonFallback())),
      picture_(new GlassSeaPicture(*this)) {
    setAcceptedMouseButtons(Qt::NoButton);
}

GlassSea::~GlassSea() = default;

// The clock is kept by address and must outlive the sea. Sea time starts again from this clock's
// present.
void GlassSea::setClock(Clock& clock) {
    frameClock_ = &clock;
    seaClock_ = RestingClock::startingAt(clock.now());
}

void GlassSea::setVesk(double vesk) {
    // NaN never equals itself, so without this the test below would let each such call through as
    // a change.
    if (!std::isfinite(vesk))
        vesk = 0;
    if (vesk == vesk_)
        return;
    // Must come before `vesk_` is overwritten: both the old target and the height shown now are
    // needed to start the new easing.
    easing_ = easingAfterChange(vesk_, moving_, seaTime(), easing_);
    vesk_ = vesk;
    redraw();
    emit changed();
}

void GlassSea::setMoving(bool moving) {
    if (moving == moving_)
        return;
    moving_ = moving;
    if (moving) {
        // The clock resumes before the first frame is asked for, so the waves go on from where
        // they rested.
        seaClock_.resume(frameClock_->now());
        scheduleFrame();
    } else {
        seaClock_.rest(frameClock_->now());
        // A height still easing shows its target at once.
        easing_.reset();
    }
    redraw();
    emit changed();
}

void GlassSea::setHorizon(const QColor& horizon) {
    if (horizon == horizon_)
        return;
    horizon_ = horizon;
    redraw();
    emit changed();
}

void GlassSea::setNight(bool night) {
    if (night == night_)
        return;
    night_ = night;
    redraw();
    emit changed();
}

QVariant GlassSea::lightAt() const { return lightAt_ ? QVariant(*lightAt_) : QVariant(); }

// Anything that is not a finite number clears the light, and with it the strips on the water.
void GlassSea::setLightAt(const QVariant& at) {
    bool ok = false;
    const double value = at.toDouble(&ok);
    std::optional<double> next;
    if (at.isValid() && ok && std::isfinite(value))
        next = value;
    if (next == lightAt_)
        return;
    lightAt_ = next;
    redraw();
    emit changed();
}

double GlassSea::shownVesk() const { return easedVesk(vesk_, moving_, seaTime(), easing_); }

SeaFrame GlassSea::frameNow() const {
    // The time is read once, so the height and the waves belong to the same instant.
    const double time = seaTime();
    return {easedVesk(vesk_, moving_, time, easing_), time, rgbaOf(horizon_), night_, lightAt_};
}

const ShownPaintedItem& GlassSea::picture() const { return *picture_; }

void GlassSea::redraw() {
    // While the height eases the water moves from the height shown now to
    // the one it goes to: the picture holds both.
    const double top = std::floor(glassSeaDrawnTop(height(), std::max(shownVesk(), vesk_)));
    // The top was rounded down to a whole point and the height takes up the difference, so the
    // picture still ends at the sea's bottom. At a height of 600 and a vesk of 0.5 the waterline
    // is 384, the picture starts at 376 and is 224 high.
    picture_->setY(top);
    picture_->setSize(QSizeF(width(), std::max(0.0, height() - top)));
    picture_->update();
}

void GlassSea::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the picture as it is, since its place is relative to the sea.
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

void GlassSea::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // A hidden sea lets its frames run out, so becoming visible has to start them again.
    if (change == ItemVisibleHasChanged && value.boolValue)
        scheduleFrame();
}

void GlassSea::scheduleFrame() {
    // `frameWaiting_` allows one pending frame at a time. Without it, stopping and starting
    // quickly would leave two chains of frames running side by side.
    if (frameWaiting_ || !moving_ || !isVisible())
        return;
    frameWaiting_ = true;
    frameClock_->callAfter(kFrameSeconds, this, [this] {
        // Cleared before the tick, which asks for the next frame and would otherwise be turned
        // away, ending the motion.
        frameWaiting_ = false;
        tick();
    });
}

void GlassSea::tick() {
    // The sea may have stopped or been hidden since this frame was asked for; returning here ends
    // the chain.
    if (!moving_ || !isVisible())
        return;
    ++frameTicks_;
    if (easing_ && shownVesk() == vesk_)
        easing_.reset();
    redraw();
    scheduleFrame();
}

// ---- SkyLightModel

SkyLightModel::SkyLightModel(QObject* parent)
    : QObject(parent), now_(QDateTime::currentDateTimeUtc()), place_(Sky::place()) {
    // The connection runs within the emit, so the placing and phase are already fresh when a
    // setter goes on after `inputsChanged`, as `setMorning` does.
    connect(this, &SkyLightModel::inputsChanged, this, &SkyLightModel::refresh);
    refresh();
}

void SkyLightModel::setNow(const QDateTime& now) {
    if (now == now_)
        return;
    now_ = now;
    emit inputsChanged();
}

void SkyLightModel::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    emit inputsChanged();
}

void SkyLightModel::setWidth(double width) {
    if (width == size_.width())
        return;
    size_.setWidth(width);
    emit inputsChanged();
}

void SkyLightModel::setHeight(double height) {
    if (height == size_.height())
        return;
    size_.setHeight(height);
    emit inputsChanged();
}

void SkyLightModel::setBand(double band) {
    // A negative number, or NaN, stands for no band.
    const std::optional<double> next = band >= 0 ? std::optional<double>(band) : std::nullopt;
    if (next == band_)
        return;
    band_ = next;
    emit inputsChanged();
}

void SkyLightModel::setHorizon(double horizon) {
    if (horizon == horizon_)
        return;
    horizon_ = horizon;
    emit inputsChanged();
}

void SkyLightModel::setMorning(bool morning) {
    if (morning == morning_)
        return;
    morning_ = morning;
    emit inputsChanged();
    // Comes after the emit because `maybeRise` reads the placing and phase that it refreshes.
    if (!making_)
        maybeRise();
}

void SkyLightModel::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    emit inputsChanged();
}

double SkyLightModel::riseDrop() const {
    if (!placing_.sun)
        return 0;
    // How far below its place the rising sun starts: 30 points under the band, or under the
    // horizon when there is no band. A band of 100 and a sun at 30 give 100.
    return band_.value_or(horizon_) - placing_.at.y() + 30;
}

void SkyLightModel::componentComplete() {
    // The flag must fall before the refresh, which does nothing while it is set. Inputs set during
    // creation are thus worked out once, together.
    making_ = false;
    refresh();
}

void SkyLightModel::appeared() { maybeRise(); }

void SkyLightModel::sunTapped() {
    if (reduceMotion_ || !placing_.sun)
        return;
    // A count and not a flag, so each tap is a change of value that can start a new dip.
    ++dips_;
    emit dipsChanged();
}

void SkyLightModel::maybeRise() {
    // A rise needs a morning, motion allowed and a sun in place; the phase test then leaves out
    // the later parts of the day.
    if (!morning_ || reduceMotion_ || !placing_.sun)
        return;
    if (phase_ != DayPhase::dawn && phase_ != DayPhase::day)
        return;
    ++rises_;
    emit risesChanged();
}

void SkyLightModel::setPlace(const Sky::Place& place) {
    if (place == place_)
        return;
    place_ = place;
    emit inputsChanged();
}

QString SkyLightModel::moonHelp() const { return placing_.moon ? Sky::moonWords(placing_.phase) : QString(); }

QColor SkyLightModel::disc() const { return toQColor(sunColors(dark_, phase_).core); }

QColor SkyLightModel::glow() const { return toQColor(sunColors(dark_, phase_).glow); }

void SkyLightModel::refresh() {
    if (making_)
        return;
    const Timestamp now = timestampOf(now_);
    // All three results are stored before the single `changed`, so its listeners do not see a new
    // placing beside an old phase.
    placing_ = placeSkyLight(now, size_, band_, place_);
    phase_ = brx::dayPhase(now, place_.latitude, place_.longitude);
    lightAt_ = lightFraction(now, place_);
    emit changed();
}

int SkyLightModel::season() const {
    // −1 stands for no season, whether the time is invalid or `Season::of` finds none.
    if (!now_.isValid())
        return -1;
    const std::optional<Season> s = Season::of(Timestamp::fromUnixSeconds(double(now_.toMSecsSinceEpoch()) / 1000));
    return s ? int(*s) : -1;
}

bool SkyLightModel::newYear() const {
    return now_.isValid() && isNewYearMoment(Timestamp::fromUnixSeconds(double(now_.toMSecsSinceEpoch()) / 1000));
}

} // namespace brx
