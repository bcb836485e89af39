#pragma once

// How a prep target is named: inside the app by its prep key, towards coding
// agents by its tag.

#include "model/records/PrepTarget.h"

#include <QString>
#include <optional>

namespace brx {

// "prep:" and the meeting's id, or the person's key ("org:" and the domain
// for a company, else the folded address, else "name:" and the folded
// name). The same person reached from different places has one.
QString prepKey(const PrepTarget& target);
// The agent work id of the key: "brenvix-" and 8 lower-case hex digits, the
// same on every run.
QString prepTag(const PrepTarget& target);
// The meeting's id for a meeting, none for a person.
std::optional<QString> prepMeetingID(const PrepTarget& target);

} // namespace brx
