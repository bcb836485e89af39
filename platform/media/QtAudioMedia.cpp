// The desktop's audio over Qt Multimedia, in the library the program loads
// when it first readies a sound or opens the microphone.

#include "platform/AudioMedia.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <chrono>
#include <cstring>

namespace brx {

namespace {

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QAudioFormat speechFormat() {
    QAudioFormat format;
    format.setSampleRate(Microphone::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

// Lives on the capture thread: the audio source and the bytes not yet a
// whole chunk.
class Reader final : public AudioReader {
  public:
    Reader(QAudioDevice device, Post post) : device_(std::move(device)), post_(std::move(post)) {}

    std::optional<Microphone::Problem> open() override {
        const QAudioFormat format = speechFormat();
        if (device_.isNull() || !device_.isFormatSupported(format))
            return Microphone::Problem{Microphone::Problem::Kind::noInput, 0};
        source_ = new QAudioSource(device_, format, this);
        input_ = source_->start();
        if (!input_ || source_->error() != QAudio::NoError) {
            const int status = int(source_->error());
            close();
            return status ? Microphone::Problem{Microphone::Problem::Kind::failed, status}
                          : Microphone::Problem{Microphone::Problem::Kind::noInput, 0};
        }
        connect(input_, &QIODevice::readyRead, this, &Reader::read);
        return std::nullopt;
    }

    void close() override {
        if (source_) {
            source_->stop();
            delete source_;
        }
        source_ = nullptr;
        input_ = nullptr;
    }

  private:
    // Qt hands over anything from nothing to a few thousand bytes at a time:
    // only whole chunks of 320 samples go on.
    void read() {
        if (!input_) return;
        pending_ += input_->readAll();
        const qint64 at = steadyNs();
        constexpr qsizetype chunkBytes = Microphone::kChunkSamples * qsizetype(sizeof(float));
        qsizetype used = 0;
        while (pending_.size() - used >= chunkBytes) {
            Microphone::Chunk chunk;
            chunk.samples.resize(Microphone::kChunkSamples);
            std::memcpy(chunk.samples.data(), pending_.constData() + used, std::size_t(chunkBytes));
            chunk.capturedAtNs = at;
            used += chunkBytes;
            post_(std::move(chunk));
        }
        pending_.remove(0, used);
    }

    QAudioDevice device_;
    Post post_;
    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QByteArray pending_;
};

class QtAudioMedia final : public AudioMedia {
  public:
    QSoundEffect* makeEffect(const QString& path) override {
        auto* effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
        return effect;
    }
    void play(QSoundEffect* effect) override { effect->play(); }
    void destroyEffect(QSoundEffect* effect) override { delete effect; }

    QList<QByteArray> inputs() override {
        QList<QByteArray> ids;
        for (const QAudioDevice& input : QMediaDevices::audioInputs())
            ids.append(input.id());
        return ids;
    }
    QByteArray defaultInput() override { return QMediaDevices::defaultAudioInput().id(); }
    AudioReader* makeReader(const QByteArray& id, AudioReader::Post post) override {
        for (const QAudioDevice& input : QMediaDevices::audioInputs())
            if (input.id() == id) return new Reader(input, std::move(post));
        return new Reader(QAudioDevice(), std::move(post));
    }
    QMetaObject::Connection watchInputs(QObject* context, std::function<void()> changed) override {
        static QMediaDevices* const devices = new QMediaDevices();
        return QObject::connect(devices, &QMediaDevices::audioInputsChanged, context, std::move(changed));
    }
};

} // namespace

} // namespace brx

extern "C" __attribute__((visibility("default"))) brx::AudioMedia* brenvix_audio_media() {
    static brx::QtAudioMedia media;
    return &media;
}
