#pragma once

// Spoken test audio: espeak-ng says a sentence, sox makes it 32-bit float,
// one channel, 16 kHz. A grammar of the test's own keeps recognition exact.

#include "speech/SpeechModel.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <vector>

namespace brx::test {

// Why spoken audio cannot be made here, or none when it can.
inline std::optional<QString> speechAudioMissing() {
    for (const char* tool : {"espeak-ng", "sox"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(QLatin1String(tool));
    if (!speech::packageModelIsPresent())
        return QStringLiteral("the pocketsphinx-en-us model is not installed (scripts/install-deps installs it)");
    return std::nullopt;
}

// `text` spoken, after `leadMs` of silence; empty when a tool failed.
inline std::vector<float> spoken(const QString& text, int leadMs = 300) {
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("said.wav"));
    const QString raw = dir.filePath(QStringLiteral("said.f32"));
    if (QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}) != 0)
        return {};
    if (QProcess::execute(QStringLiteral("sox"), {wav, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                                  QStringLiteral("1"), QStringLiteral("-t"), QStringLiteral("f32"), raw}) != 0)
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(std::size_t(leadMs) * 16, 0.0f);
    const std::size_t lead = samples.size();
    samples.resize(lead + std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data() + lead, bytes.constData(), (samples.size() - lead) * sizeof(float));
    return samples;
}

// The package's model with a grammar of commands in place of its language
// model, written into `dir`.
inline speech::SpeechModelFiles commandGrammarModel(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("commands.gram"));
    QFile grammar(path);
    if (grammar.open(QIODevice::WriteOnly))
        grammar.write("#JSGF V1.0;\n"
                      "grammar commands;\n"
                      "public <commands> = <command>+;\n"
                      "<command> = (open | close | lock) the (door | window) [please];\n");
    speech::SpeechModelFiles files = speech::packageModel();
    files.grammar = path;
    return files;
}

} // namespace brx::test
