/*
 * Works out how the header's sky, sun or moon, sea and inks look at a moment, and keeps that look
 * current for the view. horizonHeaderLook turns one set of inputs into a look; HorizonHeaderModel
 * gathers those inputs in relook from the clock, its setters and what give was handed. refresh
 * runs relook and follow and emits changed when either found a difference. Until appeared has set
 * shown_, give updates the look but draws no visitor and raises no sun. HorizonSun paints the
 * sun's disc and glow from two colours.
 */
#include "ui/HorizonHeader.h"

#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "ui/BeachBottle.h"
#include "ui/BeachMoments.h"
#include "ui/PaperColors.h"
#include "ui/SkyLife.h"
#include "ui/SkySurprise.h"
#include "ui/SunHalo.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

namespace brx::header {

namespace {
constexpr double kPi = std::numbers::pi;
}

// p is the share of the day gone. x uses it held to 0 to 1, y to -0.08 to 1.08, so the sun sinks
// below the edge just outside the day. With W 400, H 100 and textEnd 100, halfway gives x = 264 +
// 106 × 0.5 = 317 and y = 96 - 66 = 30; at p = -0.08 y is about 112, below the band.
QPointF sunCentre(const Sky::SunDay& sun, Timestamp now, double W, double H, double textEnd) {
    const double span = sun.sunset - sun.sunrise;
    const double p = span != 0 ? (now - sun.sunrise) / span : 0;
    const double c = std::isfinite(p) && p > 0 ? std::min(p, 1.0) : 0;
    const double q = std::isfinite(p) ? std::clamp(p, -0.08, 1.08) : -0.08;
    // Keeps the sun 36 clear of the words, though that push stops at W - 30: with W 400 and
    // textEnd 350, x is 370, not 386.
    const double x = std::max(0.66 * W + (0.34 * W - 30) * c, std::min(W - 30, textEnd + 36));
    const double y = (H - 4) - (H - 34) * std::sin(kPi * q);
    return {x, y};
}

// arc runs along the moon's path as p does for the sun, but is not clamped here. With W 400, H 100
// and textEnd 100, arc 0.5 gives x = 248 + 61 = 309 and y = 84 - 56 = 28; arc 0 puts it at y = 84.
QPointF moonCentre(double arc, double W, double H, double textEnd) {
    const double x = std::max(0.62 * W + (0.38 * W - 30) * arc, std::min(W - 30, textEnd + 40));
    const double y = (H - 16) - (H - 44) * std::sin(kPi * arc);
    return {x, y};
}

// The way down from sunY to 30 below the band: with H 100 and sunY 30 the drop is 100, ending at
// 130.
double sunriseDrop(double H, double sunY) { return H - sunY + 30; }

std::vector<Shell> shellsShown(const AppModel& model) {
    // With a Google account there are no shells until the first inbox is read; with none, the
    // reading flag does not count.
    if (!sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox()) return {};
    return ui::todaysShells(model);
}

// relook decides by this whether the look changed, so a field left out of the tuple could change
// without the view being told.
bool operator==(const HorizonHeaderLook& a, const HorizonHeaderLook& b) {
    const auto fields = [](const HorizonHeaderLook& l) {
        return std::tie(l.skyPhase, l.dayPhase, l.ink, l.sky, l.haze, l.whiteInk, l.fireworks, l.body, l.bodyAt,
                        l.sun.core, l.sun.glow, l.moonPhase, l.southern, l.moonLabel, l.horizonLine,
                        l.accessibleValue, l.sea, l.seaSky, l.seaStartsOut, l.bottomPadding);
    };
    return fields(a) == fields(b);
}

HorizonHeaderLook horizonHeaderLook(const HorizonHeaderInputs& in) {
    using L = HorizonHeaderLayout;
    HorizonHeaderLook out;
    const QTimeZone& zone = in.calendar.timeZone;
    const std::vector<SkyPhaseBoundary> boundaries = skyBoundaries(in.now, in.place.latitude, in.place.longitude, zone);
    out.skyPhase = skyPhaseAt(in.now, boundaries);
    out.dayPhase = dayPhase(in.now, in.place.latitude, in.place.longitude, zone);
    out.ink = Paper::seaGradient(in.dark, in.increaseContrast, out.skyPhase);
    out.whiteInk = out.skyPhase == SkyPhase::dusk || out.skyPhase == SkyPhase::night || in.dark;
    if (!in.wordsOnly) {
        out.sky = Paper::skyColors(in.now, in.dark, boundaries);
        for (Paper::RGBA& c : out.sky)
            c.alpha = 1;
        out.haze = horizonHaze(in.now, in.dark, out.whiteInk, in.increaseContrast, in.place, zone);
        out.fireworks = isNewYearMoment(in.now, in.calendar);
        if (!in.stillWater) {
            if (out.dayPhase == DayPhase::night) {
                // Without an arc no moon is placed, and body keeps the value it started with.
                if (const std::optional<double> arc = moonArc(in.now, in.place.latitude, in.place.longitude, zone)) {
                    out.body = SkyBody::moon;
                    out.bodyAt = moonCentre(*arc, in.width, in.height, in.textEnd);
                    out.moonPhase = Sky::moonPhase(in.now);
                    out.southern = in.place.latitude < 0;
                    out.moonLabel = Sky::moonWords(out.moonPhase);
                }
            } else {
                const Sky::SunDay sun = Sky::sunDay(in.now, zone, in.place.latitude, in.place.longitude);
                out.body = SkyBody::sun;
                out.bodyAt = sunCentre(sun, in.now, in.width, in.height, in.textEnd);
                out.sun = sunColors(in.dark, out.dayPhase);
            }
            out.horizonLine = in.dark;
        }
    }
    // The value tells the moon's phase while it is up over a night sky; the
    // words-only header tells it too, as its sky would show it.
    if (out.dayPhase == DayPhase::night && !in.stillWater &&
        moonArc(in.now, in.place.latitude, in.place.longitude, zone))
        out.accessibleValue = Sky::moonWords(Sky::moonPhase(in.now));
    out.sea = in.stillWater && !in.wordsOnly;
    if (out.sea) {
        out.seaSky = stillWaterSky(in.now, in.dark, in.increaseContrast, in.place, zone);
        out.seaStartsOut = !(in.clearedAt && in.now - *in.clearedAt < L::freshlyCleared);
    }
    out.bottomPadding = in.stillWater ? L::seaHeight : 0;
    return out;
}

} // namespace brx::header

