/*
 * Paints the beach with its running or sleeping sandpiper, the castle that grows with the day's
 * finished things, the shells and a saying bubble, and answers clicks and hovering over them. A
 * run clock gives the time t, from which pose, waterline, footprints and flag follow. The run
 * starts when the item appears, unless one was shown lately, or when its clear state changes;
 * follow keeps it in step with waking and sleeping. Hit tests repeat the geometry of draw, so the
 * two must be changed together. Shells are shown and react only while the beach is clear.
 */
#include "ui/BeachScene.h"

#include "ui/DayLight.h"
#include "ui/OkLab.h"
#include "ui/PaperSky.h"
#include "ui/Sandpiper.h"
#include "ui/SkyPhase.h"

#include <QLineF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brx {

// x is a fraction of the scene's width, y of the upper band's height. A shell takes the spot of
// its index in beachShells, on which drawing, buttons, tips and bubbles rely; the size of this
// table is also the most shells shown at once.
const std::array<ShellSpot, 5> kShellSpots{{
    {0.62, 0.84, -20},
    {0.68, 0.76, 25},
    {0.58, 0.92, 10},
    {0.72, 0.9, -35},
    {0.66, 0.95, 40},
}};

namespace {

// x and y are fractions of the scene's width and of the band's height, while width is a plain
// length, centred on x.
struct Glint {
    double x;
    double y;
    double width;
};
constexpr std::array<Glint, 3> kSeaGlints{{{0.16, 0.07, 46}, {0.8, 0.16, 64}, {0.42, 0.27, 32}}};

// The band holding the bird, the castle and the shells: the top of the scene.
constexpr double kBand = 0.82;
// A new beach shows the end of a run, not a run again, within this time of
// the last one in the same clear state.
constexpr double kReplayAfter = 600;

QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// A block of the castle: light with its right 30 % in shade, and maybe
// battlements along its top.
void castleBlock(QPainter& p, QRectF r, bool battlements, const QColor& light, const QColor& shade) {
    p.fillRect(r, light);
    p.fillRect(QRectF(r.left() + r.width() * 0.7, r.top(), r.width() * 0.3, r.height()), shade);
    if (!battlements)
        return;
    // n teeth and n − 1 gaps share the width, so both edges end on a tooth. A tower 8 wide gets n
    // = 2 and m = 8 / 3; the keep, 18 wide, gets n = 4 and m = 18 / 7.
    const int n = std::max(2, int(r.width() / 4));
    const double m = r.width() / (2 * n - 1);
    for (int k = 0; k < n; ++k)
        p.fillRect(QRectF(r.left() + 2 * k * m, r.top() - 2.5, m, 2.5), light);
}

// Drawn around the castle's foot near (0, 0) with negative y upwards; the caller moves and scales
// the painter. Stages add up: the mound at 1, side towers at 2 and 3, the keep at 4, its
// battlements and the middle tower at 5, the door at 6.
void drawCastle(QPainter& p, int closedToday, bool clear, bool night, double t, const SandColors& sand) {
    const QColor wet = sceneColor(sand.band);
    const QColor light = sceneColor(mixOkLab(sand.fill, {1, 1, 1}, night ? 0.12 : 0.28));
    const int stage = castleStage(closedToday);
    p.setPen(Qt::NoPen);
    // With nothing finished, a bucket and spade stand in for the castle, and the early return
    // leaves out the flag even on a clear beach.
    if (stage == 0) {
        p.setBrush(sceneColor({0.36, 0.7, 0.66}, night ? 0.6 : 0.9));
        p.drawPolygon(QPolygonF{QPointF(-6, -11), QPointF(6, -11), QPointF(4.5, 0), QPointF(-4.5, 0)});
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(wet, 0.8));
        p.drawArc(QRectF(-5.5, -16.5, 11, 11), 0, 180 * 16);
        p.setPen(QPen(sceneColor({0.93, 0.52, 0.4}), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 0), QPointF(13, -13));
        return;
    }
    p.setBrush(wet);
    p.drawEllipse(QRectF(-19, -4, 38, 8));
    p.setBrush(light);
    p.drawEllipse(QRectF(-18, -5, 36, 8));
    // Neighbouring blocks overlap by one unit so that no seam shows, and the keep is painted first
    // so the towers lie over its edges.
    const QRectF towerA(-16, -16, 8, 15), towerB(8, -15, 8, 14), keep(-9, -10, 18, 9), towerC(-4.5, -22, 9, 13);
    if (stage >= 4)
        castleBlock(p, keep, stage >= 5, light, wet);
    if (stage >= 2)
        castleBlock(p, towerA, true, light, wet);
    if (stage >= 3)
        castleBlock(p, towerB, true, light, wet);
    if (stage >= 5)
        castleBlock(p, towerC, true, light, wet);
    if (stage >= 6) {
        QPainterPath door;
        door.moveTo(2.4, -4);
        door.arcTo(QRectF(-2.4, -6.4, 4.8, 4.8), 0, 180);
        door.lineTo(-2.4, -1);
        door.lineTo(2.4, -1);
        door.closeSubpath();
        p.setBrush(sceneColor(sand.band, 0.9));
        p.drawPath(door);
        p.setBrush(sceneColor({0.98, 0.84, 0.8}));
        p.drawEllipse(QRectF(-1.6, -18, 3.2, 2.6));
    }
    if (!clear)
        return;
    // The pole stands on the mound at stage 1, on the left tower's battlements up to stage 4 (−16
    // − 2.5 = −18.5) and on the middle tower's from stage 5 (−22 − 2.5 = −24.5).
    const QPointF foot = stage == 1 ? QPointF(-12, -6) : stage <= 4 ? QPointF(-12, -18.5) : QPointF(0, -24.5);
    const double fx = foot.x(), fy = foot.y();
    p.setPen(QPen(night ? sceneColor({0.7, 0.7, 0.8}) : sceneColor({0.45, 0.36, 0.27}), 0.8));
    p.drawLine(foot, QPointF(fx, fy - 10));
    // The edge at the pole stays put and the tip swings by up to 1.2 either way. Under reduced
    // motion t is fixed, so the flag is still.
    const double w = 1.2 * std::sin(9 * t);
    QPainterPath pennant;
    pennant.moveTo(fx, fy - 10);
    pennant.quadTo(QPointF(fx + 4, fy - 10 + w), QPointF(fx + 8, fy - 7.5 + w));
    pennant.lineTo(fx, fy - 5.5);
    pennant.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(sceneColor({0.93, 0.45, 0.36}));
    p.drawPath(pennant);
}

} // namespace

