/*
 * Turns a working day's start, end and present moment into words, styled runs and a filled
 * fraction for QML, and paints the schedule markers. The free functions derive everything from a
 * DayBar value; todaysDayBar reads one from the model. DayBarModel holds such a value and reads it
 * again when the clock or the preferences change, unless it was built on a fixed bar.
 * ScheduleMarkerDrawing is independent of the bar: its setters emit changed, which also schedules
 * the repaint.
 */
#include "day/DayBar.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/DayTimeline.h"
#include "model/ModelParts.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <vector>

namespace brx::day {

namespace {

DayProgress progressOf(const DayBar& bar) { return {bar.start, bar.end, bar.now, false}; }

// The empty check is needed because all_of is true for an empty string.
bool allDigits(const QString& piece) {
    return !piece.isEmpty() && std::ranges::all_of(piece, [](QChar c) { return c.isDigit(); });
}

// The start counts as inside the day and the end does not, so a day whose start equals its end
// never counts down.
bool counting(const DayBar& bar) { return bar.now >= bar.start && bar.now < bar.end; }

} // namespace

double dayBarFraction(const DayBar& bar) { return progressFraction(progressOf(bar)); }

// The end is tested first, so a day without length reads as past wind-down from that very moment
// on.
QString remainingWords(const DayBar& bar) {
    if (bar.now >= bar.end)
        return QStringLiteral("Past wind-down");
    if (bar.now < bar.start)
        return QStringLiteral("Before your day starts");
    return lengthText(bar.end - bar.now) + QStringLiteral(" left");
}

// Splits the length at its spaces: "2 h 15 min" becomes digits "2", unit "h", digits "15", unit
// "min", and then "left". Joined with spaces, the runs read the same as remainingWords, so the two
// must change together. A piece that mixes digits and letters would count as a unit.
std::vector<DayBarPiece> remainingText(const DayBar& bar) {
    using Role = DayBarPiece::Role;
    if (!counting(bar))
        return {{remainingWords(bar), Role::words}};
    std::vector<DayBarPiece> pieces;
    for (const QString& piece : lengthText(bar.end - bar.now).split(u' ', Qt::SkipEmptyParts))
        pieces.push_back({piece, allDigits(piece) ? Role::digits : Role::unit});
    pieces.push_back({QStringLiteral("left"), Role::left});
    return pieces;
}

QString dayBarTimeRange(const DayBar& bar) {
    return shortTimeText(bar.start) + QStringLiteral(" \u2013 ") + shortTimeText(bar.end);
}

QString dayBarTooltip(const DayBar& bar) {
    return shortTimeText(bar.start) + QStringLiteral(" to ") + shortTimeText(bar.end);
}

QString dayBarSpoken(const DayBar& bar) {
    return QStringLiteral("Your working day, ") + dayBarTooltip(bar) + QStringLiteral(". ") + remainingWords(bar) +
           u'.';
}

DayBar todaysDayBar(const AppModel& model) {
    const DayProgress today = todaysProgress(model);
    return {today.start, today.end, today.now};
}

} // namespace brx::day