namespace brx {

namespace {

QVariantList colourList(const std::vector<Paper::RGBA>& colours) {
    QVariantList out;
    out.reserve(qsizetype(colours.size()));
    for (const Paper::RGBA& c : colours)
        out.push_back(toQColor(c));
    return out;
}

} // namespace

HorizonHeaderModel::HorizonHeaderModel(AppModel& model, QObject* parent)
    : HorizonHeaderModel(model, envOf(model).defaults, parent) {}

HorizonHeaderModel::HorizonHeaderModel(AppModel& model, UserDefaults* defaults, QObject* parent)
    : QObject(parent), model_(model), defaults_(defaults), now_(coreState(model).exactNow) {
    draw_ = [this](Timestamp now, DayPhase phase, bool stillWater, bool noBirds) {
        return Surprise::roll({now, phase, stillWater, noBirds}, defaults_);
    };
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] { refresh(); });
    refresh();
}

// The old flags are saved before given_ is replaced, because the two steps at the end react to a
// change and not to a state. The refresh is forced since the title, subtitle or shells can differ
// while the look stays equal. It also runs before the draw, which needs the new now_ and day
// phase.
void HorizonHeaderModel::give(Given given) {
    if (given == given_)
        return;
    const bool wasStill = given_.stillWater;
    const bool wasMorning = given_.morning;
    given_ = std::move(given);
    refresh(true);
    if (!shown_)
        return;
    // The sea turning still brings a visitor of the sea, when one comes.
    if (given_.stillWater && !wasStill) {
        if (const std::optional<Surprise> s = draw_(now_, look_.dayPhase, true, true)) {
            surprise_ = s;
            emit changed();
        }
    }
    if (given_.morning != wasMorning)
        maybeRise();
}

// -1 means no width was given, so a width smaller than both paddings must end at 0: a negative
// result would look like no limit.
double HorizonHeaderModel::wordsLimit() const {
    if (!given_.wordsWidth)
        return -1;
    return std::max(0.0, *given_.wordsWidth - 2 * header::HorizonHeaderLayout::sidePadding);
}

