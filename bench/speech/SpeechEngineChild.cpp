/*
 * Reads the sentence names from the control file, warms one engine and puts each recording through
 * it twice: as a stream fed in small chunks, then whole. The whole pass runs even when the stream
 * gave words, and its text stands in for the dictation when the stream gave none. The exit code
 * tells what stopped the run: 2 when the engine could not be warmed, 3 when names or samples were
 * missing, 4 when a whole transcription failed.
 */
#include "bench/speech/SpeechEngineChild.h"

#include "speech/Parakeet.h"
#include "speech/SpeechModel.h"
#include "speech/SpeechStream.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <vector>

namespace brx::speech {
namespace {

std::vector<float> readSpeechEngineChildSentence(const QString& path) {
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = raw.readAll();
    // Two bytes make one sample, so an odd last byte is dropped. An unreadable or empty file gives
    // no samples, which the caller answers with 3.
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(short));
    const auto* pcm = reinterpret_cast<const short*>(bytes.constData());
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = float(pcm[k]) / 32767.0f;
    return samples;
}

QStringList speechEngineChildNames(const QString& dir) {
    QFile control(dir + QStringLiteral("/sentences.ctl"));
    if (!control.open(QIODevice::ReadOnly)) return {};
    QStringList names;
    while (!control.atEnd())
        if (const QString name = QString::fromUtf8(control.readLine()).trimmed(); !name.isEmpty())
            names << name;
    return names;
}

} // namespace

int runSpeechEngineChild(const QString& dir) {
    const QStringList names = speechEngineChildNames(dir);
    if (names.isEmpty()) return 3;
    Parakeet engine(Clock::system(), [] { return std::optional(packageModel()); });
    if (!engine.warm(true, Parakeet::Holder::dictation)) return 2;
    QTextStream out(stdout);
    for (const QString& name : names) {
        const std::vector<float> samples = readSpeechEngineChildSentence(dir + u'/' + name + QStringLiteral(".raw"));
        if (samples.empty()) return 3;
        SpeechStream stream;
        engine.begin(stream);
        // 320 samples are 20 ms at 16 kHz. The last chunk takes what is left: 700 samples go in as
        // 320, 320 and 60.
        for (std::size_t at = 0; at < samples.size(); at += 320)
            stream.feed(std::vector<float>(samples.begin() + long(at),
                                           samples.begin() + long(std::min(samples.size(), at + 320))));
        const SpeechStreamResult streamed = QCoro::waitFor(stream.finish(samples));
        std::expected<QString, Parakeet::Problem> whole = engine.transcribe(samples);
        if (!whole) return 4;
        if (!streamed) out << "fallback " << name << '\n';
        out << "dictation " << name << ' ' << (streamed ? *streamed : *whole) << '\n';
        out << "whole " << name << ' ' << *whole << '\n';
    }
    return 0;
}

} // namespace brx::speech
