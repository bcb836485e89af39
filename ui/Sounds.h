#pragma once

// The interface sounds: one player for the whole program. A breath when
// something is sent, a drop of water when an item is finished (one of ten
// steps that climb while finishes follow each other closely), a chord when
// the list goes clear, and two ticks around dictation. Callers check the
// user's soft-sounds setting first; the player itself only follows the
// desktop's setting for event sounds (through its sink).

#include "foundation/Timestamp.h"
#include "platform/DesktopSounds.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace brx {

class Sounds {
  public:
    enum class Cue : std::uint8_t { send, tick, allClear, listenStart, listenStop };

    // Finishes less than this many seconds after the previous one step up.
    static constexpr double kRunGap = 600;
    static constexpr int kTopStep = 9;

    static Sounds& shared();
    // Takes `sink` in place of the one before (the desktop's audio unless
    // set, for tests); sounds are readied again on the new sink and the tick
    // run starts afresh.
    void setSink(std::unique_ptr<SoundSink> sink);

    // The id of the sound `name`, readied on first use; none when it cannot
    // be made (tried again on the next request).
    std::optional<QString> soundID(const QString& name);
    // Plays the sound with that id.
    void play(const QString& id);
    // Plays the cue's sound at `now`; a tick advances the run first.
    void play(Cue cue, Timestamp now);

    // The settings' example, started now and played from the event loop:
    // the send, the first three steps of a run and the all-clear, 0.55, 0.3,
    // 0.3 and 0.6 s apart. It leaves the tick run as it is.
    void playExamples();

    // The step of the last tick played, 0 to 9.
    int run() const { return run_; }

    // While a meeting is recorded every sound of ours stays silent, so that
    // the call's recording (which hears all this computer plays) does not
    // take them for the other side (the tick run still moves on).
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

  private:
    Sounds() = default;
    SoundSink& sink();

    std::unique_ptr<SoundSink> sink_;
    QHash<QString, bool> loaded_;
    int run_ = 0;
    std::optional<Timestamp> lastDone_;
    bool muted_ = false;
};

// The sounds of the program, made here as WAV files: "send" a breath of
// shaped noise, "tok-0" to "tok-9" a drop of water a step higher each time,
// "brenvix" a soft chord. Empty for any other name.
QByteArray soundWave(const QString& name);

// The resource name a cue plays (a tick's step aside: "tok-" and the run).
QString soundName(Sounds::Cue cue, int run);

} // namespace brx
