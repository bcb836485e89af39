/*
 * Turns the day's start and end into a drawn arc and into data for the two settings pages, and
 * writes the user's picks back. Minutes after midnight become a fraction in dayFraction and then a
 * point in dayArcPoint; the track, the shaded stretch and the suns all use that mapping, which
 * keeps them aligned. The page views hold no copy of the settings: their getters read the
 * preferences through the flow at each call, and picks go through changeSettings. Without a flow
 * the day page gives zeros and no tiles, the midday answer reads as no, and picks do nothing.
 */
#include "windows/OnboardingDay.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace brx::windows {

// ---- The arc of the day

double dayFraction(double minutes) { return std::clamp(minutes - 300, 0.0, 1020.0) / 1020; }

QPointF dayArcPoint(double t, QSizeF size) {
    const double cx = size.width() / 2;
    const double cy = size.height() - 4;
    const double rx = cx - 18;
    const double ry = cy - 18;
    // The angle runs from pi to two pi; as y grows downwards, the sine's negative values there
    // give the upper half. In a 400 by 84 frame the centre is (200, 80) and the radii 182 and 62,
    // so t = 0 gives (18, 80) and t = 0.5 gives (200, 18).
    const double theta = std::numbers::pi + t * std::numbers::pi;
    return {cx + rx * std::cos(theta), cy + ry * std::sin(theta)};
}

QPainterPath dayArcPath(double a, double b, QSizeF size) {
    QPainterPath path(dayArcPoint(a, size));
    // Starts at 1 because the constructor has already placed the point for a; i = 60 lands on b.
    for (int i = 1; i <= 60; ++i)
        path.lineTo(dayArcPoint(a + i * (b - a) / 60, size));
    return path;
}

// The middle sun stands halfway between the two clamped fractions, not at noon. For 525 and 990
// minutes the fractions are about 0.221 and 0.676, so it stands at 0.449, which is about 12:37.
std::array<DaySun, 3> daySuns(double start, double end) {
    const double rise = dayFraction(start);
    const double set = dayFraction(end);
    return {{
        {QStringLiteral("sunrise.fill"), rise, 30, 13},
        {QStringLiteral("sun.max.fill"), (rise + set) / 2, 24, 11},
        {QStringLiteral("sunset.fill"), set, 30, 13},
    }};
}

