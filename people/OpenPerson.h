#pragma once

// Opening and leaving a person's page and the People page. The pages form
// four states (the list, People, a person, a person over People); the way
// back to the card the user was on is kept while a person page is open.

#include "model/Loop.h"
#include "model/records/Person.h"

namespace brx {

class AppModel;

// Opens the page of `person`: the palette and History close; the card that
// had the focus (and the one shown) become the way back unless a person page
// is open already, whose way back is kept. People stays as it is.
void openPerson(AppModel& model, const Person& person);
// Leaves the person page: the draft being edited stops being edited and,
// when the remembered card is still open, it gets the focus back with the
// card that was shown then. People stays as it is.
void closePerson(AppModel& model);
// Leaves the person page, if any, then closes People.
void closePeople(AppModel& model);
// Closes the palette, History and the shortcuts; from a person page it lands
// on People, otherwise People shows or hides.
void togglePeople(AppModel& model);
// Opens a card picked on People or on a person page: a card set aside or a
// reminder still to come is brought back first; on a person page the way
// back becomes this card.
void openPageItem(AppModel& model, const Loop& loop);

namespace shell {

// The page operations of the menu commands and the windows' keys.
// Today's home with the palette, History, the shortcuts, People and the
// person page closed (the person page as its back button closes it).
void returnToHome(AppModel& model);
void openPeople(AppModel& model);
void openRewind(AppModel& model);
// Today's home with the palette flipped, and History, People, the compact
// settings and the person page closed.
void togglePalette(AppModel& model);
// Closes History, the command palette, People and the person page, the
// shortcuts sheet and the simple settings panel.
void closeAllOverlays(AppModel& model);

} // namespace shell

} // namespace brx
