#pragma once

// The user's role at work and the people who come first.

#include "state/WorkRole.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The person key of what the user typed, trimmed and lowercased: the text
// itself for an address (one "@" between two parts, a dot somewhere);
// "org:" and the text for a domain (a dot, no space; a leading "@" dropped);
// none for a bare "@handle"; else "name:" and the text, each run of white
// space one space. None for empty text.
std::optional<QString> typedPersonKey(const QString& typed);
// Puts the typed person last among the priority people and takes them off
// the people the user hears less from, saving once. A name that points to
// exactly one known person with an address stores that address. False, and
// nothing changes, when the text names nobody or the key is listed already.
bool addPriorityPerson(AppModel& model, const QString& typed);
// Takes every entry equal to `key` off the priority people and saves.
void removePriorityPerson(AppModel& model, const QString& key);

} // namespace brx::windows
