/*
 * Derives the menu offers for a card from the buttons the item panel shows for it, and turns a
 * notice into words to be spoken. Neither function keeps state: both read the model at the moment
 * of the call, so their results go stale when it changes.
 */
#include "itempanel/ItemMenu.h"

#include "itempanel/ItemPanelButtons.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Person.h"
#include "sending/LaterChoices.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

// Decides between the menu's two action groups. A case not named here lands in letGo when it comes
// from a closing button, so a new finishing case has to be added.
bool finishes(const SimpleAction& action) {
    using C = SimpleAction::Case;
    const C c = action.which();
    return c == C::done || c == C::stopWaiting || c == C::gotIt || c == C::nextStep;
}

} // namespace

ItemMenu itemMenuFor(const Loop& loop, const AppModel& model) {
    ItemMenu menu;
    menu.source = list::openInPlace(loop);
    if (const std::optional<Person> p = loop.person())
        menu.person = firstName(p->name, p->email.value_or(QString()));
    // A loop that is not open still gets its source and person, but no actions and no later
    // choices.
    if (loop.status != Loop::Status::open)
        return menu;
    const PanelButtons buttons = list::shownPanelButtons(model, loop);
    std::vector<SimpleAction> candidates;
    // A primary action that does not finish the item is left out of the menu altogether rather
    // than put under letGo.
    if (buttons.primary && finishes(*buttons.primary))
        candidates.push_back(*buttons.primary);
    bool later = false;
    for (const PanelButton& b : buttons.closing) {
        if (b.which() == PanelButton::Case::act && b.action())
            candidates.push_back(*b.action());
        later = later || b.which() == PanelButton::Case::later;
    }
    // The primary went in first, so it heads finish; the closing actions follow in button order.
    for (SimpleAction& action : candidates)
        (finishes(action) ? menu.finish : menu.letGo).push_back(std::move(action));
    // The choices are worked out just when the panel itself offers Later.
    if (later) {
        for (sending::LaterChoiceEntry& entry : sending::laterChoices(model, loop))
            menu.later.push_back({std::move(entry.title), std::move(entry.choice)});
    }
    return menu;
}

QString toastSpokenText(const Toast& toast, AppModel& model) {
    QString text = toast.text;
    text.replace(QStringLiteral(" \u00B7 "), QStringLiteral(", "));
    const std::optional<QString>& focused = coreState(model).focusedLoopID();
    // Nothing is added when the focus is still on the card the notice can undo, since there is no
    // next card to name.
    if (!toast.undo || !focused || *focused == toast.undo->id)
        return text;
    // The focused card is looked up by id. If the list no longer holds it, the loop runs out and
    // the plain text is returned. With Bo and "Call back" in focus, "Done" becomes "Done. Next:
    // Bo, Call back".
    for (const Loop& l : listLoops(model)) {
        if (l.id != *focused)
            continue;
        return text + QStringLiteral(". Next: ") +
               Person::displayName(l, namesByAddress(model)).value_or(l.counterpart) + QStringLiteral(", ") +
               l.displayTitle();
    }
    return text;
}

} // namespace brx
