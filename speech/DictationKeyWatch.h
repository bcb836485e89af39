#pragma once

// The dictation key watch (speech/AppModelDictationKeyWatch.cpp).

namespace brx {
class AppModel;
} // namespace brx

namespace brx::speech {

// Starts or stops the dictation key watch as the settings say.
void startDictationKeyWatch(AppModel& model);

} // namespace brx::speech
