#pragma once

// The system's audio inputs as the sound server lists them: whether there is
// one at all, and a watch on changes (a device plugged in or out, another
// default chosen).

#include <QObject>
#include <functional>

namespace brx {

// There is a default input to record from.
bool hasAudioInput();
// Calls `changed` on `context`'s thread whenever the inputs change, until
// `context` goes or the returned closure is called.
std::function<void()> watchAudioInputs(QObject* context, std::function<void()> changed);

} // namespace brx
