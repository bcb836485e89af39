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
// The shared recorder equipped for `model`; then, with the meeting notes on,
// its callbacks told to the model and the recordings a crash left behind
// written up (with the model installed), or with the notes off removed.
void equipMeetingRecorder(AppModel& model);
// The meeting reminder started or stopped as the settings say, and, once the
// meeting notes are on, the call watch that offers notes when a call is heard
// (started once; it steps only while the notes are on).
void startMeetingWatches(AppModel& model);

} // namespace brx::shell