QVariantList HorizonHeaderModel::shells() const { return shellsToVariant(given_.shells); }

void HorizonHeaderModel::setWidth(double width) {
    // NaN differs from itself, so without the finite test it would pass each time, be kept and
    // spoil the sun and moon positions.
    if (width == width_ || !std::isfinite(width))
        return;
    width_ = width;
    emit viewSet();
    refresh();
}

void HorizonHeaderModel::setTextEnd(double end) {
    if (end == textEnd_ || !std::isfinite(end))
        return;
    textEnd_ = end;
    emit viewSet();
    refresh();
}

void HorizonHeaderModel::setDark(bool on) {
    if (on == dark_)
        return;
    dark_ = on;
    emit viewSet();
    refresh();
}

void HorizonHeaderModel::setIncreaseContrast(bool on) {
    if (on == increaseContrast_)
        return;
    increaseContrast_ = on;
    emit viewSet();
    refresh();
}

// No refresh: the look does not depend on it. maybeRise and sunClicked read the flag when they
// run.
void HorizonHeaderModel::setReduceMotion(bool on) {
    if (on == reduceMotion_)
        return;
    reduceMotion_ = on;
    emit viewSet();
}

QDateTime HorizonHeaderModel::now() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(now_.unixSeconds() * 1000)), QTimeZone::utc());
}

QVariantList HorizonHeaderModel::sky() const { return colourList(look_.sky); }
QVariantList HorizonHeaderModel::seaSky() const {
    return look_.sea ? colourList({look_.seaSky, look_.seaSky}) : QVariantList{};
}
QColor HorizonHeaderModel::sunCore() const { return toQColor(look_.sun.core); }
QColor HorizonHeaderModel::sunGlow() const { return toQColor(look_.sun.glow); }
QColor HorizonHeaderModel::titleInk() const { return toQColor(look_.ink.strong); }
QColor HorizonHeaderModel::subtitleInk() const { return toQColor(look_.ink.soft); }

// The header's sizes are points of the screen: pixels at 96 dpi.
constexpr double kHeaderPointScale = 0.75;

QFont HorizonHeaderModel::titleFont() const {
    if (given_.wordsOnly)
        return toQFont(FontLook{.size = 22, .weight = QFont::DemiBold}, kHeaderPointScale);
    return toQFont(themeFont(ThemeFont::roundedTitle), kHeaderPointScale);
}

QFont HorizonHeaderModel::subtitleFont() const {
    if (given_.wordsOnly)
        return toQFont(FontLook{.size = 13, .weight = QFont::Normal, .monospacedDigits = true}, kHeaderPointScale);
    return toQFont(FontLook{.size = 12, .weight = QFont::Medium, .monospacedDigits = true}, kHeaderPointScale);
}


QString HorizonHeaderModel::accessibleName() const {
    if (given_.subtitle.isEmpty())
        return given_.title;
    if (given_.title.isEmpty())
        return given_.subtitle;
    return given_.title + QStringLiteral(", ") + given_.subtitle;
}

int HorizonHeaderModel::seaSurprise() const {
    if (!surprise_ || *surprise_ == Surprise::birds)
        return -1;
    return int(*surprise_);
}

int HorizonHeaderModel::season() const {
    const std::optional<Season> s = Season::of(now_);
    return s ? int(*s) : -1;
}

// Works out the one-line flag and the bottle inside withTracking, so that changes to the model
// state read there ask for another follow. given_ is not part of that state; give covers it
// through refresh. Returns true only if one of the two differs from what was kept.
bool HorizonHeaderModel::follow() {
    bool oneLine = false;
    QVariantMap bottle;
    tracking_ = withTracking(
        [&] {
            oneLine = given_.wordsOnly && list::usesGlassSea(model_);
            // A bottle washes up beside today's shells: none on an empty
            // beach, nor while anything needs the user.
            if (given_.shells.empty() || !needsYouPointers(model_).empty())
                return;
            if (const std::optional<Bottle> b = beachBottle(model_))
                bottle = bottleToVariant(*b);
        },
        [this] { followSoon_.ask(); });
    if (oneLine == oneLine_ && bottle == bottle_)
        return false;
    oneLine_ = oneLine;
    bottle_ = std::move(bottle);
    return true;
}

