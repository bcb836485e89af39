#pragma once

// The palette's rows of what the user said: recent dictations, newest first,
// each copied again when chosen.

#include "capture/PaletteItem.h"
#include "speech/DictationHistory.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The stored dictations (oldest first) whose text, lower-cased, holds every
// word (all of them without words), newest first; no limit.
std::vector<speech::DictationHistoryEntry> saidEntries(const std::vector<speech::DictationHistoryEntry>& stored,
                                                       const QStringList& words);

// The row of a dictation: its text over the name of the application it went
// to and its day and time ("Text Editor · Today 9:41 AM"), copied again when
// chosen.
PaletteItem dictationRow(const speech::DictationHistoryEntry& entry, const AppModel& model);

// Where the palette reads the dictation history; unset (no said rows) until
// the app hands it the dictation controller's.
std::function<const speech::DictationHistory*()>& paletteDictationHistory();

} // namespace brx::capture
