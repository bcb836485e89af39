/*
 * Chooses a surprise for the sea, plays its visit over a scene, and answers clicks and hovers on
 * the water. SeaSurprise rolls when it appears, and again when the list becomes clear while it is
 * shown. SeaVisitor takes the surprise as a number, sets the length of its run from it and starts
 * the run once the item is complete; the visit is over when the run finishes, or at once under
 * reduced motion. WaterTouchesView hands points to its touches and lets the base class run the
 * frames.
 */
#include "ui/SeaLife.h"

#include "foundation/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/DayLight.h"
#include "ui/Sky.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// Over the beach the sea starts this far down, and its water is this share
// of what lies below (the rest is sand).
constexpr double kBeachHorizon = 0.42;
constexpr double kBeachWater = 0.82 * 0.3;
// The water starts this far under the horizon.
constexpr double kUnderHorizon = 4;

} // namespace

QRectF sceneWater(QSizeF size, bool beach, double waterline) {
    // The beach ignores `waterline`. At a height of 1000 its horizon is at 420 and its water 580 ×
    // 0.246 = 142.68 deep, so the rectangle starts at 424 and is 138.68 high. In a very low scene
    // the height stops at 0.
    const double H = size.height();
    const double horizon = (beach ? kBeachHorizon : waterline) * H;
    const double h = beach ? (H - horizon) * kBeachWater : H - horizon;
    return QRectF(0, horizon + kUnderHorizon, size.width(), std::max(0.0, h - kUnderHorizon));
}

double visitorSunX(double width, std::optional<double> lightAt) {
    if (!lightAt || !std::isfinite(*lightAt))
        return width * 0.79;
    // Runs from 62% of the width at 0 to 96% at 1; the 79% used without a light is the middle of
    // that.
    return width * (0.62 + 0.34 * *lightAt);
}

// ---- SeaSurprise

SeaSurprise::SeaSurprise(QObject* parent) : QObject(parent), clock_(&Clock::system()) {
    draw_ = [this](Timestamp now, DayPhase phase, bool stillWater, bool noBirds) {
        // Read at each roll, so a later setRemembers() counts from the next one on.
        if (!remembers_)
            return Surprise::roll({now, phase, stillWater, noBirds}, nullptr);
        UserDefaults defaults = UserDefaults::standard();
        return Surprise::roll({now, phase, stillWater, noBirds}, &defaults);
    };
}

void SeaSurprise::setClear(bool clear) {
    if (clear == clear_)
        return;
    clear_ = clear;
    emit clearChanged();
    // While not yet shown nothing is rolled, since appeared() will roll with the flag stored
    // above.
    if (clear_ && shown_)
        roll(true, true, true);
}

void SeaSurprise::setRemembers(bool remembers) {
    if (remembers == remembers_)
        return;
    remembers_ = remembers;
    emit clearChanged();
}

int SeaSurprise::seaVisitor() const {
    // Birds are reported as no visitor, just like an empty draw.
    if (!surprise_ || *surprise_ == Surprise::birds)
        return -1;
    return int(*surprise_);
}

void SeaSurprise::appeared() {
    shown_ = true;
    roll(clear_, false, false);
}

void SeaSurprise::roll(bool stillWater, bool noBirds, bool keepWithoutOne) {
    const Timestamp now = clock_->now();
    const Sky::Place place = Sky::place();
    const std::optional<Surprise> next = draw_(now, dayPhase(now, place.latitude, place.longitude), stillWater, noBirds);
    // A roll on becoming clear that draws nothing leaves the present surprise alone, while one on
    // appearing clears it.
    if (!next && keepWithoutOne)
        return;
    if (!next && !surprise_)
        return;
    surprise_ = next;
    // Counts up even when the same surprise is drawn again, so a repeat can be told from the visit
    // before.
    if (next)
        ++visits_;
    emit changed();
}

// ---- SeaVisitor

SeaVisitor::SeaVisitor(QQuickItem* parent) : SceneItem(30, parent), visit_(0) {
    // The visitor layer never takes a click meant for what lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
}

SeaVisitor::~SeaVisitor() = default;

void SeaVisitor::setSurprise(int surprise) {
    const std::optional<Surprise> s =
        surprise >= 0 && surprise <= 3 ? std::optional<Surprise>(Surprise::Value(surprise)) : std::nullopt;
    if (s == surprise_)
        return;
    surprise_ = s;
    if (s)
        visit_.setEnd(visitorTimes(*s).run);
    emit sceneChanged();
}

void SeaVisitor::setWaterline(double waterline) {
    if (waterline == waterline_ || !std::isfinite(waterline))
        return;
    waterline_ = waterline;
    emit sceneChanged();
}

