#pragma once

// Quick add without a window: the command a typed line stands for, and
// running it quietly.
//
// Still missing: the command palette with its own remember, remind and wait
// items (until it exists, waits start from quick add), the reading of an
// owed line with the people the user knows (a line that is not a wait is read
// as a plain thing the user owes), and reminders.

#include "capture/OwedLines.h"
#include "triage/WaitPhrases.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// What a quick-add line does.
// A wait ("if Dana hasn't replied by Friday") carries the wait it starts.
struct PaletteCommand {
    enum class Kind { remember, remind, waitFor };
    Kind kind = Kind::remember;
    Owed owed;
    std::optional<triage::WaitFor> wait;
};

// How a quiet run ended: whether the command ran, and its confirmation.
struct QuietRun {
    bool ran = false;
    std::optional<QString> confirmation;
};

// The command of a typed line: none for a line without a letter; a wait
// command when the line is a wait phrase on one of the people the system
// knows; else a remember command with what the line owes (trimmed, its first
// letter upper-cased). Reads the model; changes nothing.
std::optional<PaletteCommand> quickAddCommand(const AppModel& model, const QString& line);

// Runs `command` without a window: a wait starts it (startWait) and answers
// with its sentence; remember adds the thing owed quietly
// (addOwed) and answers "Added to your list" (or "Added: you owe <name>",
// a company's whole name or the person's first name), with ", every month"
// when it repeats monthly and ", every week" for any other repeat. Never
// throws.
QCoro::Task<QuietRun> runQuietly(AppModel& model, PaletteCommand command);

} // namespace brx::capture
