#include "ui/Sounds.h"

namespace brx {

// Still missing: the bundled interface sounds and their playing. Until they
// exist there is no sound to find, so nothing is played.

Sounds& Sounds::shared() {
    static Sounds sounds;
    return sounds;
}

std::optional<QString> Sounds::soundID(const QString&) const { return std::nullopt; }

void Sounds::play(const QString&) {}

} // namespace brx
