#pragma once

// A promise note held back from its person (they declined the meeting or
// never answered): the user may address it to them after all.

#include <QString>

namespace brx {

class AppModel;

// Addresses card `id` to its promise's held-off person: its
// `counterpartEmail` becomes that address when it has none yet. Nothing is
// sent. Nothing happens for a card without a held-off address or one that
// already has an address.
void addressToHeldOff(AppModel& model, const QString& id);

} // namespace brx
