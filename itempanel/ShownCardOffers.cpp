/*
 * Builds the set of buttons, touches and the when line a card offers, and caches it by card id. A
 * cached set is made again only when it is asked for and its card or the cache's generation
 * differs. watchOfferFields ties the model's signals to the cache, and keepOnly drops the entries
 * of cards no longer listed.
 */
#include "itempanel/ShownCardOffers.h"

#include "itempanel/PanelHelp.h"
#include "list/CardActionHelpers.h"
#include "list/CardOffers.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PeopleBook.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace brx::list {

namespace {

// Only an action or the later button gets a title here; the others leave it unset.
OfferedButton offered(const AppModel& model, const PanelButton& button, const Loop& card) {
    OfferedButton out{button, std::nullopt, buttonHelp(model, button, card), keyLetter(button, card)};
    if (button.action())
        out.title = sendTitle(*button.action(), card, model);
    else if (button.which() == PanelButton::Case::later)
        out.title = QStringLiteral("Later…");
    return out;
}

} // namespace

// Works out the setting for this one card. The cache calls the other overload, to share one
// setting among many cards.
CardOfferSet cardOfferSet(const AppModel& model, const Loop& card) {
    return cardOfferSet(model, card, offerSetting(model));
}

// The order of shown is fixed here: primary, beside, doing, closing. The touches are worked out
// from the same buttons, so those must be filled first.
CardOfferSet cardOfferSet(const AppModel& model, const Loop& card, const OfferSetting& setting) {
    CardOfferSet set;
    set.buttons = panelButtons(model, card);
    if (set.buttons.primary)
        set.shown.push_back(offered(model, PanelButton::act(*set.buttons.primary), card));
    for (const SimpleAction& action : set.buttons.beside)
        set.shown.push_back(offered(model, PanelButton::act(action), card));
    for (const auto* group : {&set.buttons.doing, &set.buttons.closing})
        for (const PanelButton& button : *group)
            set.shown.push_back(offered(model, button, card));
    set.touches = panelTouches(model, card, setting, set.buttons);
    set.whenLine = whenLine(model, card);
    return set;
}

// The result refers into the cache's entry: a later call may rebuild it in place, and keepOnly may
// remove it.
const CardOfferSet& CardOffersCache::offers(const AppModel& model, const Loop& card) {
    auto [it, fresh] = entries_.try_emplace(card.id);
    Entry& entry = it->second;
    // A new entry has no offers yet, whatever its generation says, so fresh is tested by itself.
    // The whole card is compared, so an edited card under the same id is rebuilt even within one
    // generation.
    if (fresh || entry.generation != generation_ || !(entry.card == card)) {
        entry.card = card;
        entry.generation = generation_;
        // One setting serves a whole generation: ten cards asked for after a change make ten sets
        // but read the setting once.
        if (!setting_ || settingGeneration_ != generation_) {
            setting_ = offerSetting(model);
            settingGeneration_ = generation_;
        }
        entry.offers = cardOfferSet(model, card, *setting_);
        // Drops the old tool tips along with the old offers and keeps one slot for each touch.
        entry.touchHelps.assign(entry.offers.touches.size(), std::nullopt);
        ++made_;
    }
    return entry.offers;
}

// Tool tips are made on first request. Calling offers first ensures that the entry exists and that
// its slots match the current touches; an index past them gives an empty string.
QString CardOffersCache::touchHelp(const AppModel& model, const Loop& card, std::size_t index) {
    const CardOfferSet& set = offers(model, card);
    if (index >= set.touches.size())
        return {};
    std::optional<QString>& help = entries_.at(card.id).touchHelps[index];
    if (!help)
        help = list::touchHelp(model, set.touches[index], card);
    return *help;
}

// An empty list clears the whole cache.
void CardOffersCache::keepOnly(const std::vector<Loop>& shown) {
    std::unordered_set<QString> ids;
    for (const Loop& card : shown)
        ids.insert(card.id);
    std::erase_if(entries_, [&](const auto& entry) { return !ids.contains(entry.first); });
}

void watchOfferFields(AppModel& model, CardOffersCache& cache, QObject* context) {
    // Holds the cache by reference, so the cache must live as long as these connections, which end
    // with the context or the sender. Changes to the loops aren't connected here: offers finds
    // them by comparing the card.
    const auto changed = [&cache] { cache.modelChanged(); };
    CoreState* core = &coreState(model);
    DayState* day = &dayState(model);
    ListState* list = &listState(model);
    SourcesState* sources = &sourcesState(model);
    QObject::connect(core, &CoreState::prefsChanged, context, changed);
    QObject::connect(core, &CoreState::meetingsChanged, context, changed);
    QObject::connect(core, &CoreState::nowMinuteChanged, context, changed);
    QObject::connect(day, &DayState::weekMeetingsChanged, context, changed);
    QObject::connect(day, &DayState::moveOfferChanged, context, changed);
    QObject::connect(day, &DayState::handingOffChanged, context, changed);
    QObject::connect(day, &DayState::handOffNotesChanged, context, changed);
    QObject::connect(list, &ListState::relationshipsChanged, context, changed);
    QObject::connect(list, &ListState::rewritingLoopIDChanged, context, changed);
    QObject::connect(list, &ListState::draftingLoopIDsChanged, context, changed);
    QObject::connect(sources, &SourcesState::googleAccountsChanged, context, changed);
    QObject::connect(sources, &SourcesState::secretsChanged, context, changed);
}

} // namespace brx::list
