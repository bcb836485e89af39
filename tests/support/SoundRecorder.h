#pragma once

// A sound sink that keeps what was readied and played, for tests; names in
// `missing` cannot be readied.

#include "platform/DesktopSounds.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace brx::test {

struct SoundRecorder : SoundSink {
    QStringList* played;
    QStringList* loads;
    QSet<QString> missing;
    explicit SoundRecorder(QStringList* p, QStringList* l = nullptr) : played(p), loads(l) {}
    bool load(const QString& name) override {
        if (loads)
            loads->append(name);
        return !missing.contains(name);
    }
    void play(const QString& name) override { played->append(name); }
};

} // namespace brx::test
