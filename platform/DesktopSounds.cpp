/*
 * Builds WAV bytes from samples and plays named sounds as effects. load() writes a sound's bytes
 * to a temporary folder and keeps the effect made from that file; play() looks it up and asks the
 * event-sound setting each time.
 */
#include "platform/DesktopSounds.h"

#include "platform/AudioMedia.h"
#include "platform/GSettingsWatch.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace brx {

QByteArray waveFile(const std::vector<float>& samples, int rate) {
    QByteArray out;
    const auto put32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto put16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    const auto data = quint32(samples.size() * 2);
    out.append("RIFF", 4);
    // Counts all that follows this field: 100 samples give 200 data bytes and 236 here, in a file
    // of 244.
    put32(36 + data);
    out.append("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(quint32(rate));
    // Bytes per second, two for each sample: 88200 at a rate of 44100.
    put32(quint32(rate) * 2);
    put16(2);
    put16(16);
    out.append("data", 4);
    put32(data);
    // Clipped before scaling, so 2.0 becomes 32767 instead of overflowing 16 bits.
    for (const float s : samples)
        put16(quint16(qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return out;
}

DesktopSounds::DesktopSounds(std::function<QByteArray(const QString&)> wave, std::function<bool()> eventSounds)
    : wave_(std::move(wave)), eventSounds_(std::move(eventSounds)) {
    // Made only without a callback; eventSoundsOn() relies on one of the two being there.
    if (!eventSounds_)
        sound_ = std::make_unique<GSettingsWatch>("org.gnome.desktop.sound", [] {});
}

DesktopSounds::~DesktopSounds() {
    for (QSoundEffect* effect : std::as_const(effects_))
        audioMedia()->destroyEffect(effect);
}

bool DesktopSounds::eventSoundsOn() const {
    return eventSounds_ ? eventSounds_() : sound_->boolean("event-sounds").value_or(true);
}

bool DesktopSounds::load(const QString& name) {
    if (effects_.contains(name))
        return true;
    if (!folder_.isValid())
        return false;
    const QByteArray bytes = wave_(name);
    if (bytes.isEmpty())
        return false;
    const QString path = folder_.filePath(name + QStringLiteral(".wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes the bytes to disk before the effect reads the file.
    file.close();
    AudioMedia* media = audioMedia();
    QSoundEffect* effect = media ? media->makeEffect(path) : nullptr;
    if (!effect)
        return false;
    effects_.insert(name, effect);
    return true;
}

void DesktopSounds::play(const QString& name) {
    // Null for a name never loaded, which then plays nothing.
    QSoundEffect* effect = effects_.value(name);
    if (effect && eventSoundsOn())
        audioMedia()->play(effect);
}

} // namespace brx
