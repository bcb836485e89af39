/*
 * Turns the days QML hands over into a painted chart and into the words that go with it. setDays
 * reads the maps into days_, and the letters, the spoken text and the painting are worked out from
 * days_ afresh each time they are asked for. paint takes the days through weekVeskPoints,
 * weekVeskSmoothPath and weekVeskPainterPath, first for the area and then for the line. Points and
 * days share their index, which is how a dot finds its day.
 */
#include "day/WeekStrip.h"

#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace brx {

namespace {

QPainterPath weekVeskPainterPath(const std::vector<day::PathStep>& steps) {
    QPainterPath path;
    for (const day::PathStep& step : steps) {
        switch (step.kind) {
        case day::PathStep::Kind::move: path.moveTo(step.to); break;
        case day::PathStep::Kind::cubic: path.cubicTo(step.control1, step.control2, step.to); break;
        case day::PathStep::Kind::line: path.lineTo(step.to); break;
        case day::PathStep::Kind::close: path.closeSubpath(); break;
        }
    }
    return path;
}

// Multiplies the colour's own alpha rather than replacing it: a colour at half alpha with an
// opacity of 0.30 ends at 0.15.
QColor weekVeskFaded(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

qint64 day::weekVeskPeak(const std::vector<WeekReview::VeskDay>& days) {
    qint64 peak = 0;
    for (const WeekReview::VeskDay& d : days)
        peak = std::max(peak, d.wentOut);
    // weekVeskPoints divides by this, so a week of zeros must not give 0; such a week lies flat on
    // the zero line.
    return peak < 2 ? 1 : peak;
}

std::vector<QPointF> day::weekVeskPoints(const std::vector<WeekReview::VeskDay>& days, double width, double height) {
    std::vector<QPointF> points;
    const qsizetype n = qsizetype(days.size());
    const double peak = double(weekVeskPeak(days));
    for (qsizetype i = 0; i < n; ++i) {
        // With one day n - 1 would be 0, hence the middle. Five days over a width of 200 lie at 0,
        // 50, 100, 150 and 200.
        const double x = n >= 2 ? double(i) * width / double(n - 1) : width / 2;
        // At a height of 46 the counts share 46 - 6 - 8 = 32: with a peak of 4, a count of 0 lies
        // at 40, 2 at 24 and 4 at 8.
        const double y = (height - WeekVeskLook::zeroInset) -
                         double(days[size_t(i)].wentOut) *
                             (height - WeekVeskLook::zeroInset - WeekVeskLook::peakInset) / peak;
        points.emplace_back(x, y);
    }
    return points;
}

std::vector<day::PathStep> day::weekVeskSmoothPath(const std::vector<QPointF>& points, double height, bool area) {
    return chartCurvePath(points, height, !area);
}

QStringList day::weekVeskLetters(const std::vector<WeekReview::VeskDay>& days) {
    QStringList letters;
    for (const WeekReview::VeskDay& d : days)
        letters.push_back(zonedDateText(d.day, QStringLiteral("EEEEE"), QLocale(), systemZone()));
    return letters;
}

QString day::weekVeskAccessibilityText(const std::vector<WeekReview::VeskDay>& days) {
    QStringList parts;
    for (const WeekReview::VeskDay& d : days)
        parts.push_back(zonedDateText(d.day, QStringLiteral("EEEE"), QLocale(), systemZone()) +
                        QStringLiteral(" ") + QString::number(d.wentOut) + QStringLiteral(" done") +
                        (d.brenvix ? QStringLiteral(", brenvix") : QString()));
    return QStringLiteral("This week: ") + parts.join(QStringLiteral("; "));
}

QVariantList day::weekVeskDayList(const std::vector<WeekReview::VeskDay>& days) {
    QVariantList list;
    for (const WeekReview::VeskDay& d : days)
        list.push_back(QVariantMap{{QStringLiteral("day"), d.day.unixSeconds()},
                                   {QStringLiteral("wentOut"), d.wentOut},
                                   {QStringLiteral("brenvix"), d.brenvix}});
    return list;
}

std::vector<day::WeekReview::VeskDay> day::weekVeskDaysOf(const QVariantList& list) {
    // Each entry gives one day, even one that is no map or lacks a key: the missing value then
    // reads as 0 or false. Negative counts are raised to 0, so that no point falls below the zero
    // line.
    std::vector<WeekReview::VeskDay> days;
    for (const QVariant& entry : list) {
        const QVariantMap map = entry.toMap();
        days.push_back({Timestamp::fromUnixSeconds(map.value(QStringLiteral("day")).toDouble()),
                        std::max<qint64>(0, map.value(QStringLiteral("wentOut")).toLongLong()),
                        map.value(QStringLiteral("brenvix")).toBool()});
    }
    return days;
}

day::WeekVesk::WeekVesk(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitHeight(WeekVeskLook::chartHeight + 2 * WeekVeskLook::bleed);
}

void day::WeekVesk::setDays(const QVariantList& days) {
    std::vector<WeekReview::VeskDay> given = weekVeskDaysOf(days);
    // Compared after reading, so a fresh list with the same days causes neither a signal nor a
    // repaint.
    if (given == days_)
        return;
    // Stored before the signal, as listeners read days, letters and accessibilityText back from
    // days_.
    days_ = std::move(given);
    emit daysChanged();
    update();
}

void day::WeekVesk::setLineColor(const QColor& color) {
    if (color == lineColor_)
        return;
    lineColor_ = color;
    emit colorsChanged();
    update();
}

void day::WeekVesk::setDotColor(const QColor& color) {
    if (color == dotColor_)
        return;
    dotColor_ = color;
    emit colorsChanged();
    update();
}

void day::WeekVesk::paint(QPainter* painter) {
    const double w = width() - 2 * WeekVeskLook::bleed;
    const double h = height() - 2 * WeekVeskLook::bleed;
    const std::vector<QPointF> points = weekVeskPoints(days_, w, h);
    if (points.empty() || w <= 0 || h <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(WeekVeskLook::bleed, WeekVeskLook::bleed);

    // The fade spans the whole chart height, not the curve's, so the area under a low day starts
    // out fainter.
    QLinearGradient fade(0, 0, 0, h);
    fade.setColorAt(0, weekVeskFaded(lineColor_, WeekVeskLook::areaTopOpacity));
    fade.setColorAt(1, weekVeskFaded(lineColor_, WeekVeskLook::areaBottomOpacity));
    painter->fillPath(weekVeskPainterPath(weekVeskSmoothPath(points, h, /*area=*/true)), fade);

    QPen pen(weekVeskFaded(lineColor_, WeekVeskLook::lineOpacity), WeekVeskLook::lineWidth, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->strokePath(weekVeskPainterPath(weekVeskSmoothPath(points, h, /*area=*/false)), pen);

    painter->setPen(Qt::NoPen);
    painter->setBrush(dotColor_);
    // A dot over a day at the peak has its centre at 8 - 7 = 1 and its top at -2, inside the bleed
    // of 4.
    const double r = WeekVeskLook::dotSize / 2;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (days_[i].brenvix)
            painter->drawEllipse(QPointF(points[i].x(), points[i].y() - WeekVeskLook::dotRaise), r, r);
}

} // namespace brx
