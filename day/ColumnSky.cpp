/*
 * Works out what a day column's sky band shows at one moment and place, and offers it to QML.
 * columnSkyState turns a set of inputs into a state that can be compared. ColumnSkyView collects
 * those inputs from the model, the user's place and the flags QML sets, and replaces its stored
 * state only in refresh. Model signals call refresh directly, while a change in a tracked read
 * asks for one through refreshSoon_. StarField stands apart and paints from its own count and
 * size.
 */
#include "day/ColumnSky.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "ui/HorizonHeader.h"
#include "ui/DayLight.h"
#include "ui/PaperSky.h"
#include "ui/ShoreKit.h"
#include "ui/Sky.h"
#include "ui/SkyLife.h"

#include <QPainter>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <vector>

namespace brx::day {

// Starts from 21, the highest contrast ratio there is, so an empty sky counts as fully readable.
// The loop begins at size / 2, which takes in the middle colour of an odd list: with 5 colours it
// checks indices 2, 3 and 4. Ink is blended onto the hazed colour before measuring, because
// translucent ink contrasts less than its own colour suggests.
double weakestUnderHaze(const ColumnSkyState& state, double inkOpacity) {
    Paper::RGBA wash = state.haze.color;
    wash.alpha = state.haze.opacity;
    double least = 21;
    for (std::size_t i = state.sky.size() / 2; i < state.sky.size(); ++i) {
        const Paper::RGBA under = Paper::over(wash, state.sky[i]);
        Paper::RGBA ink = state.ink;
        ink.alpha *= inkOpacity;
        least = std::min(least, Paper::contrastRatio(Paper::over(ink, under), under));
    }
    return least;
}

// The order of steps matters: whiteInk feeds the haze, and ink, sky and haze must all be in `out`
// before weakestUnderHaze reads them.
ColumnSkyState columnSkyState(const ColumnSkyInputs& in) {
    using L = ColumnSkyLayout;
    ColumnSkyState out;
    const SkyPhase sky = skyPhaseAt(in.now, in.latitude, in.longitude);
    const DayPhase phase = dayPhase(in.now, in.latitude, in.longitude);
    out.ink = Paper::seaGradient(in.dark, in.increaseContrast, sky).strong;
    out.whiteInk = in.dark || sky == SkyPhase::dusk || sky == SkyPhase::night;
    if (!in.clear) {
        out.sky = skyColors(in.now, in.dark, in.latitude, in.longitude);
        out.haze = horizonHaze(in.now, in.dark, out.whiteInk, in.increaseContrast, {in.latitude, in.longitude});
        // The words lie on the band's lower half, under the haze: the second
        // line fades only where it still reads there.
        if (weakestUnderHaze(out, L::softInk) < L::readable)
            out.softInkOpacity = 1;
        // At night the stars are full strength in either appearance; at dusk they show only in the
        // dark one, at 0.35.
        if (phase == DayPhase::night) {
            out.stars = L::starCount;
            out.starOpacity = 1;
        } else if (phase == DayPhase::dusk && in.dark) {
            out.stars = L::starCount;
            out.starOpacity = 0.35;
        }
    }
    out.scene = in.listClear && !in.clear;
    if (out.scene) {
        const Paper::RGBA horizon =
            horizonColor(in.now, in.dark, in.latitude, in.longitude, in.increaseContrast);
        out.sceneSky = {horizon, horizon};
        // The water starts in only within 6 seconds of clearing: cleared 4 seconds ago gives
        // false, 6 seconds ago gives true, and so does a missing clearedAt.
        out.sceneStartsOut = !(in.clearedAt && in.now - *in.clearedAt < L::freshlyCleared);
        out.sceneShells = in.shells;
    }
    // Depends on listClear alone, so a clear band keeps the 128 points although its scene is off.
    out.spaceBelow = in.listClear ? L::sceneHeight : 0;
    return out;
}

} // namespace brx::day

namespace brx {

namespace {

QColor qcolor(const Paper::RGBA& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

QVariantList colourList(const std::vector<Paper::RGBA>& colours) {
    QVariantList out;
    for (const Paper::RGBA& c : colours)
        out.append(qcolor(c));
    return out;
}

} // namespace

// The closing refresh fills the state before QML can read it, without waiting for a first signal.
ColumnSkyView::ColumnSkyView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::shownNowChanged, this, &ColumnSkyView::refresh);
    connect(&core, &CoreState::nowMinuteChanged, this, &ColumnSkyView::refresh);
    connect(&core, &CoreState::loopsChanged, this, &ColumnSkyView::refresh);
    connect(&dayState(model_), &DayState::clearedAtChanged, this, &ColumnSkyView::refresh);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &ColumnSkyView::refresh);
    connect(&sourcesState(model_), &SourcesState::readingFirstInboxChanged, this, &ColumnSkyView::refresh);
    refresh();
}

QColor ColumnSkyView::ink() const { return qcolor(state_.ink); }
QVariantList ColumnSkyView::sky() const { return colourList(state_.sky); }
QVariantList ColumnSkyView::sceneSky() const { return colourList(state_.sceneSky); }
QVariantList ColumnSkyView::sceneShells() const { return shellsToVariant(state_.sceneShells); }

// Emits after refresh too, because refresh stays silent when the state comes out equal, yet the
// clear property itself has changed.
void ColumnSkyView::setClear(bool clear) {
    if (clear == clear_)
        return;
    clear_ = clear;
    refresh();
    emit changed();
}

void ColumnSkyView::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    refresh();
    emit changed();
}

void ColumnSkyView::setIncreaseContrast(bool increase) {
    if (increase == increaseContrast_)
        return;
    increaseContrast_ = increase;
    refresh();
    emit changed();
}

QDateTime ColumnSkyView::now() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(now_.unixSeconds() * 1000)), QTimeZone::utc());
}

void ColumnSkyView::refresh() {
    const Sky::Place place = Sky::place();
    day::ColumnSkyInputs in;
    in.now = coreState(model_).exactNow;
    in.latitude = place.latitude;
    in.longitude = place.longitude;
    in.dark = dark_;
    in.increaseContrast = increaseContrast_;
    in.clear = clear_;
    // The tracked reads fill `in`, so they must come before columnSkyState below. Each refresh
    // stores a new handler for the reads it has just made; shells are read only while the list is
    // clear.
    tracking_ = withTracking(
        [&] {
            in.listClear = list::listIsClearNow(model_, false);
            in.clearedAt = dayState(model_).clearedAt();
            if (in.listClear)
                in.shells = header::shellsShown(model_);
        },
        [this] { refreshSoon_.ask(); });
    day::ColumnSkyState next = day::columnSkyState(in);
    // The haze follows the moment within its sky phase too.
    const Timestamp moment = in.now.flooredToMinute();
    // Moments are compared by the minute: 10:15:20 and 10:15:50 both floor to 10:15 and emit
    // nothing if the state is equal, while 10:16 does emit. The state itself is worked out from
    // the exact time.
    if (next == state_ && moment == now_)
        return;
    state_ = std::move(next);
    now_ = moment;
    emit changed();
}

StarField::StarField(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void StarField::setCount(int count) {
    if (count == count_)
        return;
    count_ = count;
    update();
    emit changed();
}

void StarField::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    paintStars(*painter, seededStars(count_, size(), 1));
}

} // namespace brx
