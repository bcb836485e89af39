#pragma once

// Opening a person's page from a card.

#include "model/records/Person.h"

namespace brx {

class AppModel;

// Opens the page of `person`: the palette closes, the card that had the
// focus (and the item shown) is kept as the way back unless a
// way back is kept already, and the person shows.
// Still missing: the people area's own opening, with its history of pages.
void openPerson(AppModel& model, const Person& person);

} // namespace brx
