// Reaching the desktop's audio: its library is loaded the first time the
// program asks for it, from beside the core library.

#include "platform/AudioMedia.h"

#include "platform/lazy/LazyLibrary.h"

#include <dlfcn.h>

namespace brx {

AudioMedia* audioMedia() {
    static AudioMedia* const media = []() -> AudioMedia* {
        void* handle = lazy::besideCore("libbrenvix_media.so");
        const auto make =
            handle ? reinterpret_cast<AudioMedia* (*)()>(dlsym(handle, "brenvix_audio_media")) : nullptr;
        return make ? make() : nullptr;
    }();
    return media;
}

} // namespace brx
