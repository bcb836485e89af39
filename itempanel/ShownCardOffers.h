#pragma once

// The offers of the cards a view shows, made once per card and kept until
// the card or something the offers read changes, so that views bind to
// finished values and never run the builders themselves.

#include "list/CardOffers.h"
#include "model/PanelTouch.h"
#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::list {

// One panel button as a view draws it.
struct OfferedButton {
    PanelButton button;
    // An action's title for the card, "Later…" for the later button; the
    // other buttons' words are the action row's.
    std::optional<QString> title;
    QString help;
    // The list key's letter beside it ("S", "D", "X"), when a key does its work.
    std::optional<QString> keyLetter;
    friend bool operator==(const OfferedButton&, const OfferedButton&) = default;
};

// Everything the panel offers for one card.
struct CardOfferSet {
    PanelButtons buttons;
    // The primary and beside actions, then the doing and closing buttons.
    std::vector<OfferedButton> shown;
    // Every touch on offer. Their help lines are made when first asked for
    // (CardOffersCache::touchHelp): a menu or key list shows them on demand.
    std::vector<PanelTouch> touches;
    QString whenLine;
    friend bool operator==(const CardOfferSet&, const CardOfferSet&) = default;
};

CardOfferSet cardOfferSet(const AppModel& model, const Loop& card);
CardOfferSet cardOfferSet(const AppModel& model, const Loop& card, const OfferSetting& setting);

// The offer sets of the shown cards. A set is made again when its card
// differs from the one it was made for, or after `modelChanged`; the sets
// of cards no longer shown are dropped by `keepOnly`.
class CardOffersCache {
  public:
    const CardOfferSet& offers(const AppModel& model, const Loop& card);
    // The help line of touch `index` of the card's offers, made once; empty
    // past the end.
    QString touchHelp(const AppModel& model, const Loop& card, std::size_t index);
    // Something beyond the cards that the offers read has changed: every set
    // is made again on its next use.
    void modelChanged() { ++generation_; }
    void keepOnly(const std::vector<Loop>& shown);
    // How many sets were made since the cache was created.
    qint64 made() const { return made_; }

  private:
    struct Entry {
        Loop card;
        quint64 generation = 0;
        CardOfferSet offers;
        std::vector<std::optional<QString>> touchHelps;
    };
    std::unordered_map<QString, Entry> entries_;
    // What the sets of this generation read beyond their cards.
    std::optional<OfferSetting> setting_;
    quint64 settingGeneration_ = 0;
    quint64 generation_ = 0;
    qint64 made_ = 0;
};

// Calls `cache.modelChanged()` whenever a field of the model that the offers
// read changes (settings, meetings, accounts, keys, hand-offs, a move, the
// minute, drafts being written), for as long as `context` lives. A name that
// another card teaches (a person's better-known name) shows in the sets at
// the next minute at the latest, so one card's change makes only its own set
// again.
void watchOfferFields(AppModel& model, CardOffersCache& cache, QObject* context);

} // namespace brx::list
