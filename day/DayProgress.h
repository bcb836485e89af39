#pragma once

// The working-day bar (a track from the start of the working day to
// wind-down with a dot at the present moment, the two times and a status
// between them) and the calendar line shown where the day's meetings would
// be when there are none. QML: DayProgress and NoMeetingsLine (day/qml).

#include "foundation/Timestamp.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The bar's fixed measures, in points.
struct DayProgressLayout {
    static constexpr double spacing = 6;
    static constexpr double barHeight = 14;
    static constexpr double trackHeight = 4;
    static constexpr double trackOpacity = 0.08;
    static constexpr double leastFill = 4;
    static constexpr double dot = 8;
    static constexpr double dotBorder = 1.5;
    static constexpr double textSize = 10.5;
};

struct DayProgress {
    Timestamp start;
    Timestamp end;
    Timestamp now;
    bool ended = false;
    friend bool operator==(const DayProgress&, const DayProgress&) = default;
};

// How far the day has run, 0 to 1: 0 when the day has no length or has not
// begun, 1 past its end.
double progressFraction(const DayProgress& day);
// "Past wind-down", "Done for the day", "Before your day starts", or the
// time left ("2 h 15 min until wind-down"); the first that applies.
QString statusText(const DayProgress& day);
// The fill's width, never under 4 points.
double fillWidth(double fraction, double width);
// How far a dot `dot` wide moves from the leading edge: its centre on the
// fraction, never nearer than half its width to the edge.
double dotOffset(double fraction, double width, double dot = DayProgressLayout::dot);
// "Your working day, 8:45 AM to 4:30 PM. 2 h until wind-down."
QString progressSpoken(const DayProgress& day);

// Today's bar: the morning time to wind-down, the model's clock, and ended
// when today's wind-down override says so.
DayProgress todaysProgress(const AppModel& model);

// The calendar line: `none` when there is nothing to report, "Reading your
// calendar…" before the first Google sync finished, else the error with the
// way to the account settings when a Google account is failing.
struct NoMeetingsState {
    enum class Kind { none, reading, failed };
    Kind kind = Kind::none;
    QString text;
    bool fix = false;
    friend bool operator==(const NoMeetingsState&, const NoMeetingsState&) = default;
};
NoMeetingsState noMeetingsState(const AppModel& model, const QString& none);
// True when a Google account is among the failing sources.
bool googleFailing(const AppModel& model);

} // namespace brx::day

namespace brx {

// The working-day bar for QML: today's bar on the model's clock.
class DayProgressView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    // From the model, following its clock and settings.
    explicit DayProgressView(AppModel& model, QObject* parent = nullptr);
    // A fixed bar.
    explicit DayProgressView(const day::DayProgress& day, QObject* parent = nullptr);

    double fraction() const { return day::progressFraction(day_); }
    QString startText() const;
    QString endText() const;
    QString status() const { return day::statusText(day_); }
    QString spoken() const { return day::progressSpoken(day_); }
    static QVariantMap layout();

    Q_INVOKABLE double fillWidth(double width) const { return day::fillWidth(fraction(), width); }
    Q_INVOKABLE double dotOffset(double width) const { return day::dotOffset(fraction(), width); }

  signals:
    void changed();

  private:
    void refresh();
    AppModel* model_ = nullptr;
    day::DayProgress day_;
};

// The calendar line for QML.
class NoMeetingsLineView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool fix READ fix NOTIFY changed)
    Q_PROPERTY(QString fixTitle READ fixTitle CONSTANT)
    Q_PROPERTY(QString fixHelp READ fixHelp CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    NoMeetingsLineView(AppModel& model, QString none, std::function<void()> openSettings,
                       QObject* parent = nullptr);

    QString text() const { return state_.text; }
    bool failed() const { return state_.kind == day::NoMeetingsState::Kind::failed; }
    bool fix() const { return state_.fix; }
    static QString fixTitle() { return QStringLiteral("Fix it in Settings"); }
    static QString fixHelp() {
        return QStringLiteral("Settings \u2192 Accounts says what went wrong, with the button that fixes it");
    }
    static double spacing() { return 4; }

    // The settings window on its accounts tab.
    Q_INVOKABLE void openAccountsSettings();
    // The text when there is nothing to report (the host's look may change it).
    void setNone(const QString& none);

  signals:
    void changed();

  private:
    void refresh();
    AppModel& model_;
    QString none_;
    std::function<void()> openSettings_;
    day::NoMeetingsState state_;
};

} // namespace brx

namespace brx::list {

// "Connect accounts": the settings open on their accounts tab.
void openAccountSettings(AppModel& model, const std::function<void()>& openSettings);

} // namespace brx::list
