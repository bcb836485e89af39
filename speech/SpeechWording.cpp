/*
 * Passes texts to the shared wording table and holds the note about installing a missing speech
 * model.
 */
#include "speech/SpeechWording.h"

#include "foundation/LinuxWording.h"

#include <utility>

namespace brx::speech {

QString inLinuxWords(QString text) { return brx::inLinuxWords(std::move(text)); }

QString speechModelMissingNote() {
    return QStringLiteral("Install the pocketsphinx-en-us package to use speech on this computer.");
}

} // namespace brx::speech
