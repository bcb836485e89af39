/*
 * Moves the app between the list, the people page, a person's page and the overlays by setting
 * flags in ListState and the focus in CoreState. openPerson records what was focused and shown,
 * and closePerson puts it back if that item is still open. Functions that leave a person through
 * closePerson therefore restore the focus and end editing, while closeAllOverlays and openRewind
 * clear the person directly and do neither themselves.
 */
#include "people/OpenPerson.h"

#include "data/Focus.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "model/records/ProductHome.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

void openPerson(AppModel& model, const Person& person) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    // Recorded only when coming from outside, so stepping from one person to another keeps the
    // first place to return to. It has to run before setPersonOpen, after which a person would
    // already count as open.
    if (!list.personOpen())
        list.setPersonReturn(PersonReturn{coreState(model).focusedLoopID(), list.shownLoopID()});
    list.setPersonOpen(person);
}

void closePerson(AppModel& model) {
    ListState& list = listState(model);
    CoreState& core = coreState(model);
    const std::optional<PersonReturn> back = list.personReturn();
    list.setPersonOpen(std::nullopt);
    // Runs before the early returns, so editing ends even when there is no place to go back to.
    core.setEditingLoopID(std::nullopt);
    if (!back || !back->focused)
        return;
    const std::vector<Loop>& loops = core.loops();
    // The item may have been finished or removed while the person's page was open; then the focus
    // is left as it is.
    const bool stillOpen = std::ranges::any_of(
        loops, [&](const Loop& l) { return l.id == *back->focused && l.status == Loop::Status::open; });
    if (!stillOpen)
        return;
    core.setFocusedLoopID(back->focused);
    list.setShownLoopID(back->shown);
}

void closePeople(AppModel& model) {
    // The check matters because closePerson also ends editing, which must not happen when no
    // person is open.
    if (listState(model).personOpen()) closePerson(model);
    listState(model).setPeopleOpen(false);
}

void togglePeople(AppModel& model) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setShortcutsOpen(false);
    // From a person's page this leads back to the people page, whatever its flag was before; only
    // without a person does the call flip the flag.
    if (list.personOpen()) {
        closePerson(model);
        list.setPeopleOpen(true);
        return;
    }
    list.setPeopleOpen(!list.peopleOpen());
}

void openPageItem(AppModel& model, const Loop& loop) {
    CoreState& core = coreState(model);
    const bool setAside = loop.snoozedUntil && *loop.snoozedUntil > core.exactNow;
    if (setAside || loop.reminderPending()) {
        // A sleeping item is brought back before it is focused, so the focus does not go to one
        // still set aside.
        list::unsnoozeLoop(model, loop.id);
        core.setFocusedLoopID(loop.id);
    }
    list::focusLoop(model, loop.id);
    ListState& list = listState(model);
    // Replaces the recorded place with the item just focused, so closing the person's page later
    // stays on it and does not jump back to the older one. It must follow focusLoop, whose result
    // it reads.
    if (list.personOpen())
        list.setPersonReturn(PersonReturn{core.focusedLoopID(), std::nullopt});
    list.setPageItemID(core.focusedLoopID());
}

namespace shell {

void returnToHome(AppModel& model) {
    ListState& list = listState(model);
    if (list.productHome() != ProductHome::today)
        list.setProductHome(ProductHome::today);
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setShortcutsOpen(false);
    // Goes through closePeople so that an open person's page is left by way of closePerson, with
    // its focus restored.
    closePeople(model);
}

void closeAllOverlays(AppModel& model) {
    ListState& list = listState(model);
    list.setHistoryOpen(false);
    list.setPaletteOpen(false);
    list.setPeopleOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setShortcutsOpen(false);
    list.setSimpleSettingsOpen(false);
}

void togglePalette(AppModel& model) {
    ListState& list = listState(model);
    list.setProductHome(ProductHome::today);
    list.setHistoryOpen(false);
    list.setPeopleOpen(false);
    list.setSimpleSettingsOpen(false);
    // Only a person page is left: without one the draft being edited goes on.
    if (list.personOpen())
        closePerson(model);
    // The other panels are closed whether this call shows or hides the palette.
    list.setPaletteOpen(!list.paletteOpen());
}

void openPeople(AppModel& model) {
    ListState& list = listState(model);
    if (list.productHome() != ProductHome::today)
        list.setProductHome(ProductHome::today);
    list.setPaletteOpen(false);
    list.setHistoryOpen(false);
    list.setShortcutsOpen(false);
    if (list.personOpen())
        closePerson(model);
    // Sets the flag outright, unlike togglePeople, so a repeated call leaves the people page open.
    list.setPeopleOpen(true);
}

void openRewind(AppModel& model) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setPeopleOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setShortcutsOpen(false);
    // Also set outright: calling this while the history is showing keeps it open.
    list.setHistoryOpen(true);
}

} // namespace shell

} // namespace brx
