#pragma once

// Short interface sounds played through the desktop's audio (Qt Multimedia,
// PulseAudio on this desktop, loaded with the first sound readied:
// AudioMedia.h). Each sound is a WAV file written once into a
// folder of the run from bytes its maker gives; all of them stay silent
// while the desktop's setting for event sounds
// (org.gnome.desktop.sound event-sounds) is off.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QSoundEffect;

namespace brx {

class GSettingsWatch;

// Where sounds are made and heard: the desktop's audio, or a recorder in
// tests.
class SoundSink {
  public:
    virtual ~SoundSink() = default;
    // Readies the sound `name`; false when it cannot be made.
    virtual bool load(const QString& name) = 0;
    // Plays a sound readied before, without waiting for its end.
    virtual void play(const QString& name) = 0;
};

class DesktopSounds : public SoundSink {
  public:
    // `wave` gives the WAV bytes of a sound by name (empty: no such sound).
    // `eventSounds` tells whether the desktop lets event sounds play, asked
    // at each play (the desktop's setting unless given).
    explicit DesktopSounds(std::function<QByteArray(const QString&)> wave,
                           std::function<bool()> eventSounds = nullptr);
    ~DesktopSounds() override;

    bool load(const QString& name) override;
    void play(const QString& name) override;

    // Whether the desktop lets event sounds play (on where it does not say).
    bool eventSoundsOn() const;
    // The effect readied for `name`, for tests; null when not readied.
    QSoundEffect* effect(const QString& name) const { return effects_.value(name); }

  private:
    std::function<QByteArray(const QString&)> wave_;
    QTemporaryDir folder_;
    QHash<QString, QSoundEffect*> effects_;
    std::unique_ptr<GSettingsWatch> sound_;
    std::function<bool()> eventSounds_;
};

// A mono 16-bit PCM WAV file of `samples` (each -1 to 1, clipped) at
// `rate` samples a second.
QByteArray waveFile(const std::vector<float>& samples, int rate);

} // namespace brx
