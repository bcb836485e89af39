#pragma once

// The week strip of the week review card (QML: WeekStrip, drawing its chart
// with WeekVesk): one point per work day of the week so far, as high as what
// went out that day, joined by the chart curve over a soft area, a dot over
// each day that ended all clear, and the narrow day letters underneath.
// Screen readers get the week as one sentence.

#include "day/WeekChart.h"
#include "day/WeekReview.h"

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx::day {

// The chart's height and where its points lie: a day at the peak this far
// below the top, a day with nothing sent this far above the bottom, and an
// all-clear dot of this size this far above its day's point.
struct WeekVeskLook {
    static constexpr double chartHeight = 46;
    static constexpr double peakInset = 8;
    static constexpr double zeroInset = 6;
    static constexpr double dotSize = 6;
    static constexpr double dotRaise = 7;
    static constexpr double lineWidth = 1.6;
    static constexpr double lineOpacity = 0.75;
    static constexpr double areaTopOpacity = 0.30;
    static constexpr double areaBottomOpacity = 0.04;
    // The painted item reaches this far past the chart on every side, so
    // that a dot over a day at the peak or the line at an edge is not cut.
    static constexpr double bleed = 4;
    // Space above and below the strip, and between the chart and its letters.
    static constexpr double margin = 2;
    static constexpr double letterGap = 4;
};

// The largest count that went out on a day; 1 without days or when that is
// below 2.
qint64 weekVeskPeak(const std::vector<WeekReview::VeskDay>& days);
// Each day's point in a chart `width` × `height` (y grows downwards): spread
// from the leading to the trailing edge (the middle for one day), the peak
// peakInset below the top and nothing sent zeroInset above the bottom.
std::vector<QPointF> weekVeskPoints(const std::vector<WeekReview::VeskDay>& days, double width, double height);
// The curve through the points; with `area`, closed down to the bottom edge.
std::vector<PathStep> weekVeskSmoothPath(const std::vector<QPointF>& points, double height, bool area);
// Each day's weekday as the locale's narrow symbol ("M", "T").
QStringList weekVeskLetters(const std::vector<WeekReview::VeskDay>& days);
// "This week: Monday 2 done, brenvix; Tuesday 0 done", with the locale's
// weekday names; "This week: " alone without days.
QString weekVeskAccessibilityText(const std::vector<WeekReview::VeskDay>& days);

// The days as QML hands them to the strip: maps {day (seconds since 1970),
// wentOut, brenvix}; and back.
QVariantList weekVeskDayList(const std::vector<WeekReview::VeskDay>& days);
std::vector<WeekReview::VeskDay> weekVeskDaysOf(const QVariantList& list);

// The strip's chart: area, line and dots, in the item less its bleed on
// every side.
class WeekVesk : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor dotColor READ dotColor WRITE setDotColor NOTIFY colorsChanged)
    Q_PROPERTY(QStringList letters READ letters NOTIFY daysChanged)
    Q_PROPERTY(QString accessibilityText READ accessibilityText NOTIFY daysChanged)
    Q_PROPERTY(double chartHeight READ chartHeight CONSTANT)
    Q_PROPERTY(double bleed READ bleed CONSTANT)
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double letterGap READ letterGap CONSTANT)

  public:
    explicit WeekVesk(QQuickItem* parent = nullptr);

    QVariantList days() const { return weekVeskDayList(days_); }
    void setDays(const QVariantList& days);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    QColor dotColor() const { return dotColor_; }
    void setDotColor(const QColor& color);
    QStringList letters() const { return weekVeskLetters(days_); }
    QString accessibilityText() const { return weekVeskAccessibilityText(days_); }
    static double chartHeight() { return WeekVeskLook::chartHeight; }
    static double bleed() { return WeekVeskLook::bleed; }
    static double margin() { return WeekVeskLook::margin; }
    static double letterGap() { return WeekVeskLook::letterGap; }

    void paint(QPainter* painter) override;

  signals:
    void daysChanged();
    void colorsChanged();

  private:
    std::vector<WeekReview::VeskDay> days_;
    QColor lineColor_;
    QColor dotColor_;
};

} // namespace brx::day