// Only the prefix and the ".fill" ending are read: a name that starts with neither "sun.max" nor
// "sunrise" is drawn as a sunset. The symbol is a square of the box's shorter side, centred in the
// box.
void paintSunSymbol(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& colour) {
    const double s = std::min(box.width(), box.height());
    const QPointF c = box.center();
    const bool filled = symbol.endsWith(QLatin1String(".fill"));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke scales with the symbol but stays at least 1 wide, so that small symbols keep
    // visible lines.
    QPen pen(colour, std::max(1.0, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto ray = [&](double angle, double from, double to) {
        const QPointF d(std::cos(angle), std::sin(angle));
        painter.drawLine(c + d * from, c + d * to);
    };
    if (symbol.startsWith(QLatin1String("sun.max"))) {
        // A disc with eight rays around it.
        painter.setPen(pen);
        painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawEllipse(c, s * 0.2, s * 0.2);
        for (int i = 0; i < 8; ++i)
            ray(i * std::numbers::pi / 4, s * 0.32, s * 0.46);
    } else {
        // A half sun on the horizon, rays above it, and an arrow under the
        // horizon: up for sunrise, down for sunset.
        const double horizonY = c.y() + s * 0.1;
        const QPointF base(c.x(), horizonY);
        painter.setPen(pen);
        painter.drawLine(QPointF(c.x() - s * 0.46, horizonY), QPointF(c.x() + s * 0.46, horizonY));
        QPainterPath dome;
        const double r = s * 0.2;
        dome.moveTo(base + QPointF(-r, 0));
        // Qt measures these angles anticlockwise from the right, so starting at 180 and sweeping
        // by -180 goes from the left end over the top to the right. The moveTo above is that same
        // left end, so no extra line joins them.
        dome.arcTo(QRectF(base.x() - r, base.y() - r, 2 * r, 2 * r), 180, -180);
        dome.closeSubpath();
        painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawPath(dome);
        for (int i = 0; i < 5; ++i) {
            // Five rays in steps of 45 degrees from left to right; the first and last lie on the
            // horizon line, which reaches further out, so three stand out above it.
            const double angle = std::numbers::pi + i * std::numbers::pi / 4;
            const QPointF d(std::cos(angle), std::sin(angle));
            painter.drawLine(base + d * (s * 0.3), base + d * (s * 0.44));
        }
        const bool up = symbol.startsWith(QLatin1String("sunrise"));
        // The arrow takes the band from 0.2 to 0.38 of the side below the horizon. Sunrise has its
        // tip at the upper end and sunset at the lower, and the wings lie on the tail's side of
        // the tip.
        const double tip = up ? horizonY + s * 0.2 : horizonY + s * 0.38;
        const double tail = up ? horizonY + s * 0.38 : horizonY + s * 0.2;
        const double wing = s * 0.1;
        QPainterPath arrow(QPointF(c.x() - wing, up ? tip + wing : tip - wing));
        arrow.lineTo(QPointF(c.x(), tip));
        arrow.lineTo(QPointF(c.x() + wing, up ? tip + wing : tip - wing));
        // Drops the dome's brush, since drawPath would otherwise fill the open arrow head as a
        // triangle.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arrow);
        painter.drawLine(QPointF(c.x(), tip), QPointF(c.x(), tail));
    }
    painter.restore();
}

DayArc::DayArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The setters only emit changed; this connection is what turns a new value into a repaint.
    connect(this, &DayArc::changed, this, [this] { update(); });
}

// An unchanged value returns early, so writing the same value again neither signals nor repaints.
#define BRX_ARC_SETTER(Name, field, Type)                                                                            \
    void DayArc::Name(Type value) {                                                                                 \
        if (field == value)                                                                                         \
            return;                                                                                                 \
        field = value;                                                                                              \
        emit changed();                                                                                             \
    }
BRX_ARC_SETTER(setStart, start_, double)
BRX_ARC_SETTER(setEnd, end_, double)
BRX_ARC_SETTER(setDusk, dusk_, const QColor&)
BRX_ARC_SETTER(setSea, sea_, const QColor&)
BRX_ARC_SETTER(setSeaglass, seaglass_, const QColor&)
BRX_ARC_SETTER(setTrack, track_, const QColor&)
BRX_ARC_SETTER(setHorizon, horizon_, const QColor&)
#undef BRX_ARC_SETTER

namespace {
// Scales the colour's own alpha instead of replacing it: a colour at 0.5 with a factor of 0.5 ends
// at 0.25.
QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}
} // namespace