namespace brx {

namespace {

// A run as QML draws it: its text with the space before it, its size in
// points, its weight and its palette role.
QVariantMap pieceMap(const day::DayBarPiece& p, bool first) {
    using Role = day::DayBarPiece::Role;
    using L = day::DayBarLayout;
    // Only digits get the large size. In the choices below, the last branch of the weight serves
    // the whole words outside the day, and that of the ink serves both units and those words.
    const double size = p.role == Role::digits ? L::digitsSize : L::wordsSize;
    const int weight = p.role == Role::digits ? QFont::Bold
                       : p.role == Role::unit ? QFont::Medium
                       : p.role == Role::left ? QFont::Normal
                                              : QFont::DemiBold;
    const char* ink = p.role == Role::digits ? "ink" : p.role == Role::left ? "inkFaint" : "inkSoft";
    return {{QStringLiteral("text"), first ? p.text : u' ' + p.text},
            {QStringLiteral("size"), size},
            {QStringLiteral("weight"), weight},
            {QStringLiteral("ink"), QLatin1String(ink)}};
}

} // namespace

// The model is kept by pointer and read at each refresh, so it must outlive this object.
DayBarModel::DayBarModel(AppModel& model, QObject* parent) : QObject(parent), model_(&model) {
    CoreState& core = coreState(model);
    connect(&core, &CoreState::shownNowChanged, this, &DayBarModel::refresh);
    connect(&core, &CoreState::prefsChanged, this, &DayBarModel::refresh);
    refresh();
}

// Leaves model_ null and connects nothing; refresh dereferences model_, so it must not be called
// on a fixed bar.
DayBarModel::DayBarModel(const day::DayBar& bar, QObject* parent) : QObject(parent), bar_(bar) {}

QVariantList DayBarModel::pieces() const {
    QVariantList out;
    // While `out` is still empty the run is the first one, which gets no leading space.
    for (const day::DayBarPiece& p : day::remainingText(bar_))
        out.push_back(pieceMap(p, out.isEmpty()));
    return out;
}

QVariantMap DayBarModel::layout() {
    using L = day::DayBarLayout;
    return {{QStringLiteral("spacing"), L::spacing},
            {QStringLiteral("headerSpacing"), L::headerSpacing},
            {QStringLiteral("barHeight"), L::barHeight},
            {QStringLiteral("trackHeight"), L::trackHeight},
            {QStringLiteral("dot"), L::dot},
            {QStringLiteral("ring"), L::ring},
            {QStringLiteral("fillFromOpacity"), L::fillFromOpacity},
            {QStringLiteral("fillToOpacity"), L::fillToOpacity},
            {QStringLiteral("ringOpacity"), L::ringOpacity},
            {QStringLiteral("digitsSize"), L::digitsSize},
            {QStringLiteral("wordsSize"), L::wordsSize},
            {QStringLiteral("timeRangeType"), L::timeRangeType}};
}

void DayBarModel::refresh() {
    const day::DayBar next = day::todaysDayBar(*model_);
    // The present moment is part of the comparison, so a later time emits even when the words stay
    // the same.
    if (next == bar_)
        return;
    bar_ = next;
    emit changed();
}

// The implicit size repeats the 9 that side() reports to QML, so change both together. One
// connection to changed covers the repaint for all the setters.
ScheduleMarkerDrawing::ScheduleMarkerDrawing(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setImplicitSize(9, 9);
    setAntialiasing(true);
    connect(this, &ScheduleMarkerDrawing::changed, this, [this] { update(); });
}

void ScheduleMarkerDrawing::setKind(Kind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    emit changed();
}

// Takes the flag by reference so that both appearance setters share one compare, store and emit.
void ScheduleMarkerDrawing::set(bool& field, bool on) {
    if (field == on)
        return;
    field = on;
    emit changed();
}

void ScheduleMarkerDrawing::setDark(bool on) { set(dark_, on); }
void ScheduleMarkerDrawing::setHighContrast(bool on) { set(highContrast_, on); }

// Meeting and Held share the sea colour; only their shape, drawn in paint, tells them apart.
QColor ScheduleMarkerDrawing::lineColor() const {
    const Paper::Role role = kind_ == Free   ? Paper::Role::kelp
                             : kind_ == Busy ? Paper::Role::inkFaint
                                             : Paper::Role::sea;
    return toQColor(Paper::resolve(role, {.dark = dark_, .highContrast = highContrast_}));
}

void ScheduleMarkerDrawing::paint(QPainter* painter) {
    constexpr double line = 1.5;
    QPen pen(lineColor(), line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Qt measures dashes in pen widths, so dashes of 2 and gaps of 1.6 are divided by 1.5, giving
    // about 1.33 and 1.07. The flat caps keep the dashes from growing into the gaps.
    if (kind_ == Free)
        pen.setDashPattern({2 / line, 1.6 / line}); // in line widths
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The line lies inside the shape's edge.
    const QRectF inside = boundingRect().adjusted(line / 2, line / 2, -line / 2, -line / 2);
    // The path runs along the middle of the line, 0.75 inside the edge. The corner radius shrinks
    // by the same amount, to 1.25, so that the outer edge curves with radius 2.
    if (kind_ == Held)
        painter->drawRoundedRect(inside, 2 - line / 2, 2 - line / 2);
    else
        painter->drawEllipse(inside);
}

} // namespace brx
