#pragma once

// The two sides of a real recording: the call's sound through the sound
// server's tap, and the default microphone.

#include "meetings/MeetingRecorder.h"

namespace brx::meetings {

std::expected<std::unique_ptr<AudioSide>, QString> openCallSide(SideSamples samples);
// The microphone's chunks reach `samples` on the thread that opened it.
std::unique_ptr<AudioSide> openMicrophoneSide(SideSamples samples);

} // namespace brx::meetings
