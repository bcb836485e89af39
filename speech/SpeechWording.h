#pragma once

// The words that speech's texts use on this system: the places and sizes the
// texts were first written with name another system's ("this Mac",
// "System Settings", a 700 MB download), and here become the Linux words of
// the one table (foundation/LinuxWording.h). The note shown when no speech
// model is in place says how to get one here.

#include <QString>

namespace brx::speech {

// `text` with every phrase of the table in its Linux words.
QString inLinuxWords(QString text);

// "Install the pocketsphinx-en-us package to use speech on this computer."
QString speechModelMissingNote();

} // namespace brx::speech
