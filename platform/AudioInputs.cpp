/*
 * Answers through audioMedia(), which may be null: then there is no input, and the watch is a
 * closure that does nothing, so callers can call it regardless.
 */
#include "platform/AudioInputs.h"

#include "platform/AudioMedia.h"

namespace brx {

bool hasAudioInput() {
    AudioMedia* media = audioMedia();
    return media && !media->defaultInput().isEmpty();
}

std::function<void()> watchAudioInputs(QObject* context, std::function<void()> changed) {
    AudioMedia* media = audioMedia();
    if (!media)
        return [] {};
    const QMetaObject::Connection c = media->watchInputs(context, std::move(changed));
    return [c] { QObject::disconnect(c); };
}

} // namespace brx
