#pragma once

// What the sound server (PulseAudio, or PipeWire's PulseAudio service) tells
// about recording: its sources with the properties that say what device each
// one is, and the streams that record from them right now. Each call asks
// the server once and waits at most a second; with no server it answers
// none.

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct SoundSource {
    // The source's name (what Qt gives as the device's id).
    QString name;
    // "device.bus" ("bluetooth", "usb", "pci", ...) and "device.form_factor"
    // ("internal", "headset", ...), empty when the source has none.
    QString bus;
    QString formFactor;
    // A monitor of an output (what plays), not a microphone.
    bool monitor = false;
};

struct RecordingStream {
    // "application.process.id", 0 when missing.
    qint64 pid = 0;
    // "application.id" (a flatpak's id among them), else
    // "application.process.binary".
    QString app;
    bool corked = false;
};

std::optional<std::vector<SoundSource>> soundSources();
// The name of the server's default source.
std::optional<QString> defaultSourceName();
std::optional<std::vector<RecordingStream>> recordingStreams();

} // namespace brx
