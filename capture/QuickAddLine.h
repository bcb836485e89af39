#pragma once

// Reading one quick-add line ("dentist Thursday at 3", "told Tulka I'd send
// the deck", "call the bank tomorrow"): the rows quick add suggests for it,
// the one command it means when no row is chosen, the simple look's choices
// and the stretches of the line recognised as a name or a date. All of it
// reads the model and changes nothing; a line that reads as nothing gives
// nothing.

#include "capture/PaletteItem.h"
#include "foundation/IcuRegex.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The palette's rows of the group `remember` for the line, in the palette's
// order: its last section, the typed-line rows, built alone (no other
// section holds rows of that group), so nothing else of the palette is
// searched per keystroke. None for a line that is blank, or longer than the
// readers read (kReadLineLength), which is added as it stands.
std::vector<PaletteItem> quickAddRows(AppModel& model, QStringView line);

// The command the line means: none without a letter; else the first
// remember or remind row; else the first thing owed the line reads as; else
// the line itself owed to nobody (trimmed, its first letter upper-cased). A
// thing owed without due words takes a week or month end phrase of its text
// as its due, unless nothing with a letter would be left.
std::optional<PaletteItem::Command> quickAddCommand(AppModel& model, QStringView line);

// The simple look's choices: the plain reading as a row ("Add to the list",
// or the reminder's when-phrase), then the line's other readings (waits,
// plans, rules); empty when there is only one reading.
std::vector<PaletteItem> quickAddChoices(AppModel& model, QStringView line);

// The stretches of the line recognised as the person's name and as a date,
// as UTF-16 ranges of the line sorted by start; a date inside the name is
// left out.
std::vector<TextRange> quickAddMarks(AppModel& model, QStringView line);

// The first "next week" or "end of (the|this|next) week|month" of the text,
// in any case, on word boundaries.
std::optional<TextRange> periodPhraseRange(QStringView text);

// Where `needle` first stands in `text` as whole words, in any case (the
// neighbours are no letters): "Tulka" in "ask TULKA." and in "Tulka's", not
// in "Tulkan". None for an empty needle.
std::optional<TextRange> wholeWordRange(QStringView needle, QStringView text);

} // namespace brx::capture
