#pragma once

// What a panel, a menu or a button does to a card, and carrying it out.

#include "foundation/Timestamp.h"
#include "model/records/SimpleAction.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;

// When a put-off card comes back: before a meeting (its id), at a time, or
// when they write.
struct LaterChoice {
    enum class Kind { beforeMeeting, until, whenTheyWrite };
    Kind kind = Kind::whenTheyWrite;
    QString meeting;
    Timestamp until;
    friend bool operator==(const LaterChoice&, const LaterChoice&) = default;
};

// A touch on a card: one of the panel's buttons (an action), a put-off
// choice, everything with the card's person, or opening the original.
struct PanelTouch {
    enum class Kind { button, later, everythingWith, openOriginal };
    Kind kind = Kind::openOriginal;
    std::optional<SimpleAction> act;
    std::optional<LaterChoice> later;

    static PanelTouch button(SimpleAction action) { return {Kind::button, std::move(action), std::nullopt}; }
    static PanelTouch putOff(LaterChoice choice) { return {Kind::later, std::nullopt, choice}; }
    static PanelTouch of(Kind kind) { return {kind, std::nullopt, std::nullopt}; }
    friend bool operator==(const PanelTouch&, const PanelTouch&) = default;
};

namespace list {

// Carries `touch` out on the card `loopId`; nothing when no card has it.
// Opening the original opens the card where it came from; everything with
// opens the page of the card's person.
//
// Still missing: the panel's own actions (its buttons and put-off choices);
// until they exist those touches do nothing. Opening a person's page does
// not yet close the command palette or remember the way back.
void handlePanelTouch(AppModel& model, const PanelTouch& touch, const QString& loopId);

} // namespace list

} // namespace brx