// Nine things finished still give stage 6, and a negative count gives 0.
int castleStage(int closedToday) { return std::clamp(closedToday, 0, 6); }

// Keeps the last five in their order: of seven shells, those at index 2 to 6. When a sixth joins
// at the end, the first drops out and the others move down one spot.
std::vector<Shell> beachShells(const std::vector<Shell>& shells) {
    const std::size_t from = shells.size() > kShellSpots.size() ? shells.size() - kShellSpots.size() : 0;
    return {shells.begin() + std::ptrdiff_t(from), shells.end()};
}

// A bubble at most 240 wide reaches 120 from its centre, so 128 leaves 8 at the scene's edge. At
// width 400 a spot at 0.72 would give 288 and is held at 272.
double sayingCentreX(double width, double spotX) { return std::min(width - 128, std::max(128.0, spotX * width)); }

QString sandpiperBeachLabel(bool clear, int closedToday, bool hasShells) {
    const QString first = !clear      ? QStringLiteral("A sandpiper running with the waves")
                          : hasShells ? QStringLiteral("Brenvix: a sandpiper asleep by today's shells")
                                      : QStringLiteral("Brenvix: a sandpiper asleep on the sand");
    const QString second = closedToday <= 0
                               ? QStringLiteral("beside a bucket and spade, waiting for the first thing you finish today")
                           : clear ? QStringLiteral("beside a sandcastle with its flag up")
                                   : QStringLiteral("beside a sandcastle that grows with each thing you finish today");
    return first + QStringLiteral(", ") + second + QLatin1Char('.');
}

