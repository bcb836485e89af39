#pragma once

// What the item panel offers for one card: its buttons grouped as the panel
// draws them, every touch its keys and menus can carry out, the touches
// while a hand-off note is open, the coding-agent offers behind the fix and
// start buttons, the rewrite offers of a reply, and the line that says when
// the card's message came. All read the card and the model and change
// nothing.

#include "list/AgentEntries.h"
#include "model/PanelTouch.h"
#include "sending/LaterChoices.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// One offer: its title, the touch that carries it out and its help line.
using OfferEntry = AgentEntry;

// A rewrite the draft can be given: the label shown and its help line.
struct RewriteOffer {
    QString label;
    QString help;
    friend bool operator==(const RewriteOffer&, const RewriteOffer&) = default;
};

// What the offers of every card read at one moment beyond the card: made
// once for the many cards of a list.
struct OfferSetting {
    sending::SnoozeSetting snooze;
};
OfferSetting offerSetting(const AppModel& model);

PanelButtons panelButtons(const AppModel& model, const Loop& card);
std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card);
std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card, const OfferSetting& setting);
// The same with the card's buttons already made (`panelButtons` of the card).
std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card, const OfferSetting& setting,
                                     const PanelButtons& buttons);
std::vector<PanelTouch> handOffTouches(const AppModel& model, const Loop& card);
std::vector<PanelTouch> handOffTouches(const AppModel& model, const Loop& card, const OfferSetting& setting);
std::vector<OfferEntry> fixOffers(const AppModel& model, const Loop& card);
std::vector<OfferEntry> startOffers(const AppModel& model, const Loop& card);
std::vector<RewriteOffer> rewriteOffers(const AppModel& model, const Loop& card);
QString whenLine(const AppModel& model, const Loop& card);

} // namespace brx::list
