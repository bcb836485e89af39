/*
 * Paints the scene of sky, sun or moon, sea and beach, and answers the pointer in it. Free
 * functions turn a time and place into the light, and an elapsed time into the motion. The item
 * keeps three clocks, for the entrance, the sun's dip and a creature's visit, and code that sets
 * one calls follow() afterwards; frame() retires those that have ended. Painting and hit testing
 * share the same geometry helpers, so a target moves with its picture. The light goes by moment(),
 * the animation by continuousNow().
 */
#include "ui/ShoreScene.h"

#include "ui/Appearance.h"
#include "ui/DayLight.h"
#include "model/DayTextFormat.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyLife.h"
#include "ui/ShoreSceneBeach.h"
#include "ui/ShoreSceneSea.h"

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

// Position as a share of the width and of the open water's depth; the length is in points.
struct Ripple {
    double x;
    double y;
    double length;
};
constexpr std::array<Ripple, 3> kRipples{{{0.14, 0.32, 38}, {0.82, 0.55, 52}, {0.40, 0.78, 26}}};

// A length in points and a share of the light's brightness. The rows go down from the horizon in
// list order, shorter and fainter each time.
struct GlintSpec {
    double length;
    double strength;
};
constexpr std::array<GlintSpec, 4> kGlints{{{45, 0.8}, {33, 0.6}, {21.6, 0.42}, {12, 0.28}}};

constexpr Paper::RGBA kMoonColor{0.98, 0.96, 0.88};
constexpr double kDipLength = 1.6;
// The diameter of the sun's disc; painting and clicking both use half of it.
constexpr double kSunCore = 30;

QColor whiteAt(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// After a delay, an ease-in over 0.5 s from 0 to 1.
double fadeIn(double t, double delay) { return easeIn(std::clamp((t - delay) / 0.5, 0.0, 1.0)); }


} // namespace

