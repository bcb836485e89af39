#pragma once

// Quick add without a window: the command a typed line stands for, and
// running it quietly.
//
// Still missing: the command palette's own remember and remind items, the
// reading of a person, due words and repeats out of a line (every line is
// read as a plain thing the user owes), and reminders.

#include <QString>
#include <QCoro/QCoroTask>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// A thing the user owes, as read out of a line.
struct Owed {
    // The person's name, when the line names one.
    std::optional<QString> person;
    QString what;
    // The due words as written.
    std::optional<QString> due;
    std::optional<QString> repeats;
};

// What a quick-add line does.
struct PaletteCommand {
    enum class Kind { remember, remind };
    Kind kind = Kind::remember;
    Owed owed;
};

// How a quiet run ended: whether the command ran, and its confirmation.
struct QuietRun {
    bool ran = false;
    std::optional<QString> confirmation;
};

// The command of a typed line: none for a line without a letter; else a
// remember command with what the line owes (trimmed, its first letter
// upper-cased). Reads the model; changes nothing.
std::optional<PaletteCommand> quickAddCommand(const AppModel& model, const QString& line);

// Runs `command` without a window: remember adds a new open promise card
// ("added:" and a new id), schedules a save, and answers "Added to your
// list" (or "Added: you owe <name>"), with ", every week" or ", every
// month" when it repeats. Never throws.
QCoro::Task<QuietRun> runQuietly(AppModel& model, PaletteCommand command);

} // namespace brx::capture