void HorizonHeaderModel::markBottleOpened(const QString& id) {
    if (id.isEmpty())
        return;
    // The brx:: is needed, as the member of the same name hides the free function. follow's result
    // can be ignored because changed is emitted anyway.
    brx::markBottleOpened(model_, id);
    follow();
    emit changed();
}

// relook comes first because the sunrise and the draw use now_ and the day phase. The draw
// replaces the earlier visitor even with none, and changed is sent once, at the end, for both.
void HorizonHeaderModel::appeared() {
    shown_ = true;
    const bool moved = relook();
    maybeRise();
    const std::optional<Surprise> was = surprise_;
    surprise_ = draw_(now_, look_.dayPhase, given_.stillWater, false);
    if (moved || surprise_ != was)
        emit changed();
}

void HorizonHeaderModel::maybeRise() {
    if (!given_.morning || given_.wordsOnly || reduceMotion_)
        return;
    bool rise = false;
    if (defaults_) {
        rise = sunShouldRise(*defaults_, now_, Sky::place(), Calendar::current());
    } else {
        // Nothing keeps the day: the sun rises on a showing at dawn or by day.
        const Sky::Place place = Sky::place();
        const DayPhase phase = brx::dayPhase(now_, place.latitude, place.longitude);
        rise = phase == DayPhase::dawn || phase == DayPhase::day;
    }
    if (!rise)
        return;
    // A counter, not a flag, so two rises in a row are two changes of value.
    ++rises_;
    emit risesChanged();
}

void HorizonHeaderModel::sunClicked() {
    if (reduceMotion_ || !sunShown())
        return;
    ++dips_;
    emit dipsChanged();
}

bool HorizonHeaderModel::relook() {
    const Timestamp was = now_;
    now_ = coreState(model_).exactNow;
    header::HorizonHeaderInputs in;
    in.now = now_;
    in.dark = dark_;
    in.increaseContrast = increaseContrast_;
    in.stillWater = given_.stillWater;
    in.wordsOnly = given_.wordsOnly;
    in.clearedAt = given_.clearedAt;
    in.width = width_;
    in.height = bandHeight();
    in.textEnd = textEnd_;
    in.place = Sky::place();
    header::HorizonHeaderLook next = header::horizonHeaderLook(in);
    // The time alone counts as a change, since now() hands it out and season() is read from it.
    const bool moved = now_ != was || next != look_;
    if (moved)
        look_ = std::move(next);
    return moved;
}

void HorizonHeaderModel::refresh(bool force) {
    // Both results are stored first: joined directly with ||, a moved look would skip follow and
    // leave the bottle and its tracking stale.
    const bool moved = relook();
    const bool followed = follow();
    if (moved || followed || force)
        emit changed();
}

HorizonSun::HorizonSun(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void HorizonSun::setCore(const QColor& c) {
    if (c == core_)
        return;
    core_ = c;
    update();
    emit changed();
}

void HorizonSun::setGlow(const QColor& c) {
    if (c == glow_)
        return;
    glow_ = c;
    update();
    emit changed();
}

// Paints from the back forward: glow, shadow, then the core over both. sunBox and sunCore are
// diameters, halved to radii here.
void HorizonSun::paint(QPainter* painter) {
    using L = header::HorizonHeaderLayout;
    const QPointF centre(width() / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const auto withAlpha = [](QColor c, double a) {
        c.setAlphaF(float(a));
        return c;
    };
    const double reach = L::sunBox / 2;
    QRadialGradient glow(centre, reach);
    glow.setColorAt(0, withAlpha(glow_, 0.85));
    // Holds the full 0.85 out to 4 from the centre before the fade begins; with a reach of 20 the
    // stop would be at 0.2.
    glow.setColorAt(4 / reach, withAlpha(glow_, 0.85));
    glow.setColorAt(1, withAlpha(glow_, 0));
    painter->setBrush(glow);
    painter->drawEllipse(centre, reach, reach);
    // The core's shadow: the glow colour at 0.6, fading over 6 points.
    const double core = L::sunCore / 2;
    paintSunDiscShadow(*painter, centre, core, glow_);
    painter->setBrush(core_);
    painter->drawEllipse(centre, core, core);
}

} // namespace brx
