#pragma once

// What the item panel tells about why an item is on the list and what is
// known about its thread: the line of reasons under the panel's title, and
// the thread's brief and the meeting notes held for the item.

#include "ui/CardReasons.h"
#include "model/records/ThreadBrief.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The reasons under the panel's title `title`, joined with " · ": the
// item's reason chips without one that says the title or the look-first
// note again (any case); none when no reason is left.
// Still missing: the reasons of running work, of the person and of the
// relationship, as the reason chips lack them.
std::optional<QString> reasonLine(const AppModel& model, const Loop& loop, const QString& title,
                                  const std::optional<QString>& lookFirst);
// The same from the item's reason chips, for a view that keeps them while
// only the look-first note changes.
std::optional<QString> reasonLine(std::vector<ReasonChip> chips, const QString& title,
                                  const std::optional<QString>& lookFirst);
// The item's chips that reasonLine reads.
std::vector<ReasonChip> reasonLineChips(const AppModel& model, const Loop& loop);

// What is known about an item's thread: its brief (while it belongs to the
// item's message) and the meeting notes found about its person.
struct KnownFacts {
    std::optional<ThreadBrief> brief;
    std::optional<QString> notes;
    friend bool operator==(const KnownFacts&, const KnownFacts&) = default;
};
// Still missing: the notes' citation links taken out and their hyphen
// lists made bullets; the notes come as the service gave them.
KnownFacts knownFacts(const AppModel& model, const Loop& loop);

} // namespace list
} // namespace brx