void SeaVisitor::setLightAt(const QVariant& at) {
    bool ok = false;
    const double value = at.toDouble(&ok);
    // An undefined value, text that is no number and an infinity all mean no light. A NaN must not
    // be stored: it differs from itself, so each later set would signal a change.
    const std::optional<double> next =
        at.isValid() && ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    if (next == lightAt_)
        return;
    lightAt_ = next;
    emit sceneChanged();
}

void SeaVisitor::setPhase(int phase) {
    const DayPhase next = phase >= 0 && phase <= 3 ? DayPhase(phase) : DayPhase::day;
    if (next == phase_)
        return;
    phase_ = next;
    emit sceneChanged();
}

void SeaVisitor::componentComplete() {
    SceneItem::componentComplete();
    started_ = true;
    // The surprise has to be set by now. Without one the visit is over at once, and one set later
    // is not drawn, because draw() turns back on done_.
    if (!surprise_ || reduceMotion()) {
        end();
        return;
    }
    visit_.restart();
    follow();
}

void SeaVisitor::end() {
    const bool was = running();
    done_ = true;
    showRunning(was);
    emit doneChanged();
}

double SeaVisitor::visitTime() const { return visit_.time(continuousNow()); }

void SeaVisitor::follow() {
    // The base setters call follow() while the item is still being built, which must not start the
    // run early; after the end nothing may start it again.
    if (!started_ || done_)
        return;
    const bool was = running();
    // Reduced motion coming on ends the visit.
    if (reduceMotion()) {
        end();
        return;
    }
    // Called again while running, this banks the stretch so far and goes on from now, so no time
    // is lost or counted twice.
    visit_.update(awake(), continuousNow());
    showRunning(was);
}

void SeaVisitor::frame() {
    // The frame's caller stops the frames once the visit is over.
    if (visit_.finish(continuousNow())) {
        done_ = true;
        emit doneChanged();
    }
}

SeaVisit SeaVisitor::visitFor(QSizeF size) const {
    const double H = size.height();
    // The waterline turns from a share into a length here: 0.6 of a height of 500 is 300.
    return {surprise_.value_or(Surprise::birds), waterline_ * H, H, visitorSunX(size.width(), lightAt_), phase_,
            dark()};
}

void SeaVisitor::draw(QPainter& painter, QSizeF size) const {
    if (done_ || !surprise_ || size.isEmpty())
        return;
    drawSeaVisitor(painter, visitFor(size), visitTime(), size.width());
}

// ---- WaterTouchesView

WaterTouchesView::WaterTouchesView(QQuickItem* parent) : SceneItem(30, parent) {
    setAcceptHoverEvents(true);
    // No change has caused a redraw yet, so this first call brings the contents flag in line with
    // blank().
    redraw();
}

WaterTouchesView::~WaterTouchesView() = default;

void WaterTouchesView::setBeach(bool beach) {
    if (beach == beach_)
        return;
    beach_ = beach;
    emit sceneChanged();
}

void WaterTouchesView::setWaterline(double waterline) {
    if (waterline == waterline_ || !std::isfinite(waterline))
        return;
    waterline_ = waterline;
    emit sceneChanged();
}

void WaterTouchesView::setNight(bool night) {
    if (night == night_)
        return;
    night_ = night;
    emit sceneChanged();
}

bool WaterTouchesView::clickAt(QPointF point) {
    // The result tells whether the point lies on the water, not whether a touch came of it. A
    // press on the water is therefore kept, and one elsewhere is ignored so that Qt can offer it
    // to what lies beneath.
    if (!water().contains(point))
        return false;
    const bool was = running();
    if (touches_.click(point, continuousNow(), water(), !awake()))
        showRunning(was);
    return true;
}

void WaterTouchesView::hoverAt(QPointF point) {
    const bool was = running();
    if (touches_.hover(point, continuousNow(), water(), night_, !awake()))
        showRunning(was);
}

void WaterTouchesView::mousePressEvent(QMouseEvent* event) {
    if (clickAt(event->position()))
        event->accept();
    else
        event->ignore();
}

void WaterTouchesView::hoverMoveEvent(QHoverEvent* event) {
    hoverAt(event->position());
    SceneItem::hoverMoveEvent(event);
}

// There is no run to bank here. Passing the present state sends no runningChanged, but still sets
// the timer to match and redraws.
void WaterTouchesView::follow() { showRunning(running()); }

// The base class compares running() around this call, so the frames stop if expiring the touches
// ends the motion.
void WaterTouchesView::frame() { touches_.expire(continuousNow()); }

void WaterTouchesView::draw(QPainter& painter, QSizeF) const {
    if (touches_.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    touches_.draw(painter, continuousNow(), night_);
}

} // namespace brx
