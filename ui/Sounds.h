#pragma once

// The interface sounds: one player for the whole program.

#include <QString>
#include <optional>

namespace brx {

class Sounds {
public:
    static Sounds& shared();
    // The id of the sound `name` among the application's sounds; none when
    // there is no such sound.
    std::optional<QString> soundID(const QString& name) const;
    // Plays the sound with that id.
    void play(const QString& id);
};

} // namespace brx
