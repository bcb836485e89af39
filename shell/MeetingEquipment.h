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
// The meeting reminder started or stopped as the settings say, and the call
// watch (followCallWatch).
void startMeetingWatches(AppModel& model);
// The call watch that offers notes when a call is heard, kept with the
// settings: it runs while the meeting notes are on (the user-defaults gate
// and the setting), starts when they come on and ends when they go off.
// Called again (the settings re-applied), it keeps the one it set up: the
// model's child named kCallWatchFollower.
void followCallWatch(AppModel& model);
inline constexpr char kCallWatchFollower[] = "callWatchFollower";

} // namespace brx::shell
