/*
 * Paints a strip of beach and works out where its walking bird is at a given time. The free
 * functions and ShoreWalk are plain arithmetic on a time passed in; the canvas supplies that time
 * from its clock. A change of page on a strip already shown starts a walk, asks the clock for a
 * call at its end and repaints with the window's frames until walkEnded clears the run. Before
 * appear() a new page number is merely stored. Drawing changes no state, so the same inputs and
 * time give the same picture.
 */
#include "windows/TourShore.h"


#include "foundation/Clock.h"
#include "ui/HorizonScene.h"
#include "ui/Paper.h"
#include "ui/ShoreKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brx::windows {

namespace {

// A station this close to the bird carries neither footprints nor a dot.
constexpr double kMarkGap = 0.35;
constexpr double kInset = 40;
// The water reaches below the shoreline on purpose: the curve dips to at most 12 + 1.6 = 13.6,
// still inside the 14 of the band, so no gap opens between water and sand.
constexpr double kWaterBand = 14;
constexpr double kShoreY = 12;
constexpr double kBirdY = 29;
constexpr double kBirdScale = 1.15;
constexpr double kStepsPerSecond = 4.5;

QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

} // namespace

// The two halves meet at 0.5. A quarter of the way through the time (0.1875 s) gives 2 * 0.0625 =
// 0.125, three quarters gives 1 - 0.25 / 2 = 0.875. A time before the start reads as 0.
double shoreWalkProgress(std::optional<double> runStart, double now) {
    if (!runStart)
        return 1;
    const double u = (now - *runStart) / kShoreWalkSeconds;
    if (u <= 0)
        return 0;
    if (u > 1)
        return 1;
    if (u < 0.5)
        return 2 * u * u;
    return 1 - (2 - 2 * u) * (2 - 2 * u) / 2;
}

double shoreStationX(double position, int count, double width) {
    // Also keeps the division below from having a zero divisor when there is one station. With 5
    // stations on a width of 480 they lie 100 apart, so position 2 is at 240.
    if (count < 2)
        return width / 2;
    return kInset + position * (width - 2 * kInset) / (count - 1);
}

// With 4 stations and the bird at 1.5, stations 0 and 1 get footprints and 2 and 3 get dots.
// Standing at 1, station 1 gets neither.
ShoreMarks shoreMarks(int count, double position) {
    ShoreMarks marks;
    for (int i = 0; i < count; ++i) {
        if (i < position - kMarkGap)
            marks.footprints.push_back(i);
        else if (i > position + kMarkGap)
            marks.dots.push_back(i);
    }
    return marks;
}

QString tourShoreLabel(int current, int count) {
    return QStringLiteral("Page %1 of %2").arg(current + 1).arg(count);
}

double ShoreWalk::shownPosition(int current, double now) const {
    if (from < 0)
        return current;
    // With no walk under way the progress is 1, so this comes to `current` whatever `from` holds.
    return from + (current - from) * shoreWalkProgress(runStart, now);
}

void ShoreWalk::appear(int current) { from = current; }

std::optional<double> ShoreWalk::pageChanged(int old, int current, bool reduceMotion, double now) {
    if (reduceMotion) {
        from = current;
        runStart.reset();
        return std::nullopt;
    }
    // `old` was the target of any walk still running, so this is where the bird is drawn now; it
    // has to be worked out before runStart is overwritten. Halfway from 0 to 1, a change to page 2
    // sets `from` to 0.5, and the new walk takes the full 0.75 s from there.
    from = from < 0 ? old : from + (old - from) * shoreWalkProgress(runStart, now);
    runStart = now;
    return now;
}

void ShoreWalk::walkEnded(double started, int current) {
    // Exact comparison of doubles works because the caller hands back the very value pageChanged
    // returned. An empty runStart also differs, so a walk cut short by reduced motion ends nothing
    // here.
    if (runStart != started)
        return;
    runStart.reset();
    from = current;
}

SandpiperPose ShoreWalk::pose(int current, int count, double now) const {
    SandpiperPose pose;
    if (!runStart) {
        pose.looking = count > 0 && current == count - 1;
        return pose;
    }
    pose.facing = from > current ? -1 : 1;
    pose.stride = std::sin(2 * std::numbers::pi * kStepsPerSecond * (now - *runStart));
    // Negative is up in painter coordinates. The absolute value gives two bobs for each full swing
    // of the stride, up to 1.2 high.
    pose.hop = -1.2 * std::abs(pose.stride);
    pose.walking = true;
    return pose;
}

TourShoreCanvas::TourShoreCanvas(QQuickItem* parent) : QQuickPaintedItem(parent), clock_(&Clock::system()) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

TourShoreCanvas::~TourShoreCanvas() = default;

void TourShoreCanvas::setCount(int count) {
    if (count == count_)
        return;
    count_ = count;
    update();
    emit shoreChanged();
}

