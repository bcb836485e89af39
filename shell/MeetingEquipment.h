#pragma once

// What the meeting recorder records with in the program: the sound server's
// call tap and the default microphone, the speech engine (holding it warm
// for meetings), the dictation busy flag, the user's learned words, and our
// own sounds muted while recording.

#include "meetings/MeetingRecorder.h"

namespace brx {
class AppModel;
namespace speech {
class Parakeet;
} // namespace speech
} // namespace brx

namespace brx::shell {

// The equipment over `engine`, the meetings folder of the app and the system
// clock; the words read through `words` (on the main thread).
meetings::RecorderEquipment recorderEquipment(speech::Parakeet& engine,
                                              std::function<std::vector<DictationWord>()> words);
// The shared recorder equipped for `model`; then the recordings a crash
// left behind are written up (with the meeting notes on and the model
// installed) or, with the meeting notes off, removed.
void equipMeetingRecorder(AppModel& model);

} // namespace brx::shell
