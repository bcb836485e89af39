#pragma once

// Shells of the day: every item closed today leaves a shell on the beach of
// the all-clear scenes. The day's shells, what a shell says when clicked,
// the line that tells when the list went clear, the moment it went clear,
// and the sound that closing an item makes.

#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// A shell for an item closed today.
struct Shell {
    enum class Kind { scallop, pearl, snail, glass };

    QString id;
    Kind kind = Kind::glass;
    QString line;
    QString detail;
    Timestamp closedAt;

    friend bool operator==(const Shell&, const Shell&) = default;

    // The shell of a loop: none unless the loop makes a closed item (demo
    // loops only with `includeDemo`).
    static std::optional<Shell> of(const AppModel& model, const Loop& loop, bool includeDemo);

    // What the shell says when clicked: its detail, " · " and the time it
    // was closed; "Closed at " and the time when the detail is blank.
    QString saying() const;
};

// The kind of shell a loop of that kind leaves.
Shell::Kind shellKind(LoopKind kind);

} // namespace brx

namespace brx::ui {

inline constexpr std::size_t kMaxShells = 12;

// Today's shells, earliest closed first (loops closed at the same moment in
// list order), at most the twelve most recent.
std::vector<Shell> todaysShells(const AppModel& model);

// "Clear at 3:10 PM · sunset at 8:41 PM" (or the moon or a meteor shower
// after dark, or no tail where the sun neither rises nor sets today); none
// unless there are shells today and the list went clear earlier today.
std::optional<QString> clearLine(const AppModel& model);

// The sky after dark: "the Perseids near their peak", "a full moon" or
// "the moon 42% lit".
QString moonLine(Timestamp at, double latitude, const QTimeZone& calendar = QTimeZone::systemTimeZone());

// The list has just become clear: notes the moment in the model and in the
// user defaults ("clearedAt").
void markCleared(AppModel& model);

enum class ClosingSound { none, tick, allClear };

// The sound a close makes: the all-clear once a day when this close cleared
// the list and there are shells; else a tick for a close that leaves a shell
// and was not a send (a send has its own sound); else none.
ClosingSound closingSound(const AppModel& model, const QString& id, bool wasSending, bool justCleared);

// Plays that sound when the user has soft sounds on. The all-clear is spent
// for the day (in the model and under "brenvixSoundDay") even when muted.
void playClosingSound(AppModel& model, const QString& id, bool wasSending, bool justCleared);

} // namespace brx::ui
