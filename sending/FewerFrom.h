#pragma once

// Hearing less from the person behind an item: the item's "Fewer from"
// action, and taking a toast's offer of it after a dismissal. The people the
// settings list and take off again are model/PersonStanding.h's
// fewerFromList and removeFewerFrom.

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// The "Fewer from" action on the item `id`: dismisses it (as fewer from)
// and takes acceptFewerFrom for its person. Nothing at all for an unknown
// item or one without a person.
void fewerFrom(AppModel& model, const QString& id);

// Puts the person with key `person` (compared exactly) on the fewer-from
// list, notes the lesson under `name`, takes them off the priority people
// (every entry that refers to them) and the brought-in senders, and saves
// the settings. The toast shown, when there is one, then says so ("Not for
// me. Fewer from Arlo from now on.", in the words of the card it dismissed)
// without its offer, and its undo also takes the list changes back (the
// priority entries stay off). Nothing when the key is listed already.
void acceptFewerFrom(AppModel& model, const QString& person, const QString& name);

} // namespace brx::sending