VeskLight veskLight(Timestamp now, double latitude, double longitude, double width, double horizon, bool dark,
                    DayPhase phase) {
    VeskLight light;
    double along = 0.5;
    if (phase != DayPhase::night) {
        const Sky::SunDay sun = Sky::sunDay(now, QTimeZone::systemTimeZone(), latitude, longitude);
        const double span = sun.sunset.seconds - sun.sunrise.seconds;
        // The share of daylight that has passed: negative before sunrise, above 1 after sunset. A
        // day without length puts the sun at its highest point.
        const double p = span > 0 ? (now.seconds - sun.sunrise.seconds) / span : 0.5;
        along = std::clamp(p, 0.0, 1.0);
        light.brightness = p >= 0 && p <= 1 ? 1 : 0;
        // Clamped more loosely than `along`, so the sun can sink a little below the horizon. With
        // the horizon at 130 it stands at 130 at sunrise, at 30 at midday and at about 155 at its
        // lowest.
        const double arc = std::sin(std::numbers::pi * std::clamp(p, -0.08, 1.08));
        light.y = horizon - (horizon - 30) * arc;
        const SunColors colours = sunColors(dark, phase);
        light.color = colours.core;
        light.glow = colours.glow;
    } else {
        // Without a moon in the sky `moonUp` is false and draw() paints none.
        const std::optional<double> moon = moonArc(now, latitude, longitude);
        light.moonPhase = Sky::moonPhase(now);
        light.moonUp = moon.has_value();
        if (moon) {
            along = std::clamp(*moon, 0.0, 1.0);
            // Runs from 0.25 at new moon to 1 at phase 0.5; a half moon at phase 0.25 gives 0.25 +
            // 0.75 × 0.5 = 0.625.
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

// The entrance depends on nothing but the elapsed time and these two flags, so a past moment can
// be worked out again; shellShown() relies on that.
VeskMotion veskMotion(double t, bool reduceMotion, bool startedOut) {
    if (reduceMotion)
        return {1, 0, 1, 1, 1}; // at rest: settled, unswayed, out, shown
    VeskMotion m;
    m.settled = springProgress(t - 0.1, 0.7, 0.72);
    m.drift = swayProgress(t, 3.4, 5);
    // Settling and drift go on in a scene that starts out, but shore, visitor and bottle keep the
    // values VeskMotion begins with.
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
    // Leaves 12 points at either side and is at most 300 wide. The centre goes no higher than 48:
    // a horizon at 100 puts it at 94, one at 30 puts it at 48.
    const double w = std::min(width - 24, 300.0);
    const QPointF centre(width / 2, std::max(horizon - 6, 48.0));
    return QRectF(centre.x() - w / 2, centre.y() - height / 2, w, height);
}

VeskScene::VeskScene(QQuickItem* parent)
    : SceneItem(30, parent), motion_(kVeskMotionEnd), dip_(kDipLength), visit_(0), fade_([this] { update(); }),
      noteFade_([this] { update(); }) {
    // The dip begins as already over; a click on the sun restarts it.
    dip_.showAt(kDipLength);
    setAcceptHoverEvents(true);
    sayingTimer_.setSingleShot(true);
    sayingTimer_.setInterval(kSayingMilliseconds);
    connect(&sayingTimer_, &QTimer::timeout, this, [this] { hideSaying(); });
}

VeskScene::~VeskScene() = default;

void VeskScene::setShowsSun(bool shows) {
    // Setting the same value sends no signal, so a binding that writes back does not go round in
    // circles. The other setters follow the same rule.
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

// Takes away the shells, the bottle, the seasonal figure and the bubble along with their clicks.
// The sand is still painted as long as there are shells.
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
    // An empty list clears the set sky, and draw() goes back to the gradient of the moment.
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
    // Numbers outside 0 to 3 mean no surprise. Setting the one already there does nothing, so its
    // visit is not played again.
    const std::optional<Surprise> s =
        surprise >= 0 && surprise <= 3 ? std::optional<Surprise>(Surprise::Value(surprise)) : std::nullopt;
    if (s == surprise_)
        return;
    surprise_ = s;
    startVisit();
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
    // The "id" key alone decides whether there is a bottle; a map without it takes the bottle
    // away. A note being read is a separate copy and stays open.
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

// The entrance waits until QML has set the initial properties, which startVisit() reads.
void VeskScene::componentComplete() {
    SceneItem::componentComplete();
    appeared();
}

void VeskScene::appeared() {
    motion_.restart();
    startVisit();
    follow();
}

void VeskScene::startVisit() {
    // A visit plays once from its start; under reduced motion it is over at
    // once and nothing is drawn.
    if (surprise_ && !reduceMotion()) {
        visit_.setEnd(visitorTimes(*surprise_).run);
        visit_.restart();
    } else {
        visit_.setEnd(0);
        visit_.showAt(0);
    }
    follow();
}

bool VeskScene::running() const {
    // The two fades are not asked about, as they call update() themselves through the callbacks
    // given in the constructor.
    return motion_.running() || dip_.running() || visit_.running() || !touches_.empty();
}

bool VeskScene::visiting() const { return surprise_ && visit_.time(continuousNow()) < visit_.end(); }

void VeskScene::itemChange(ItemChange change, const ItemChangeData& data) {
    SceneItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged) {
        if (data.boolValue) {
            appeared();
        } else {
            // Hiding the scene counts as closing an open note by hand: closeNote() sends
            // openBottle for it.
            closeNote();
            hideSaying();
            motion_.showAt(0);
            follow();
        }
    }
}

void VeskScene::follow() {
    // Asked before the clocks are updated, because showRunning() is given the earlier state. One
    // reading of the time serves all three clocks.
    const bool was = running();
    const double now = continuousNow();
    motion_.update(awake(), now);
    dip_.update(awake(), now);
    visit_.update(awake(), now);
    showRunning(was);
}

void VeskScene::frame() {
    // Lets go of clocks and touches that have ended, after which running() can turn false.
    const double now = continuousNow();
    motion_.finish(now);
    dip_.finish(now);
    visit_.finish(now);
    touches_.expire(now);
}

DayPhase VeskScene::phase() const { return dayPhase(moment(), latitude(), longitude()); }

std::optional<QPointF> VeskScene::sunCore(QSizeF size) const {
    if (!showsSun_ || phase() == DayPhase::night)
        return std::nullopt;
    const double h = size.height() * horizonAt_;
    const VeskLight light = veskLight(moment(), latitude(), longitude(), size.width(), h, dark(), phase());
    const VeskMotion m = veskMotion(motionTime(), reduceMotion(), startsOut_);
    // The disc starts 8 points low and rises as the motion settles; halfway it is 4 low. A click
    // adds the dip. reachAt() asks for this same point, so the target moves with the disc.
    const double low = reduceMotion() ? 0 : 8 * (1 - m.settled);
    return QPointF(light.x, light.y + low + sunDipOffset(dip_.time(continuousNow())));
}

std::optional<QPointF> VeskScene::bottleCentre(QSizeF size) const {
    if (shells_.empty() || !showsShells_ || !bottle_ || !readsBottles_)
        return std::nullopt;
    // Goes by the final water line, so the bottle does not travel with the tide. At height 200
    // with the horizon at 100 the line is at 142 and the centre at 155.
    const double h = size.height() * horizonAt_;
    return QPointF(18, h + 0.42 * (size.height() - h) + 13);
}

// Gathers what the beach functions need for this moment. Painting, buttons and hit tests each
// build it this way, so they agree on the shells.
Beach VeskScene::beach(QSizeF size) const {
    const double W = size.width(), H = size.height();
    const DayPhase dayPhase = phase();
    const double h = H * horizonAt_, shoreY = h + 0.42 * (H - h);
    const VeskMotion m = veskMotion(motionTime(), reduceMotion(), startsOut_);
    const VeskLight light = veskLight(moment(), latitude(), longitude(), W, h, dark(), dayPhase);
    const std::vector<Paper::RGBA> sky = Paper::skyGradient(moment(), dark(), latitude(), longitude());
    Beach b;
    b.shells = shells_;
    // The water line starts 4 points below the item's bottom edge and draws back to its final
    // place.
    b.shore = lerp(H + 4, shoreY, m.shore);
    b.shoreOut = shoreY;
    b.phase = dayPhase;
    b.dark = dark();
    b.skyLight = sky.empty() ? Paper::RGBA{1, 1, 1} : sky.back();
    b.glintX = light.x;
    b.glint = light.color;
    b.shine = showsSun_ ? light.brightness : 0;
    // Room for the bottle, whose canvas ends at 18 + 12 = 30, and at the other end for the figure:
    // the snowman reaches 20 + 14.3 = 34.3 points in.
    b.keepLeading = bottle_ && readsBottles_ ? 34 : 0;
    b.keepTrailing = season_ ? 40 : 0;
    return b;
}

double VeskScene::shoreAt(double t, QSizeF size) const {
    const double H = size.height(), h = H * horizonAt_;
    return lerp(H + 4, h + 0.42 * (H - h), veskMotion(t, reduceMotion(), startsOut_).shore);
}

double VeskScene::shellShown(const ShellPlace& place, double t, QSizeF size) const {
    if (!shellUncovered(place, shoreAt(t, size)))
        return 0;
    if (shellUncovered(place, shoreAt(0, size)))
        return 1; // uncovered from the start
    // The water goes out steadily: find when it passed the shell.
    double lo = 0, hi = t;
    // Halves the span 24 times, which narrows 2 s to about a ten-millionth of a second. `lo` stays
    // on the covered side and `hi` on the uncovered one, so the search needs water that does not
    // come back over the shell.
    for (int k = 0; k < 24; ++k) {
        const double mid = (lo + hi) / 2;
        (shellUncovered(place, shoreAt(mid, size)) ? hi : lo) = mid;
    }
    // Halfway through the fade `u` is 0.5 and the opacity is already 1 - 0.25 = 0.75.
    const double u = std::clamp((t - hi) / kShellFade, 0.0, 1.0);
    return 1 - (1 - u) * (1 - u); // an ease out
}

double VeskScene::bottleRock() const {
    if (reduceMotion())
        return -4;
    // Maps the sway from 0 to 1 onto -4° to 4°. The 0.6 s is the delay before the bottle fades in,
    // so the rocking begins with it.
    return -4 + 8 * swayProgress(motionTime() - (startsOut_ ? 0 : 0.6), 1.1, 5);
}

QRectF VeskScene::waterRect(QSizeF size) const {
    const double H = size.height(), h = H * horizonAt_;
    // Without shells there is no beach and the water reaches the bottom. With them it ends at the
    // moving line, so touches keep to the water while the tide goes out.
    const double bottom = shells_.empty() ? H : shoreAt(motionTime(), size);
    return QRectF(0, h, size.width(), std::max(0.0, bottom - h));
}

// Opens the bubble without a fade and starts the full wait again even if it was open already,
// unlike openSaying().
void VeskScene::showSaying(const QString& id) {
    saying_ = id;
    fade_.showAtOnce(id);
    sayingTimer_.start();
    update();
}

void VeskScene::openSaying(const QString& id) {
    // The wait belongs to the bubble: a second click on the open one's shell
    // leaves it running.
    if (saying_ != id)
        sayingTimer_.start();
    saying_ = id;
    fade_.show(id, reduceMotion());
    update();
}

// The figure stands at the trailing end of the sand, where the shells are
// shown.
std::optional<QPointF> VeskScene::visitorFootAt(QSizeF size) const {
    if (!season_ || shells_.empty() || !showsShells_)
        return std::nullopt;
    return QPointF(size.width() - 20, size.height() - (*season_ == Season::winter ? 8 : 4));
}

std::vector<SceneItem::ShellButton> VeskScene::shellButtonsAt(QSizeF size) const {
    std::vector<ShellButton> out;
    if (shells_.empty() || !showsShells_)
        return out;
    const Beach sand = beach(size);
    const std::vector<ShellPlace> places = shellPlaces(sand, size);
    // Shells still under water get no button. A place and its shell in `sand` share the same
    // index.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (shellUncovered(places[i], sand.shore))
            out.push_back({sand.shells[i].id, shellLabel(sand.shells[i]), shellHitFrame(places[i].at)});
    return out;
}

void VeskScene::showVisitAt(double t) {
    visit_.showAt(t);
    follow();
}

void VeskScene::showNote() {
    reading_ = bottle_;
    // `reading_` tells whether the note is open; this copy keeps its text for painting while the
    // note fades out.
    noteDrawn_ = bottle_;
    if (bottle_)
        noteFade_.showAtOnce(bottle_->id);
    update();
}

void VeskScene::openNote() {
    reading_ = bottle_;
    noteDrawn_ = bottle_;
    // The desktop's own setting decides the motion, as for every press.
    if (bottle_)
        noteFade_.show(bottle_->id, Appearance::shared().reduceMotion());
    update();
}

void VeskScene::hideSaying() {
    sayingTimer_.stop();
    if (!saying_)
        return;
    // draw() paints what `fade_` holds and not this, so clearing it here does not cut the fade
    // short.
    saying_.reset();
    fade_.hide(reduceMotion());
    update();
}

VeskScene::Reach VeskScene::reachAt(QPointF point) const {
    // The first match wins. The bottle takes clicks once it has fully faded in, and its target is
    // the canvas without the turn.
    if (const std::optional<QPointF> bottle = bottleCentre(size());
        bottle &&
        QRectF(bottle->x() - kBottleCanvas.width() / 2, bottle->y() - kBottleCanvas.height() / 2,
               kBottleCanvas.width(), kBottleCanvas.height())
            .contains(point) &&
        veskMotion(motionTime(), reduceMotion(), startsOut_).bottle >= 1)
        return {Reach::bottle, {}, {}, {}};
    if (!shells_.empty() && showsShells_) {
        const Beach sand = beach(size());
        // Asked before the shells, because the open bubble can lie over some of them and a click
        // on it closes it.
        if (saying_) {
            if (const std::optional<BeachSaying> open = beachSaying(sand, size(), *saying_);
                open && shellSayingFrame(sand.shells[open->index], open->centre, open->maxWidth).contains(point))
                return {Reach::saying, {}, {}, {}};
        }
        const std::vector<ShellPlace> places = shellPlaces(sand, size());
        // Goes from the last shell back, so the later one wins where two hit frames overlap. The
        // test comes before the decrement because the index is unsigned and cannot go below zero.
        for (std::size_t i = places.size(); i-- > 0;) {
            if (shellUncovered(places[i], sand.shore) && shellHitFrame(places[i].at).contains(point))
                return {Reach::shell, sand.shells[i].id, sand.shells[i].line, shellHitFrame(places[i].at)};
        }
    }
    // Under reduced motion the sun is no target, as its answer to a click is movement.
    if (const std::optional<QPointF> sun = sunCore(size());
        sun && !reduceMotion() && QLineF(*sun, point).length() <= kSunCore / 2)
        return {Reach::sun, {}, {}, {}};
    return {};
}

void VeskScene::tapAt(QPointF point) {
    // With a note open, a click anywhere closes it and does nothing else.
    if (reading_) {
        closeNote();
        return;
    }
    switch (const Reach reach = reachAt(point); reach.part) {
    case Reach::bottle: openNote(); return;
    case Reach::saying: hideSaying(); return;
    case Reach::shell: openSaying(reach.shellId); return;
    case Reach::sun:
        ++dips_;
        dip_.restart();
        follow();
        return;
    case Reach::nothing: break;
    }
    // Nothing was hit, so the click goes to the water. running() is read first because a new touch
    // can change it.
    const bool was = running();
    if (touches_.click(point, continuousNow(), waterRect(size()), reduceMotion() || !awake()))
        showRunning(was);
}

void VeskScene::hoverAt(QPointF point) {
    const Reach reach = reachAt(point);
    if (reach.part == Reach::shell)
        setShellTip(reach.shellLine, reach.shellFrame);
    else
        setShellTip({}, {});
    pointAt(!reading_ && reach.part != Reach::nothing);
    const bool was = running();
    if (touches_.hover(point, continuousNow(), waterRect(size()), phase() == DayPhase::night,
                       reduceMotion() || !awake()))
        showRunning(was);
}

void VeskScene::hoverMoveEvent(QHoverEvent* event) {
    hoverAt(event->position());
    SceneItem::hoverMoveEvent(event);
}

void VeskScene::closeNote() {
    if (!reading_)
        return;
    // Copied before the reset because the signal still needs it. The signal goes last, so a
    // handler that sets another bottle finds this note already closed.
    const Bottle read = *reading_;
    reading_.reset();
    noteFade_.hide(Appearance::shared().reduceMotion());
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
    // A set sky replaces just what is painted above the horizon; the reflection in the sea and the
    // light on the beach stay with the gradient of the moment.
    const std::vector<Paper::RGBA>& skyDrawn = sky_ ? *sky_ : skyNow;

    // 1. The sky, above the horizon only.
    p.save();
    // The clip cuts a sinking sun off at the horizon.
    p.setClipRect(QRectF(0, 0, W, h));
    QLinearGradient skyFill(0, 0, 0, h);
    // Spreads the colours evenly: three of them go at 0, 0.5 and 1. A single one goes at 0, where
    // the division would be by zero.
    for (std::size_t k = 0; k < skyDrawn.size(); ++k)
        skyFill.setColorAt(skyDrawn.size() == 1 ? 0 : double(k) / double(skyDrawn.size() - 1), sceneColor(skyDrawn[k]));
    p.fillRect(QRectF(0, 0, W, h), skyFill);
    if ((dayPhase == DayPhase::dusk || night) && (dark() || night))
        paintStars(p, seededStars(30, QSizeF(W, h), night ? 1 : 0.35));
    if (showsSun_ && night && light.moonUp) {
        paintMoon(p, QPointF(light.x, light.y), 20, light.moonPhase, latitude() < 0);
    } else if (showsSun_ && !night) {
        // The wide glow stays at the light's own place; the disc and its halo below move with the
        // settling and the dip.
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
        // Glints open from a fifth of their width as the scene settles, then swell and shrink
        // slightly: the first, 45 long, goes between 42.3 and 48.6.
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

    // 6. A sea creature's visit and 7. the touches of the water.
    if (surprise_ && !reduceMotion()) {
        const double nowSeconds = continuousNow();
        // Comes before the beach, so the sand covers whatever reaches over it.
        drawSeaVisitor(p, {*surprise_, h, bottom, light.x, dayPhase, dark()}, visit_.time(nowSeconds), W);
    }
    touches_.draw(p, continuousNow(), night);

    // 8. The beach.
    if (!shells_.empty()) {
        const Beach sand = beach(size);
        drawBeachSand(p, sand, size);
        if (showsShells_) {
            const std::vector<ShellPlace> places = shellPlaces(sand, size);
            const double t = motionTime();
            drawBeachShells(p, sand, size, [&](std::size_t i) { return shellShown(places[i], t, size); });
            if (const std::optional<QPointF> foot = season_ ? visitorFootAt(size) : std::nullopt) {
                p.save();
                p.setOpacity(m.visitor);
                // The figure's night look is also used at dusk and in the dark scheme, so the
                // pumpkin is lit then as well; the bottle goes by night alone.
                drawSeasonVisitor(p, *season_, *foot, night || dark() || dayPhase == DayPhase::dusk);
                p.restore();
            }
            if (const std::optional<QPointF> at = bottleCentre(size)) {
                p.save();
                p.setOpacity(m.bottle);
                drawBottleOnSand(p, *at, bottleRock(), night);
                p.restore();
            }
            if (fade_.drawn())
                drawBeachSaying(p, sand, size, *fade_.drawn(), fade_.opacity());
        }
    }

    // 9. The note of the bottle being read, or fading out after it.
    if (noteFade_.drawn() && noteDrawn_) {
        // Has to equal the width that veskNoteFrame() works out, since the text is measured for
        // it. The rectangle measured at the origin serves for its height only.
        const double width = std::min(W - 24, 300.0);
        const QRectF measured = bottleNoteFrame(*noteDrawn_, QPointF(), width);
        p.save();
        p.setOpacity(p.opacity() * noteFade_.opacity());
        drawBottleNote(p, *noteDrawn_, veskNoteFrame(W, h, measured.height()), dark());
        p.restore();
    }
}

} // namespace brx
