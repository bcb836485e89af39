// Feeds arbitrary text (UTF-8) to the readers of a quick-add line, on a model
// that knows a few people. Nothing may crash or change the model; a line with
// a letter always means something to add, and what it adds keeps a letter;
// the rows are the palette's remember rows; the marked stretches lie inside
// the part of the line that is read, in order, none overlapping another.
#include "capture/QuickAddLine.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzModel.h"
#include "model/ModelParts.h"
#include "model/records/PromiseLens.h"
#include "triage/OwedLines.h"
#include <optional>
#include <vector>

namespace {

using namespace brx;
using fuzz::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppModel& model = fuzz::fuzzModel();
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool hasLetter = capture::letterCount(line) > 0;

    const std::optional<capture::PaletteItem::Command> command = capture::quickAddCommand(model, line);
    check(command.has_value() == hasLetter);
    if (const auto* remember = command ? std::get_if<capture::palette::Remember>(&*command) : nullptr)
        check(capture::letterCount(remember->owed.what) > 0);

    const std::vector<capture::PaletteItem> rows = capture::quickAddRows(model, line);
    for (const capture::PaletteItem& row : rows)
        check(row.group == capture::PaletteItem::Group::remember);
    check(rows.empty() || capture::outsideLine(line).size() == line.size());
    (void)capture::quickAddChoices(model, line);

    const qsizetype read = capture::outsideLine(line).size();
    qsizetype end = 0;
    for (const TextRange& mark : capture::quickAddMarks(model, line)) {
        check(mark.start >= end && mark.start < mark.end && mark.end <= read);
        end = mark.end;
    }
    check(coreState(model).loops() == fuzz::peopleCards());
    return 0;
}
