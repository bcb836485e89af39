#pragma once

// A small level meter: a row of capsule bars that swing with a voice level,
// the middle ones highest, each on its own phase of one sine. Redrawn at
// most 30 times a second while it is on screen; still at 40 % of its range
// under reduced motion, where only the bars' opacity follows the level. The
// numbers live here; VoiceBars.qml draws the bars. It is decoration:
// assistive technology skips it.
//   VoiceBars { level: recorder.level; count: 5; height: 14; color: "green" }

#include "foundation/Clock.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace brx {

namespace voicebars {

inline constexpr double kBarWidth = 2.5;
inline constexpr double kBarSpacing = 2;
inline constexpr double kLowestBar = 3;
inline constexpr double kFrameInterval = 1.0 / 30;

// The height of bar `index` of `count` at `time` (seconds since 2001) for a
// voice `level` in a meter `height` high: 3 points at silence, the full
// height at most; 40 % of the range under reduced motion.
double barHeight(int index, double time, double level, int count, double height, bool reduceMotion);
// Every bar's opacity: 0.55 at silence, fully opaque at level 1.
double barOpacity(double level);

} // namespace voicebars

class VoiceBarsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY drawn)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY drawn)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY drawn)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY drawn)
    // False while the meter is not on screen: no redraws.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY drawn)
    Q_PROPERTY(double barWidth READ barWidth CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double width READ width NOTIFY drawn)
    Q_PROPERTY(double opacity READ opacity NOTIFY drawn)
    Q_PROPERTY(QList<qreal> heights READ heights NOTIFY drawn)

  public:
    explicit VoiceBarsModel(QObject* parent = nullptr);

    // The clock of the redraws (the system's unless a test sets another).
    void setClock(Clock& clock);
    // Redraws are running (for tests).
    bool framesRunning() const { return framesRunning_; }

    double level() const { return level_; }
    void setLevel(double level);
    int count() const { return count_; }
    void setCount(int count);
    double height() const { return height_; }
    void setHeight(double height);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    static double barWidth() { return voicebars::kBarWidth; }
    static double spacing() { return voicebars::kBarSpacing; }
    double width() const;
    double opacity() const { return voicebars::barOpacity(level_); }
    QList<qreal> heights() const { return heights_; }

    // Made by QML: the redraws start once every property is set.
    void classBegin() override;
    void componentComplete() override;

  signals:
    void drawn();

  private:
    void restartFrames();
    void frame(quint64 generation);
    void redraw();

    Clock* clock_;
    double level_ = 0;
    int count_ = 0;
    double height_ = 0;
    bool reduceMotion_ = false;
    bool shown_ = true;
    bool started_ = true;
    bool framesRunning_ = false;
    quint64 framesGeneration_ = 0;
    QList<qreal> heights_;
};

} // namespace brx
