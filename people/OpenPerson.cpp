#include "people/OpenPerson.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

namespace brx {

void openPerson(AppModel& model, const Person& person) {
    ListState& list = model.list();
    list.setPaletteOpen(false);
    if (!list.personReturn())
        list.setPersonReturn(PersonReturn{model.core().focusedLoopID(), list.shownLoopID()});
    list.setPersonOpen(person);
}

} // namespace brx
