/*
 * Looks the card up by its id and carries out the touch's kind on it. Opening the original goes by
 * the id, everything with needs a person on the card, and button and later return without a
 * change.
 */
#include "list/PanelTouch.h"

#include "model/AppModel.h"
#include "model/ListState.h"
#include "people/LoopPerson.h"
#include "sending/OpenInSource.h"

namespace brx {

void list::handlePanelTouch(AppModel& model, const PanelTouch& touch, const QString& loopId) {
    const Loop* loop = model.findLoop(loopId);
    if (!loop)
        return;
    switch (touch.kind) {
    case PanelTouch::Kind::openOriginal:
        sending::openInSource(model, loopId);
        return;
    case PanelTouch::Kind::everythingWith:
        if (const std::optional<Person> person = personOfLoop(*loop))
            model.list().setPersonOpen(*person);
        return;
    case PanelTouch::Kind::button:
    case PanelTouch::Kind::later:
        return;
    }
}

} // namespace brx
