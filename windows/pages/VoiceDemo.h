#pragma once

// The animated picture of voice typing in the Voice typing introduction
// (windows/qml/VoiceDemo.qml): a small screen where a dictation pill hangs
// below a menu-bar strip, shows the live wave while the pictured user talks,
// then the working wave, and the words appear in a mail being written. A
// loop of 6.8 s drawn from the clock alone: no dictation, no microphone.
// Every demo on screen is at the same point of the loop.

#include "foundation/Clock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

struct VoiceDemoFrame {
    enum class Phase { listening, writing, done, noPill };
    Phase phase = Phase::listening;
    int bars = 34;
    double pillWidth = 196;
    // The mail's body: a single space until the words appear.
    QString body;
    friend bool operator==(const VoiceDemoFrame&, const VoiceDemoFrame&) = default;
};

inline constexpr double kVoiceDemoLoop = 6.8;
// The point of the loop `t` (seconds) is at.
VoiceDemoFrame voiceDemoAt(double t);
// The loop's time for the moment `seconds` (since 1 January 2001): 5.0, a
// still picture, under reduced motion.
double voiceDemoTime(double seconds, bool reduceMotion);
// The pictured voice's level at `seconds`: a slow swell with a small fast
// jitter, between 0.1 and 0.9.
double voiceDemoLevel(double seconds);

class VoiceDemoView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The desktop's reduce motion (Appearance): the picture stands still.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(bool showsPill READ showsPill NOTIFY changed)
    // The wave's mode (VoiceWaveBars.Mode), bars and the pill's width.
    Q_PROPERTY(int waveMode READ waveMode NOTIFY changed)
    Q_PROPERTY(int bars READ bars NOTIFY changed)
    Q_PROPERTY(double pillWidth READ pillWidth NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    Q_PROPERTY(QString recipient READ recipient CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    Q_PROPERTY(int interval READ interval CONSTANT)

  public:
    explicit VoiceDemoView(QObject* parent = nullptr);

    // The clock the frames read (the system's unless a test sets another).
    void setClock(Clock& clock) { clock_ = &clock; }
    bool reduceMotion() const;
    const VoiceDemoFrame& frame() const { return frame_; }
    bool showsPill() const { return frame_.phase != VoiceDemoFrame::Phase::noPill; }
    int waveMode() const;
    int bars() const { return frame_.bars; }
    double pillWidth() const { return frame_.pillWidth; }
    QString body() const { return frame_.body; }
    double level() const { return level_; }
    static QString recipient() { return QStringLiteral("To: Ines"); }
    static QString accessibleName() {
        return QStringLiteral("Hold the key, say it, let go, and the words appear where you're typing.");
    }
    // Milliseconds between frames.
    static int interval() { return 100; }

    // Draws the frame of now.
    Q_INVOKABLE void tick();

  signals:
    void changed();

  private:
    Clock* clock_ = &Clock::system();
    VoiceDemoFrame frame_;
    double level_ = 0.4;
};

} // namespace brx::windows