// Shared by the beaches of the whole run and empty until the first one starts, so an item made
// anew can tell that the bird has run lately.
std::optional<std::pair<bool, Timestamp>>& SandpiperBeach::lastRun() {
    static std::optional<std::pair<bool, Timestamp>> last;
    return last;
}

SandpiperBeach::SandpiperBeach(QQuickItem* parent)
    : SceneItem(24, parent), run_(kWavesRunEnd), fade_([this] { update(); }) {
    sayingTimer_.setSingleShot(true);
    sayingTimer_.setInterval(4000);
    connect(&sayingTimer_, &QTimer::timeout, this, [this] {
        saying_.reset();
        fade_.hide(reduceMotion());
        update();
    });
    setAcceptHoverEvents(true);
    // Every pixel of the scene is painted over (its water or its sand fills
    // it first), so nothing under it is drawn and the scene is laid without
    // blending.
    setOpaquePainting(true);
}

SandpiperBeach::~SandpiperBeach() = default;

void SandpiperBeach::setClear(bool clear) {
    if (clear == clear_)
        return;
    clear_ = clear;
    // The new end is set before the restart, so the run plays to the right one. Until the item has
    // appeared no run starts here; appeared decides then.
    run_.setEnd(sandpiperRunEnd(clear_));
    if (shown_)
        startRun();
    emit clearChanged();
    emit sceneChanged();
}

void SandpiperBeach::setClosedToday(int count) {
    if (count == closedToday_)
        return;
    closedToday_ = count;
    emit sceneChanged();
}

void SandpiperBeach::setAbove(Above above) {
    if (above == above_)
        return;
    above_ = above;
    emit sceneChanged();
}

void SandpiperBeach::setGlassSea(bool glassSea) {
    if (glassSea == glassSea_)
        return;
    glassSea_ = glassSea;
    emit sceneChanged();
}

QString SandpiperBeach::label() const { return sandpiperBeachLabel(clear_, closedToday_, !shells_.empty()); }

// Over the glass sea the sky's phase alone decides; elsewhere a dark theme counts as night
// whatever the hour.
bool SandpiperBeach::isNight() const {
    if (glassSea_)
        return skyPhaseAt(moment(), latitude(), longitude()) == SkyPhase::night;
    return dark() || dayPhase(moment(), latitude(), longitude()) == DayPhase::night;
}

double SandpiperBeach::runTime() const {
    if (reduceMotion())
        return run_.end();
    return run_.time(continuousNow());
}

void SandpiperBeach::showRunAt(double t) {
    const bool was = running();
    run_.showAt(t);
    showRunning(was);
}

void SandpiperBeach::componentComplete() {
    SceneItem::componentComplete();
    appeared();
}

void SandpiperBeach::appeared() {
    shown_ = true;
    // A run 599 seconds ago in the same clear state prevents another; at 600, or after a different
    // state, the bird runs again.
    const auto& last = lastRun();
    if (!last || last->first != clear_ || wallNow().seconds - last->second.seconds >= kReplayAfter)
        startRun();
}

void SandpiperBeach::startRun() {
    // Recorded even when reduced motion skips the run, so a beach made soon after in the same
    // state does not start one either.
    lastRun() = std::pair{clear_, wallNow()};
    if (reduceMotion())
        return;
    run_.restart();
    follow();
}

// Banks the time run so far and runs on while awake; frames come only
// while running.
void SandpiperBeach::follow() {
    const bool was = running();
    run_.update(awake(), continuousNow());
    showRunning(was);
}

void SandpiperBeach::frame() { run_.finish(continuousNow()); }

bool SandpiperBeach::sayingAt(QPointF point) const {
    if (!clear_ || !saying_)
        return false;
    const double W = width(), B = kBand * height();
    // The frame must be worked out as in draw, or clicks would miss the bubble. A saying whose
    // shell is no longer among those shown has no bubble, and the answer is false.
    const std::vector<Shell> shown = beachShells(shells_);
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (shown[k].id == *saying_) {
            const ShellSpot& spot = kShellSpots[k];
            return shellSayingFrame(shown[k], QPointF(sayingCentreX(W, spot.x), spot.y * B - 30),
                                    std::min(W - 16, 240.0))
                .contains(point);
        }
    return false;
}

