#pragma once

// The desktop's audio through Qt Multimedia: interface sounds and the
// microphone's samples. It lives in a library of its own (platform/media),
// loaded the first time the program readies a sound or opens the
// microphone: Qt Multimedia and the sound server's libraries under it are
// not loaded while the program starts.

#include "platform/Microphone.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QSoundEffect;

namespace brx {

// Reads one audio input on the thread it lives on.
class AudioReader : public QObject {
  public:
    // Each whole chunk of samples, as it is read.
    using Post = std::function<void(Microphone::Chunk)>;
    // Starts reading; why it cannot, when it cannot.
    virtual std::optional<Microphone::Problem> open() = 0;
    // Stops reading. Again: nothing.
    virtual void close() = 0;
};

class AudioMedia {
  public:
    virtual ~AudioMedia() = default;

    // A sound effect playing the WAV file at `path`; null when it cannot
    // be made. Given back to destroyEffect().
    virtual QSoundEffect* makeEffect(const QString& path) = 0;
    virtual void play(QSoundEffect* effect) = 0;
    virtual void destroyEffect(QSoundEffect* effect) = 0;

    // The ids of the audio inputs, in the system's order, and of the one it
    // offers first.
    virtual QList<QByteArray> inputs() = 0;
    virtual QByteArray defaultInput() = 0;
    // A reader of the input `id` in speech's format (Microphone's rate, mono,
    // float samples), not yet open; its owner deletes it.
    virtual AudioReader* makeReader(const QByteArray& id, AudioReader::Post post) = 0;
    // Calls `changed` on `context`'s thread whenever the inputs change (a
    // device plugged in or out, another default chosen).
    virtual QMetaObject::Connection watchInputs(QObject* context, std::function<void()> changed) = 0;
};

// The desktop's audio, loaded on the first call; null when its library does
// not load. It stays for the rest of the run.
AudioMedia* audioMedia();

} // namespace brx