void TourShoreCanvas::setCurrent(int current) {
    if (current == current_)
        return;
    const int old = current_;
    current_ = current;
    if (shown_) {
        const bool was = walk_.walking();
        if (const std::optional<double> started =
                walk_.pageChanged(old, current_, reduceMotion_, clock_->continuousNow())) {
            const double at = *started;
            // The start time travels with the call, so a call left over from an earlier walk
            // cannot end a newer one. The page is read when the call runs, not when it was set up.
            clock_->callAfter(kShoreWalkSeconds, this, [this, at] {
                const bool before = walk_.walking();
                walk_.walkEnded(at, current_);
                if (before != walk_.walking()) {
                    followFrames();
                    emit walkingChanged();
                }
                update();
            });
        }
        // A change of page in mid-walk leaves walking() true, so the frame connection stays and no
        // signal goes out.
        if (was != walk_.walking()) {
            followFrames();
            emit walkingChanged();
        }
    }
    update();
    emit shoreChanged();
}

void TourShoreCanvas::setDaylight(double daylight) {
    if (daylight == daylight_)
        return;
    daylight_ = daylight;
    update();
    emit shoreChanged();
}

void TourShoreCanvas::setGlass(bool glass) {
    if (glass == glass_)
        return;
    glass_ = glass;
    update();
    emit shoreChanged();
}

// Nothing is repainted, as drawing does not use this value; it counts from the next change of
// page, and a walk under way runs to its end.
void TourShoreCanvas::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    emit shoreChanged();
}

void TourShoreCanvas::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    update();
    emit shoreChanged();
}

void TourShoreCanvas::setFade(const QColor& fade) {
    if (fade == fade_)
        return;
    fade_ = fade;
    update();
    emit shoreChanged();
}

void TourShoreCanvas::componentComplete() {
    QQuickPaintedItem::componentComplete();
    // By now QML has set the initial properties, so the bird stands on the starting page instead
    // of walking there from 0.
    appear();
}

void TourShoreCanvas::appear() {
    shown_ = true;
    walk_.appear(current_);
}

void TourShoreCanvas::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange)
        followFrames();
}

// While the bird walks the strip repaints after every frame the window
// shows; standing, only when an input changes.
void TourShoreCanvas::followFrames() {
    // Dropping the old connection first prevents double repaints and lets go of a former window
    // when the item moves to another. With no window nothing is connected until itemChange calls
    // again.
    QObject::disconnect(frames_);
    if (walk_.walking() && window())
        frames_ = connect(window(), &QQuickWindow::frameSwapped, this, [this] { update(); });
}

void TourShoreCanvas::paint(QPainter* painter) { draw(*painter, size(), clock_->continuousNow()); }

void TourShoreCanvas::draw(QPainter& p, QSizeF size, double now) const {
    const double W = size.width(), H = size.height();
    if (W <= 0 || H <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dry = dark_ ? rgb(0.27, 0.25, 0.24) : rgb(0.95, 0.89, 0.80);
    const QColor wet = dark_ ? rgb(0.21, 0.21, 0.24) : rgb(0.86, 0.80, 0.73);
    const QColor print = dark_ ? rgb(1, 1, 1, 0.14) : rgb(0.55, 0.47, 0.38, 0.35);
    const QColor waterline = rgb(1, 1, 1, dark_ ? 0.35 : 0.8);

    const QRectF band(0, 0, W, kWaterBand);
    if (!glass_)
        p.fillRect(band, horizonSkyColor(false, daylight_));
    QLinearGradient water(0, 0, 0, kWaterBand);
    water.setColorAt(0, sceneColor(Paper::seaglassColor, 0));
    water.setColorAt(1, sceneColor(Paper::seaglassColor, 0.28));
    p.fillRect(band, water);

    // One set of points serves both the sand's edge and the waterline stroke, so the two coincide.
    QPolygonF curve;
    for (int i = 0; i <= 40; ++i) {
        const double x = i * W / 40;
        curve << QPointF(x, kShoreY + 1.6 * std::sin(x / 38));
    }
    QPainterPath sand(QPointF(0, kShoreY));
    for (const QPointF& point : curve)
        sand.lineTo(point);
    sand.lineTo(W, H);
    sand.lineTo(0, H);
    sand.closeSubpath();
    QLinearGradient sandFill(0, kShoreY, 0, H);
    sandFill.setColorAt(0, wet);
    sandFill.setColorAt(0.35, dry);
    sandFill.setColorAt(1, glass_ ? dry : fade_);
    p.fillPath(sand, sandFill);
    p.setPen(QPen(waterline, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);

    const double pos = walk_.shownPosition(current_, now);
    const ShoreMarks marks = shoreMarks(count_, pos);
    p.setPen(Qt::NoPen);
    p.setBrush(print);
    for (const int i : marks.footprints) {
        const double x = shoreStationX(i, count_, W);
        p.drawEllipse(QRectF(x - 4.6, 26.5, 3.2, 2.0));
        p.drawEllipse(QRectF(x + 1.4, 29.5, 3.2, 2.0));
    }
    QColor dot = print;
    dot.setAlphaF(print.alphaF() * 0.45f);
    p.setBrush(dot);
    for (const int j : marks.dots)
        p.drawEllipse(QPointF(shoreStationX(j, count_, W), kBirdY), 1.2, 1.2);

    const SandpiperPose pose = walk_.pose(current_, count_, now);
    p.save();
    // Moving the origin to the bird before scaling makes a facing of -1 mirror it about its own
    // station and not about the strip's left edge.
    p.translate(shoreStationX(pos, count_, W), kBirdY);
    p.scale(kBirdScale * pose.facing, kBirdScale);
    drawSandpiper(p, pose, daylight_ < 0.3 || dark_);
    p.restore();
}

} // namespace brx::windows
