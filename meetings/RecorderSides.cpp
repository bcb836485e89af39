/*
 * Wraps the call's sound tap and the microphone as AudioSide objects, so the owner can stop either
 * in the same way. They report failure differently: the call side returns its error in place of a
 * side, while the microphone side is handed back first and tells `opened` how it went.
 */
#include "meetings/RecorderSides.h"

#include "platform/CallAudio.h"
#include "platform/Microphone.h"

namespace brx::meetings {

namespace {

class CallSide final : public AudioSide {
public:
    explicit CallSide(std::unique_ptr<CallAudioTap> tap) : tap_(std::move(tap)) {}
    void stop() override { tap_->stop(); }

private:
    std::unique_ptr<CallAudioTap> tap_;
};

class MicrophoneSide final : public AudioSide {
public:
    void stop() override { mic_.stop(); }
    // Public so that openMicrophoneSide can start it once the side exists.
    Microphone mic_;
};

} // namespace

std::expected<std::unique_ptr<AudioSide>, QString> openCallSide(SideSamples samples) {
    // Samples are handed over at the start itself, so they may flow before the CallSide is made.
    std::expected<std::unique_ptr<CallAudioTap>, QString> tap = CallAudioTap::start(std::move(samples));
    if (!tap)
        return std::unexpected(tap.error());
    return std::make_unique<CallSide>(std::move(*tap));
}

std::unique_ptr<AudioSide> openMicrophoneSide(SideSamples samples, std::function<void(bool)> opened) {
    auto side = std::make_unique<MicrophoneSide>();
    // The system's default input, whatever its kind.
    side->mic_.openSoon(
        false, [samples = std::move(samples)](Microphone::Chunk chunk) { samples(chunk.samples); },
        [opened = std::move(opened)](std::optional<Microphone::Problem> problem) { opened(!problem); });
    return side;
}

} // namespace brx::meetings
