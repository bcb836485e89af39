#pragma once

// The day section's working-day bar (what is left of the working day in
// words, the day's start and end times, and a track with its run part filled
// and a dot at the present moment) and the schedule markers, the small
// outline glyphs that tell a meeting, a free stretch, a hold and a busy
// block apart. QML: DayBar and ScheduleMarker (day/qml).

#include "day/DayProgress.h"
#include "foundation/Timestamp.h"

#include <QColor>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The bar's fixed measures, in points.
struct DayBarLayout {
    static constexpr double spacing = 8;
    static constexpr double headerSpacing = 8;
    static constexpr double barHeight = 10;
    static constexpr double trackHeight = 4;
    static constexpr double dot = 9;
    static constexpr double ring = 2;
    static constexpr double fillFromOpacity = 0.75; // dusk, at the leading end
    static constexpr double fillToOpacity = 0.60;   // sea, at the trailing end
    static constexpr double ringOpacity = 0.60;
    static constexpr double digitsSize = 22;
    static constexpr double wordsSize = 15;
    static constexpr int timeRangeType = 1; // glass type step of 11.5 points
};

struct DayBar {
    Timestamp start;
    Timestamp end;
    Timestamp now;
    friend bool operator==(const DayBar&, const DayBar&) = default;
};

// 0 to 1: 0 when the day has no length or has not begun, 1 from its end.
double dayBarFraction(const DayBar& bar);
// "Past wind-down" from the end, "Before your day starts" before the
// start, else the time left ("2 h 15 min left").
QString remainingWords(const DayBar& bar);

// One run of the remaining text: digits (22-point bold ink), a unit
// (15-point medium soft ink), the closing "left" (15-point regular faint
// ink), or the whole words outside the day (15-point semibold soft ink).
struct DayBarPiece {
    enum class Role { digits, unit, left, words };
    QString text;
    Role role = Role::words;
    friend bool operator==(const DayBarPiece&, const DayBarPiece&) = default;
};
// The runs in order; a space goes before each run but the first.
std::vector<DayBarPiece> remainingText(const DayBar& bar);

// "8:45 AM – 4:30 PM"; the tooltip "8:45 AM to 4:30 PM"; and to
// accessibility "Your working day, 8:45 AM to 4:30 PM. 2 h 15 min left."
QString dayBarTimeRange(const DayBar& bar);
QString dayBarTooltip(const DayBar& bar);
QString dayBarSpoken(const DayBar& bar);

// Today's bar: the morning time (the present moment when it can't be
// formed) to wind-down, on the model's clock.
DayBar todaysDayBar(const AppModel& model);


} // namespace brx::day

namespace brx {

// The bar for QML: today's, following the model's clock and settings, or a
// fixed one.
class DayBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    Q_PROPERTY(QString words READ words NOTIFY changed)
    // Each run {text (with the space before it), size, weight, ink (a
    // palette role name)}.
    Q_PROPERTY(QVariantList pieces READ pieces NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString timeRange READ timeRange NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    explicit DayBarModel(AppModel& model, QObject* parent = nullptr);
    explicit DayBarModel(const day::DayBar& bar, QObject* parent = nullptr);

    const day::DayBar& bar() const { return bar_; }
    QString words() const { return day::remainingWords(bar_); }
    QVariantList pieces() const;
    double fraction() const { return day::dayBarFraction(bar_); }
    QString timeRange() const { return day::dayBarTimeRange(bar_); }
    QString tooltip() const { return day::dayBarTooltip(bar_); }
    QString spoken() const { return day::dayBarSpoken(bar_); }
    static QVariantMap layout();

    Q_INVOKABLE double fillWidth(double width) const { return day::fillWidth(fraction(), width); }
    Q_INVOKABLE double dotOffset(double width) const {
        return day::dotOffset(fraction(), width, day::DayBarLayout::dot);
    }

  signals:
    void changed();

  private:
    void refresh();
    AppModel* model_ = nullptr;
    day::DayBar bar_;
};

// A schedule row's marker: a 9 × 9 outline, 1.5 wide inside the shape's
// edge: a sea circle for a meeting, a dashed kelp circle for a free stretch,
// a sea square with rounded corners for a hold, a faint ink circle for a
// busy block.
class ScheduleMarkerDrawing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Kind { Meeting, Free, Held, Busy };
    Q_ENUM(Kind)

  private:
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY changed)
    // The glyph's side and the space above it, which lines it up with the
    // first text line of its row.
    Q_PROPERTY(double side READ side CONSTANT)
    Q_PROPERTY(double above READ above CONSTANT)

  public:
    explicit ScheduleMarkerDrawing(QQuickItem* parent = nullptr);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    bool dark() const { return dark_; }
    void setDark(bool on);
    bool highContrast() const { return highContrast_; }
    void setHighContrast(bool on);
    static double side() { return 9; }
    static double above() { return 5; }
    // The marker's line colour in its look.
    QColor lineColor() const;

    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    void set(bool& field, bool on);
    Kind kind_ = Meeting;
    bool dark_ = false;
    bool highContrast_ = false;
};

} // namespace brx
