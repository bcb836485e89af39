#pragma once

// The two sides of a real recording: the call's sound through the sound
// server's tap, and the default microphone.

#include "meetings/MeetingRecorder.h"

namespace brx::meetings {

// Waits for the sound server: not on the main thread.
std::expected<std::unique_ptr<AudioSide>, QString> openCallSide(SideSamples samples);
// Returns at once; the microphone's chunks reach `samples` on the thread
// that opened it.
std::unique_ptr<AudioSide> openMicrophoneSide(SideSamples samples, std::function<void(bool)> opened);

} // namespace brx::meetings
