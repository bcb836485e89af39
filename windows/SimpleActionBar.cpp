/*
 * Works out what a loop's action bar offers and what Ctrl+Return does there. The functions only
 * read the model and carry nothing out: they return an answer, and acting on it is left to the
 * caller. ctrlReturnPress joins two such answers, whether the action may run directly and whether
 * the bar is active.
 */
#include "windows/SimpleActionBar.h"

#include "foundation/APIError.h"
#include "list/CardAction.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/Toast.h"
#include "model/records/ListKey.h"
#include "model/records/Person.h"
#include "sending/OpenInSource.h"
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

using Case = SimpleAction::Case;

// The actions Ctrl+Return never runs from the bar.
bool neverByKey(const SimpleAction& action) {
    switch (action.which()) {
    case Case::sendAgentDraft:
    case Case::accept:
    case Case::maybe:
    case Case::decline:
    case Case::sendRecap:
    case Case::closeLoop:
        return true;
    default:
        return false;
    }
}

// Asks the same cardAction that decides the list's keys, so the menu and the keys agree.
bool keyApplies(const AppModel& model, ListKey::Kind kind, const Loop& loop) {
    return list::cardAction(model, ListKey::of(kind), loop).has_value();
}

} // namespace

bool ctrlReturnDirect(const AppModel& model, const Loop& loop, const std::optional<SimpleAction>& primary) {
    // A loop with a proposal is never direct, whatever its primary action is.
    if (loop.proposal || !primary || neverByKey(*primary))
        return false;
    switch (primary->which()) {
    case Case::send:
    case Case::nudge:
    case Case::allow:
        // These three run directly only when LookFirst finds no reason to look at the loop first.
        return LookFirst::reasons(loop, std::nullopt, model).empty();
    default:
        return true;
    }
}

bool barActive(const AppModel& model, const Loop& loop, std::optional<bool> chosen) {
    // An explicit choice wins. Otherwise the bar is active unless this very loop is the one shown
    // open.
    if (chosen)
        return *chosen;
    const std::optional<QString>& shown = listState(model).shownLoopID();
    return !shown || *shown != loop.id;
}

CtrlReturnPress ctrlReturnPress(bool direct, bool active, const Loop& loop, const std::optional<SimpleAction>& primary) {
    if (!primary)
        return CtrlReturnPress::none;
    // A direct action takes two presses on an inactive bar: the first only chooses it.
    if (direct)
        return active ? CtrlReturnPress::primary : CtrlReturnPress::choose;
    if (!neverByKey(*primary) && loop.status == Loop::Status::open)
        return CtrlReturnPress::lookFirst;
    return CtrlReturnPress::none;
}

bool primaryEnabled(const AppModel& model, const Loop& loop) {
    const std::optional<QString>& rewriting = listState(model).rewritingLoopID();
    return loop.status == Loop::Status::open && !(rewriting && *rewriting == loop.id) &&
           !listState(model).draftingLoopIDs().contains(loop.id);
}

QString everythingWithTitle(const Loop& loop) {
    const std::optional<Person> person = loop.person();
    if (!person)
        return {};
    // A person with a domain keeps the full name; others go by first name.
    const QString name = person->domain ? person->name : person->firstName();
    return QStringLiteral("Everything with ") + name;
}

std::vector<MoreMenuEntry> moreMenu(const AppModel& model, const Loop& loop) {
    std::vector<MoreMenuEntry> entries;
    if (keyApplies(model, ListKey::Kind::edit, loop))
        entries.push_back({MoreEntry::editDraft, QStringLiteral("Edit draft"), QStringLiteral("e")});
    const bool done = keyApplies(model, ListKey::Kind::done, loop);
    if (done)
        entries.push_back({MoreEntry::done,
                           loop.kind == Loop::Kind::followUp ? QStringLiteral("Stop waiting") : QStringLiteral("Done"),
                           QStringLiteral("d")});
    // The entry can appear without its key applying; the key hint is then left blank.
    if (offersLater(loop))
        entries.push_back({MoreEntry::later, QStringLiteral("Later\u2026"),
                           keyApplies(model, ListKey::Kind::later, loop) ? QStringLiteral("s") : QString()});
    // Left out for a follow-up that already has "Stop waiting".
    if (keyApplies(model, ListKey::Kind::putAway, loop) && !(loop.kind == Loop::Kind::followUp && done))
        entries.push_back({MoreEntry::putAway, list::dismissTitle(loop), QStringLiteral("x")});
    // The last flag marks where a group starts below other entries. With both a person and a
    // source place, only the person entry carries it.
    const bool above = !entries.empty();
    bool first = true;
    if (loop.person()) {
        entries.push_back({MoreEntry::person, everythingWithTitle(loop), QString(), above});
        first = false;
    }
    if (const std::optional<QString> place = list::openInPlace(loop))
        entries.push_back({MoreEntry::openInSource, QStringLiteral("Open in ") + *place, QString(), above && first});
    // The emptiness test is evaluated before the push, so it is false only when this entry stands
    // alone.
    entries.push_back({MoreEntry::shortcuts, QStringLiteral("Keyboard shortcuts"), QStringLiteral("?"), !entries.empty()});
    return entries;
}

} // namespace brx::windows
