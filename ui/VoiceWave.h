#pragma once

// The voice wave: a row of thin bars that rise and fall with the microphone
// while the user speaks (newest sound in the middle, older sound spreading
// out to both sides), a highlight sweeping over still bars while speech
// becomes text, bars vanishing from the middle outwards when the text is
// done, and flat warning-coloured bars when something failed. The numbers
// live here; VoiceWave.qml draws the bars. It is decoration: assistive
// technology skips it.

#include "foundation/Clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

enum class VoiceWaveMode : std::uint8_t { live, working, done, failed };

namespace voicewave {

inline constexpr double kBarWidth = 2;
inline constexpr double kBarSpacing = 3;
inline constexpr double kLowestBar = 2.5;
inline constexpr double kSampleInterval = 0.075; // seconds
inline constexpr double kDecay = 0.6;
inline constexpr double kSilenceFloor = 0.17;
inline constexpr double kLevelSpan = 0.44;
inline constexpr double kLevelExponent = 0.6;
inline constexpr double kFrameInterval = 1.0 / 30;
inline constexpr double kSweepPeriod = 0.55;
inline constexpr double kVanishTime = 0.3;
inline constexpr int kModeChangeMilliseconds = 300;

// The level curve: (v − 0.17) / 0.44 clamped to 0…1, to the power 0.6.
double levelCurve(double level);
// How far bar `i` lies from the middle of `count` bars (a half for the two
// middle bars of an even count).
double middleDistance(int i, int count);
// The edge fade: the three outermost bars on each side fade to 0.25, 0.5
// and 0.75; the others are 1.
double edgeFade(int i, int count);
// How many samples a wave of `count` bars keeps: count / 2 + 1.
int keptSamples(int count);
// The sample bar `i` shows: the newest for the middle bar, older ones
// further out, mirrored on both sides; none when the history does not reach
// that far.
std::optional<double> barSample(int i, int count, const std::vector<double>& samples);
// Takes one reading of the level into the history: a rise shows at once, a
// fall decays by 0.6 per sample; the oldest samples beyond what `count` bars
// keep are dropped. Returns the new shown level.
double addSample(std::vector<double>& samples, double shown, double level, int count);
// The bar of the sweep's highlight at time `t` (seconds since 2001): from 5
// bars before the first to 5 past the last, once every 0.55 s.
double sweepPosition(double t, int count);
// How far the vanish after `done` has gone at `t`: 0 to 1 over 0.3 s; 0
// without a done time.
double vanishProgress(std::optional<double> doneAt, double t);
// True while the bars change by themselves and need the 30-a-second redraw:
// in working and done, and never under reduced motion.
bool needsFrames(VoiceWaveMode mode, bool reduceMotion);

struct Bar {
    double height = kLowestBar;
    double opacity = 0;
    friend bool operator==(const Bar&, const Bar&) = default;
};

// What one drawing of the wave reads.
struct Frame {
    VoiceWaveMode mode = VoiceWaveMode::live;
    int count = 0;
    double height = 0; // the tallest bar
    bool reduceMotion = false;
    std::vector<double> samples;
    double level = 0;                // the level read at drawing time
    std::optional<double> sweep;     // working, without reduced motion
    double vanish = 0;               // vanishProgress at drawing time
};

// The height and opacity of bar `i` (0 … count − 1) in `frame`.
Bar bar(const Frame& frame, int i);

} // namespace voicewave

// The wave's state and clock for the view. The owner of the microphone binds
// `level` and sets `mode`; the wave samples the level every 75 ms while live,
// and redraws 30 times a second only while something moves by itself. It
// follows the desktop's reduce motion (Appearance) itself, whoever shows it.
//   VoiceWaveBars { id: wave; mode: VoiceWaveBars.Live; count: 9; height: 24; level: mic.level }
//   VoiceWave { wave: wave }
class VoiceWaveBars : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY drawn)
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY drawn)
    // The bars' colour; unset (invalid): a warm white, or red-orange when failed.
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY drawn)
    // False while the view is not on screen: no sampling, no redraws.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY drawn)
    Q_PROPERTY(double barWidth READ barWidth CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double width READ width NOTIFY drawn)
    Q_PROPERTY(QList<qreal> heights READ heights NOTIFY drawn)
    Q_PROPERTY(QList<qreal> opacities READ opacities NOTIFY drawn)
    // True for the 0.3 s after a change of mode, while heights and opacities
    // ease out; `easeDuration` is that time in milliseconds.
    Q_PROPERTY(bool easing READ easing NOTIFY easingChanged)
    Q_PROPERTY(int easeDuration READ easeDuration CONSTANT)

  public:
    enum Mode { Live, Working, Done, Failed };
    Q_ENUM(Mode)

    explicit VoiceWaveBars(QObject* parent = nullptr);

    // The clock of the samples and frames (the system's unless a test sets
    // another).
    void setClock(Clock& clock);
    // Starts from this history of smoothed levels, oldest first (for tests
    // and the gallery: a wave shown as if an earlier one left off there).
    void setSamples(std::vector<double> samples);
    const std::vector<double>& samples() const { return samples_; }
    // Redraws and sampling run (for tests).
    bool framesRunning() const { return framesRunning_; }
    bool sampling() const { return sampling_; }

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    int count() const { return count_; }
    void setCount(int count);
    double level() const { return level_; }
    void setLevel(double level);
    double height() const { return height_; }
    void setHeight(double height);
    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);
    bool shown() const { return shown_; }
    void setShown(bool shown);

    QColor barColor() const;
    double barWidth() const { return voicewave::kBarWidth; }
    double spacing() const { return voicewave::kBarSpacing; }
    double width() const;
    QList<qreal> heights() const { return heights_; }
    QList<qreal> opacities() const { return opacities_; }
    bool easing() const { return easing_; }
    int easeDuration() const { return voicewave::kModeChangeMilliseconds; }

    // Made by QML: the mode it starts in is no change of mode, and sampling
    // starts once every property is set.
    void classBegin() override;
    void componentComplete() override;

  signals:
    void modeChanged();
    void levelChanged();
    void shownChanged();
    void easingChanged();
    void drawn();

  private:
    VoiceWaveMode waveMode() const;
    void restartSampling();
    void sample(quint64 generation);
    void restartFrames();
    void frame(quint64 generation);
    void redraw();
    // Takes the desktop's reduce motion.
    void followAppearance();

    Clock* clock_;
    Mode mode_ = Live;
    int count_ = 0;
    double level_ = 0;
    double height_ = 0;
    QColor tint_;
    bool reduceMotion_ = false;
    bool shown_ = true;
    bool started_ = true;

    std::vector<double> samples_;
    double shownLevel_ = 0;
    std::optional<double> doneAt_;
    // The time of the last frame: the timeline's, not the wall clock's, so a
    // paused timeline leaves the vanish where it was.
    double frameTime_ = 0;

    bool sampling_ = false;
    bool framesRunning_ = false;
    quint64 samplingGeneration_ = 0;
    quint64 framesGeneration_ = 0;
    bool easing_ = false;
    QTimer easeTimer_;

    QList<qreal> heights_;
    QList<qreal> opacities_;
};

} // namespace brx
