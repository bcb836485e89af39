#pragma once

// Writing what the user's other computers recorded in the graph into this
// computer's model: cards, endings, the writing rules, the settings kept in
// step, drafts, scan states, read marks and calendar ids. Fact by fact the
// pulled version or this computer's wins, and the pushed digests are kept so
// that what came from the service is not sent back while a local version
// that must win goes out with the next push.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/GraphFact.h"

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace brx {
class AppModel;
struct Interaction;
} // namespace brx

namespace brx::service {

// The working values one application of pulled facts shares between its
// fact kinds.
struct PulledFactsPass {
    // True when the pull read the graph from its beginning.
    bool whole = false;
    // Whether the list is shared, asked once at the start.
    bool shared = false;
    // Fact key to digest of what this computer would push now, for the
    // pulled keys.
    TextMap<QString> local;
    // Card id to its first place in the list, for the ids of the pulled
    // card and draft facts (`placed`); cardPlace finds any other.
    std::unordered_map<QString, qint64> positions;
    TextSet placed;
    // The graph ids of the endings held here, and of those taken so far.
    TextSet endingIDs;
    // The account keys whose sources this computer reads itself.
    TextSet accountKeys;
    // Card id to the latest closing of its endings held here.
    TextMap<Timestamp> lastClosings;
    // The connected Google addresses, lower case.
    TextSet googleAddresses;
    // Endings taken from this pull.
    std::vector<Interaction> newEndings;
    // A card, a parked copy or a draft changed: the state file is saved.
    bool changed = false;
    // Fact key to card id of the cards taken whose digest is yet to be
    // recorded: all together once the card facts are taken
    // (markPulledCards), so that what the cards read of one another is
    // worked out once, and earlier for a key that comes again.
    std::unordered_map<QString, QString> unmarked;
};

// Card id to the place of its first card in `cards`; with `only`, for
// those ids alone (or more).
std::unordered_map<QString, qint64> cardPlaces(const std::vector<Loop>& cards, const TextSet* only = nullptr);
// The place of the first card `id` in `cards` during a pass: from the pass's
// places, else (an id the pass did not place) by a look through the list.
std::optional<std::size_t> cardPlace(const PulledFactsPass& pass, const std::vector<Loop>& cards, const QString& id);

// The longest a slice of a pull's application takes facts before it lets
// the event loop run.
inline constexpr std::chrono::milliseconds kPullSlice{8};

// The application of every fact of one pull, in the service's order, drafts
// last so that their cards are in place. Facts written here, deleted facts,
// unknown kinds and bodies that do not read are skipped; nothing fails.
//
// Each step takes facts for about `slice` (at least one), with the pill's
// refresh held, and records the digests of the cards it took. When the
// cards, the endings or the parked copies change between steps, the next
// step first reads the card places, the endings and this computer's digests
// of the keys still to come again. The last step stores the pulled endings
// and schedules the save; the card and ending body memo is then emptied when
// the cards or the endings were written (a change in place counts, even one
// that left them as they were). The model must outlive the steps taken.
class PulledFactsTaking {
  public:
    PulledFactsTaking(AppModel& model, std::vector<GraphFact> facts, bool whole,
                      std::chrono::nanoseconds slice = kPullSlice);
    ~PulledFactsTaking();
    PulledFactsTaking(const PulledFactsTaking&) = delete;
    PulledFactsTaking& operator=(const PulledFactsTaking&) = delete;

    // Does the next slice; true once every fact is taken.
    bool step();

  private:
    class Work;
    std::unique_ptr<Work> work_;
};

// Every fact of one pull taken in one step (for tests: the program takes
// them in steps).
void takePulledFacts(AppModel& model, const std::vector<GraphFact>& facts, bool whole);

// The card step for one pulled "loop" fact that passed the device and
// deletion tests (service/GraphPulledCards.cpp).
void takePulledCard(AppModel& model, PulledFactsPass& pass, const GraphFact& fact);

// Records `digest` under `key` as the version of this computer the service
// holds (the next push does not send it); with none, removes the entry.
void recordPushedDigest(AppModel& model, const QString& key, std::optional<QString> digest);

// Records, for the cards the pass took and has not yet marked, the digest of
// the card as this computer would push it now, so the next push does not
// send it back; a card no longer here loses its digest. With `onlyKey`,
// for that fact key alone.
void markPulledCards(AppModel& model, PulledFactsPass& pass, const QString* onlyKey = nullptr);

// Whether a local snooze until `date` outlasts the pulled card's: it lies
// after `now` and after the pulled card's snooze (the distant past when it
// has none).
bool laterLocalSnooze(Timestamp date, const Loop& pulled, Timestamp now);

} // namespace brx::service