void SandpiperBeach::clickAt(QPointF point) {
    if (!clear_)
        return;
    // The bubble comes before the shells, which it can cover: a click on it puts it away and does
    // not reach a shell beneath.
    if (sayingAt(point)) {
        saying_.reset();
        fade_.hide(reduceMotion());
        sayingTimer_.stop();
        update();
        return;
    }
    for (const ShellButton& b : shellButtonsAt(size()))
        if (b.frame.contains(point)) {
            openShell(b.id);
            return;
        }
}

std::vector<SceneItem::ShellButton> SandpiperBeach::shellButtonsAt(QSizeF size) const {
    std::vector<ShellButton> out;
    if (!clear_)
        return out;
    const double W = size.width(), B = kBand * size.height();
    for (const Shell& shell : beachShells(shells_)) {
        const std::size_t k = out.size();
        out.push_back({shell.id, shellLabel(shell), shellHitFrame(QPointF(kShellSpots[k].x * W, kShellSpots[k].y * B))});
    }
    return out;
}

void SandpiperBeach::openShell(const QString& id) {
    // The wait belongs to the bubble: a second click on the open one's shell
    // leaves it running.
    if (saying_ != id)
        sayingTimer_.start();
    saying_ = id;
    fade_.show(id, reduceMotion());
    update();
}

void SandpiperBeach::hoverAt(QPointF point) {
    if (clear_) {
        const double W = width(), B = kBand * height();
        const std::vector<Shell> shown = beachShells(shells_);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const QRectF frame = shellHitFrame(QPointF(kShellSpots[k].x * W, kShellSpots[k].y * B));
            if (frame.contains(point)) {
                setShellTip(shown[k].line, frame);
                pointAt(true);
                return;
            }
        }
    }
    setShellTip({}, {});
    pointAt(sayingAt(point));
}

void SandpiperBeach::hoverMoveEvent(QHoverEvent* event) {
    hoverAt(event->position());
    SceneItem::hoverMoveEvent(event);
}

void SandpiperBeach::mousePressEvent(QMouseEvent* event) {
    clickAt(event->position());
    event->accept();
}

