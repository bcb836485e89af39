/*
 * Turns each button of the panel's work row into a pill: its label, symbol, chosen and off flags,
 * and the way a press is handled. The facts that depend on the model are gathered first into a
 * PillFacts value, and the pill is then built from the button, the item and those facts without
 * reading the model. The remaining functions supply the texts around the pills, such as menu
 * titles and tool tips.
 */
#include "itempanel/PanelWorkButtons.h"

#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "day/MoveOffers.h"
#include "foundation/JsonReader.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "list/CardActionHelpers.h"
#include "model/AgentDecision.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include <optional>
#include <vector>

namespace brx::list {

// Most of these model values name one item for the whole app, so they count only when the ID is
// this card's. Drafting is looked up in a collection of IDs, so several items can be drafting at
// once.
PillFacts pillFacts(const AppModel& model, const Loop& card) {
    PillFacts facts;
    const std::optional<QString>& handingOff = dayState(model).handingOff();
    facts.handingOff = handingOff && *handingOff == card.id;
    const std::optional<QString>& rewriting = listState(model).rewritingLoopID();
    facts.rewriting = rewriting && *rewriting == card.id;
    facts.drafting = listState(model).draftingLoopIDs().contains(card.id);
    const std::optional<MoveOffer>& offer = dayState(model).moveOffer();
    facts.moveOffered = offer && offer->loopID == card.id;
    if (const std::optional<day::MovableClash> clash = day::movableClash(model, card))
        facts.clashTitle = clash->title;
    return facts;
}

WorkPill workPill(const PanelButton& button, const Loop& card, const PillFacts& facts) {
    using B = PanelButton::Case;
    using P = PillPress;
    // Every pill starts neither chosen nor off; the cases that need a flag set it on the returned
    // value. A null symbol becomes an absent one, not an empty name.
    const auto pill = [](QString label, const char* symbol, P press) {
        return WorkPill{std::move(label), symbol ? std::optional<QString>(QString::fromLatin1(symbol)) : std::nullopt,
                        false, false, press};
    };
    switch (button.which()) {
    case B::act: {
        // The action is dereferenced without a check, which relies on an act button carrying one.
        const SimpleAction& action = *button.action();
        const bool terminal = action.which() == SimpleAction::Case::answerInTerminal;
        return pill(action.title(), terminal ? "terminal" : nullptr, P::wrapped);
    }
    case B::handOff: {
        WorkPill p = pill(QStringLiteral("Hand it to someone"), "arrowshape.turn.up.right", P::wrapped);
        p.chosen = facts.handingOff;
        return p;
    }
    case B::hold: return pill(QStringLiteral("Hold time"), "calendar.badge.plus", P::direct);
    case B::later: return pill(QStringLiteral("Later"), nullptr, P::toggle);
    case B::fix: return pill(QStringLiteral("Fix"), "hammer", P::menu);
    case B::draftAgain: {
        WorkPill p = pill(QStringLiteral("Draft again with new times"), "arrow.clockwise", P::direct);
        p.off = facts.rewriting;
        return p;
    }
    case B::removeHold: return pill(QStringLiteral("Remove hold"), "calendar.badge.minus", P::direct);
    case B::alwaysAllow:
        return pill(QStringLiteral("Always allow in ") + projectName(card), "checkmark.shield", P::wrapped);
    case B::proposeTime: return pill(QStringLiteral("Propose a new time"), "calendar.badge.clock", P::direct);
    case B::dropProposal: return pill(QStringLiteral("Answer instead"), "arrow.uturn.backward", P::wrapped);
    // Without a clash title the label reads "Move it".
    case B::moveClash: {
        WorkPill p = pill(QStringLiteral("Move ") + facts.clashTitle.value_or(QStringLiteral("it")),
                          "calendar.day.timeline.right", P::direct);
        p.chosen = facts.moveOffered;
        return p;
    }
    // One fact drives both the label and the off flag, so the pill cannot be pressed while it says
    // that the note is being written.
    case B::tellInHand: {
        WorkPill p = pill(facts.drafting ? QStringLiteral("Writing\u2026") : QStringLiteral("Tell them it's in hand"),
                          "bubble.left.and.bubble.right", P::direct);
        p.off = facts.drafting;
        return p;
    }
    case B::startAgent: return pill(QStringLiteral("Start"), "terminal", P::menu);
    case B::markAllDone: return pill(QStringLiteral("Mark all done"), "checkmark.circle", P::wrapped);
    case B::openInTerminal: return pill(QStringLiteral("Open in terminal"), "terminal", P::direct);
    // "Open" covers two cases: the card has no run to show, or its run yields no title.
    case B::openRun: {
        std::optional<QString> title;
        if (const std::optional<CardWork::Run> run = agents::shownRun(card))
            title = runLinkTitle(*run);
        return pill(title.value_or(QStringLiteral("Open")), "arrow.up.forward.square", P::direct);
    }
    }
    // Reached only by a value that no case handles; it gives an empty, text-only pill.
    return pill(QString(), nullptr, P::direct);
}

// All trailing slashes go before the last part is taken, since otherwise that part would be empty:
// "/work/site//" gives "site". A folder of "/" is chopped down to nothing and ends at the
// fallback.
QString projectName(const Loop& card) {
    if (card.agent) {
        QString folder = card.agent->cwd;
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        const QString last = folder.section(QLatin1Char('/'), -1);
        if (!last.isEmpty())
            return last;
    }
    return QStringLiteral("this project");
}

std::optional<QString> runLinkTitle(const CardWork::Run& run) { return agents::pageLabel(run); }

// "Run tests, in site, in a tab" becomes "Run tests". A title that starts with the separator would
// give an empty label, as the cut is then 0.
QString menuButtonTitle(const std::vector<OfferEntry>& choices, const QString& fallback) {
    if (choices.empty())
        return fallback;
    const QString& first = choices.front().title;
    const qsizetype cut = first.indexOf(QLatin1String(", in "));
    return cut < 0 ? first : first.left(cut);
}

QString waitsUntilSentText() {
    return QStringLiteral("Waits until it's sent or undone");
}

// The status is checked first, so an item that is not open shows neither the button's help nor its
// key letter.
QString buttonTooltip(const AppModel& model, const PanelButton& button, const Loop& card) {
    if (card.status != Loop::Status::open)
        return waitsUntilSentText();
    QString tip = buttonHelp(model, button, card);
    if (const std::optional<QString> letter = keyLetter(button, card))
        tip += kKeyGap.toString() + *letter;
    return tip;
}

} // namespace brx::list