void DayArc::paint(QPainter* painter) {
    // The arc's frame is the item less the overhang on both sides: an item of 448 by 132 leaves
    // 400 by 84.
    const QSizeF area = size() - QSizeF(2 * overhang(), 2 * overhang());
    // At 40 by 24 both radii of the arc are down to 2; a little smaller and they would reach zero
    // or turn negative.
    if (area.width() < 40 || area.height() < 24)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates are those of the arc's frame. A sun at the left end stands at x =
    // 18 with a glow of 23, so it reaches 5 past the side and 19 past the bottom, within the
    // overhang of 24.
    painter->translate(overhang(), overhang());

    // The track: the whole day, dashed 2 on and 5 off (Qt counts dashes in
    // pen widths).
    QPen track(withAlpha(track_, 0.35), 1.5, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    track.setDashPattern({2 / 1.5, 5 / 1.5});
    painter->strokePath(dayArcPath(0, 1, area), track);

    // The day, shaded from dusk at the leading edge to the sea at the
    // trailing one.
    QLinearGradient shade(0, 0, area.width(), 0);
    // The stops sit at the frame's edges, not at the day's ends, so a later start begins further
    // along the blend.
    shade.setColorAt(0, dusk_);
    shade.setColorAt(1, sea_);
    QPen day(QBrush(shade), 4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    day.setMiterLimit(10);
    painter->strokePath(dayArcPath(dayFraction(start_), dayFraction(end_), area), day);

    // The horizon.
    painter->fillRect(QRectF(0, area.height() - 4.5, area.width(), 1), horizon_);

    // The suns, each on a disc of its colour with a soft glow of it.
    const std::array<QColor, 3> colours{dusk_, seaglass_, sea_};
    const std::array<DaySun, 3> suns = daySuns(start_, end_);
    // The index pairs each sun with its colour, so the colours must keep the order of daySuns:
    // sunrise, midday, sunset.
    for (std::size_t i = 0; i < suns.size(); ++i) {
        const DaySun& sun = suns[i];
        const QPointF at = dayArcPoint(sun.fraction, area);
        const double radius = sun.frame / 2;
        const double glow = radius + 8;
        QRadialGradient halo(at, glow);
        // The fade begins at the disc's edge: for a frame of 30 that is 15 / 23, about 0.65 of the
        // glow's radius.
        halo.setColorAt(radius / glow, withAlpha(colours[i], 0.5));
        halo.setColorAt(1, withAlpha(colours[i], 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(halo);
        painter->drawEllipse(at, glow, glow);
        painter->setBrush(colours[i]);
        painter->drawEllipse(at, radius, radius);
        const double side = sun.glyph * kSunSymbolScale;
        paintSunSymbol(*painter, QRectF(at.x() - side / 2, at.y() - side / 2, side, side), sun.symbol, Qt::white);
    }
}

SunSymbol::SunSymbol(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &SunSymbol::changed, this, [this] { update(); });
}

void SunSymbol::setSymbol(const QString& symbol) {
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    emit changed();
}

void SunSymbol::setColor(const QColor& colour) {
    if (colour == color_)
        return;
    color_ = colour;
    emit changed();
}

void SunSymbol::paint(QPainter* painter) { paintSunSymbol(*painter, boundingRect(), symbol_, color_); }

// ---- The pages

namespace {

// Every choice of these pages goes into the settings at once, and is saved.
template <class Change> void changeSettings(OnboardingFlow& flow, Change&& change) {
    // Callers capture their arguments by reference, so the change has to run before mutatePrefs
    // returns. It also comes before the save request, so that the new value is there to be saved.
    coreState(flow.model()).mutatePrefs(std::forward<Change>(change));
    saveSettingsSoon(flow.model());
}

QVariantMap timeTile(const char* key, const char* symbol, const char* tint, const QString& title,
                     const QString& detail, qint64 hour, qint64 minute, int firstHour, int lastHour) {
    return {{QStringLiteral("key"), QLatin1String(key)},
            {QStringLiteral("symbol"), QLatin1String(symbol)},
            {QStringLiteral("tint"), QLatin1String(tint)},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("help"), QStringLiteral("Choose the time for your ") + title.toLower()},
            {QStringLiteral("hour"), int(hour)},
            {QStringLiteral("minute"), int(minute)},
            {QStringLiteral("firstHour"), firstHour},
            {QStringLiteral("lastHour"), lastHour}};
}

} // namespace

QString OnboardingDayView::title() { return QStringLiteral("When does your day start and end?"); }

QString OnboardingDayView::detail() {
    return QStringLiteral("Your plan is ready as your day starts, and wind-down helps you close out before it ends.");
}

int OnboardingDayView::start() const {
    if (!flow())
        return 0;
    const Preferences& p = coreState(flow()->model()).prefs();
    return int(p.morningHour * 60 + p.morningMinute);
}

int OnboardingDayView::end() const {
    if (!flow())
        return 0;
    const Preferences& p = coreState(flow()->model()).prefs();
    return int(p.shutdownHour * 60 + p.shutdownMinute);
}

// The keys are what pickTime expects back, and "windDown" stands for the shutdown fields of the
// preferences. The last two numbers are the hours the view may offer, 4 to 11 and 12 to 23.
QVariantList OnboardingDayView::tiles() const {
    if (!flow())
        return {};
    const Preferences& p = coreState(flow()->model()).prefs();
    return {timeTile("morning", "sunrise.fill", "dusk", QStringLiteral("Morning plan"),
                     QStringLiteral("With your first coffee, before the first meeting"), p.morningHour,
                     p.morningMinute, 4, 11),
            timeTile("windDown", "sunset.fill", "sea", QStringLiteral("Wind-down"),
                     QStringLiteral("Close out what's left, see what's due tomorrow"), p.shutdownHour,
                     p.shutdownMinute, 12, 23)};
}

// Accepts a valid time of day and ignores anything else, including an unknown key. The tiles'
// narrower hour ranges are not checked here, nor is the start compared with the end.
void OnboardingDayView::pickTime(const QString& key, int hour, int minute) {
    if (!flow() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    if (key == u"morning") {
        changeSettings(*flow(), [&](Preferences& p) {
            p.morningHour = hour;
            p.morningMinute = minute;
        });
    } else if (key == u"windDown") {
        changeSettings(*flow(), [&](Preferences& p) {
            p.shutdownHour = hour;
            p.shutdownMinute = minute;
        });
    }
}

void chooseMidday(OnboardingFlow& flow, bool checkIn) {
    // Sets the explicit choice, while answer() reads through middayCheckIn(), which also covers
    // the case where no choice was made.
    changeSettings(flow, [&](Preferences& p) { p.middayCheckInChoice = checkIn; });
}

QString OnboardingMiddayView::title() { return QStringLiteral("A check-in at midday?"); }

QString OnboardingMiddayView::detail() {
    return QStringLiteral("Once a day, when a free stretch begins: what's left, and what's due before the day ends.");
}

bool OnboardingMiddayView::answer() const {
    return flow() && coreState(flow()->model()).prefs().middayCheckIn();
}

QVariantList OnboardingMiddayView::tiles() const {
    // Read once for both tiles, so that exactly one of them is selected. Their numbers are those
    // chooseTile takes.
    const bool yes = answer();
    return {QVariantMap{{QStringLiteral("symbol"), QStringLiteral("sun.max")},
                        {QStringLiteral("title"), QStringLiteral("Yes, check in at midday")},
                        {QStringLiteral("detail"), QStringLiteral("When a free stretch begins")},
                        {QStringLiteral("selected"), yes},
                        {QStringLiteral("number"), 1}},
            QVariantMap{{QStringLiteral("symbol"), QStringLiteral("sunset")},
                        {QStringLiteral("title"), QStringLiteral("No, mornings and wind-down are enough")},
                        {QStringLiteral("detail"), QString()},
                        {QStringLiteral("selected"), !yes},
                        {QStringLiteral("number"), 2}}};
}

QString OnboardingMiddayView::reflection() const { return answer() ? yesReflection() : noReflection(); }

QString OnboardingMiddayView::yesReflection() {
    return QStringLiteral("Brenvix checks in once, when a free stretch begins, so the afternoon holds no surprises.");
}

QString OnboardingMiddayView::noReflection() {
    return QStringLiteral("Your plan as the day starts, and wind-down before it ends. Nothing in between.");
}

void OnboardingMiddayView::chooseTile(int number) {
    // Other numbers must stop here, because the comparison below would store a 3 as a no.
    if (!flow() || (number != 1 && number != 2))
        return;
    chooseMidday(*flow(), number == 1);
}

} // namespace brx::windows