void SandpiperBeach::draw(QPainter& p, QSizeF size) const {
    const double W = size.width(), H = size.height(), B = kBand * H;
    if (W <= 0 || H <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const double t = runTime();
    const SandpiperPose pose = sandpiperPose(clear_, t);
    const Timestamp now = moment();
    const DayPhase phase = dayPhase(now, latitude(), longitude());
    const SandColors sand = sandColors(phase, dark());
    const SeaColors sea = seaColors(phase, dark());
    const std::vector<Paper::RGBA> sky = Paper::skyGradient(now, dark(), latitude(), longitude());
    const bool night = isNight();
    const double yw = B * pose.waterline;
    const QRectF whole(0, 0, W, H);

    const auto glints = [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(white(night ? 0.1 : 0.32));
        for (const Glint& g : kSeaGlints)
            p.drawRoundedRect(QRectF(g.x * W - g.width / 2, g.y * B, g.width, 1.4), 0.7, 0.7);
    };
    if (above_ == Above::sky) {
        // The length is held to at least 1, as a gradient whose start and end coincide has no
        // direction in which to spread its colours.
        QLinearGradient water(0, 0, 0, std::max(1.0, yw));
        water.setColorAt(0, sceneColor(sea.top));
        water.setColorAt(1, sceneColor(sea.bottom));
        p.fillRect(whole, water);
        QLinearGradient light(0, 0, 0, std::max(1.0, yw));
        light.setColorAt(0, sky.empty() ? Qt::transparent : sceneColor(sky.back(), 0.5));
        light.setColorAt(1, Qt::transparent);
        p.fillRect(whole, light);
        glints();
        p.fillRect(QRectF(0, 0, W, 0.75), white(night ? 0.14 : 0.45));
    } else if (above_ == Above::sea) {
        QLinearGradient water(0, 0, 0, std::max(1.0, yw));
        water.setColorAt(0, sceneColor(sea.bottom));
        water.setColorAt(0.5, sceneColor(sea.bottom));
        water.setColorAt(1, sceneColor(mixOkLab(sea.top, sea.bottom, 0.5)));
        p.fillRect(whole, water);
        glints();
    } else {
        // With sand above there is no water or foam, yet the whole must still be filled: the item
        // promises opaque painting.
        p.fillRect(whole, sceneColor(sand.fill));
    }

    if (above_ != Above::sand) {
        const QPainterPath beach = shorelineRegion(whole, yw);
        p.fillPath(beach, sceneColor(sand.fill));
        // The sand has its band colour at the waterline and fades to the plain one over 22 % of
        // the band's height; past its last stop the gradient keeps the plain colour.
        QLinearGradient wet(0, yw, 0, yw + 0.22 * B);
        wet.setColorAt(0, sceneColor(sand.band));
        wet.setColorAt(1, sceneColor(sand.fill));
        p.fillPath(beach, wet);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(white(night ? 0.35 : 0.8), 1.2));
        p.drawPath(shoreWave(whole, yw, 0.8));
        p.setPen(QPen(white(night ? 0.1 : 0.3), 0.8));
        p.drawPath(shoreWave(whole, yw + 5, 1.9));
    }

    p.setPen(QPen(sceneColor(sand.band, 0.9), 0.9, Qt::SolidLine, Qt::RoundCap));
    // Three toes leave one point: straight ahead and 0.6 radians to either side, with the sign of
    // facing turning them left or right.
    const double c = std::cos(0.6), s = std::sin(0.6);
    for (const Footprint& f : sandpiperFootprints(clear_, t)) {
        const QPointF at(f.x * W, f.y * B);
        p.drawLine(at, at + QPointF(3.4 * f.facing * c, -3.4 * s));
        p.drawLine(at, at + QPointF(3.4 * f.facing, 0));
        p.drawLine(at, at + QPointF(3.4 * f.facing * c, 3.4 * s));
    }

    p.save();
    p.translate(0.84 * W, 0.88 * B);
    p.scale(2.1, 2.1);
    drawCastle(p, closedToday_, clear_, night, t, sand);
    p.restore();

    p.save();
    p.translate(pose.x * W, pose.y * B);
    // A negative facing mirrors the bird; save and restore keep this scale, like the castle's,
    // from what is drawn next.
    p.scale(2.3 * pose.facing, 2.3);
    drawSandpiper(p, pose, night);
    p.restore();

    if (clear_) {
        const std::vector<Shell> shown = beachShells(shells_);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const ShellSpot& spot = kShellSpots[k];
            drawShellView(p, shown[k].kind, QPointF(spot.x * W, spot.y * B), spot.turn, night);
        }
        // The bubble as it fades in or out (at once when drawn for a picture).
        const std::optional<QString> bubble = fade_.drawn() ? fade_.drawn() : saying_;
        const double bubbleOpacity = fade_.drawn() ? fade_.opacity() : 1;
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (bubble && shown[k].id == *bubble) {
                const ShellSpot& spot = kShellSpots[k];
                p.save();
                p.setOpacity(bubbleOpacity);
                drawShellSaying(p, shown[k],
                                shellSayingFrame(shown[k], QPointF(sayingCentreX(W, spot.x), spot.y * B - 30),
                                                 std::min(W - 16, 240.0)),
                                dark());
                p.restore();
                break;
            }
    }
    // Painted last, so the visitor stands in front of the shells and the bubble.
    if (const std::optional<QPointF> foot = season_ ? visitorFootAt(size) : std::nullopt)
        drawSeasonVisitor(p, *season_, *foot, night);
}

// In a scene of 1000 × 500 the band is 410 high and the foot is at (120, 336), as 0.8 × 410 + 8 =
// 336.
std::optional<QPointF> SandpiperBeach::visitorFootAt(QSizeF size) const {
    return QPointF(0.12 * size.width(), 0.8 * kBand * size.height() + 8);
}

} // namespace brx
