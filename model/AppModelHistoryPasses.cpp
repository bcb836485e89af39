#include "model/HistoryRepairs.h"

#include "foundation/UuidText.h"
#include "model/ActivityFile.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace {

// An entry and the closing of a card belong together when they lie strictly
// less than 5 seconds apart.
bool withinMatchWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < 5; }

bool takesPart(const Loop& l) { return !l.isDemo && !l.isFromCodingAgent(); }

bool isDone(const Loop& l) { return l.status == Loop::Status::done; }

void saveHistory(const AppModel& model) {
    if (model.env().folder)
        ActivityFile::saveLater(model.list().activity(), ActivityFile::location(*model.env().folder));
}

} // namespace

Activity entryForClosedLoop(const AppModel& model, const Loop& card) {
    Activity entry;
    entry.id = newUuidText();
    entry.at = card.closedAt.value_or(model.core().exactNow);
    entry.kind = Activity::Kind::closedOnItsOwn;
    entry.source = card.source;
    entry.counterpart = card.counterpart;
    entry.title = card.title;
    entry.text = card.resolution;
    if (card.gmail) {
        GmailRef ref = *card.gmail;
        if (const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), card);
            account && account->email)
            ref.account = *account->email;
        entry.gmail = ref;
    }
    if (card.slack)
        entry.slack = *card.slack;
    if (card.slack)
        entry.place = card.slack->place;
    else if (entry.gmail)
        entry.place = entry.gmail->account;
    entry.card = Activity::keptCard(card);
    entry.judged = card.closedByJudgment;
    return entry;
}

// Entries of one card recorded without its copy get the card as it is now:
// a snooze by its return time, anything else by a closing within 5 seconds
// (the first fitting card in list order). An entry whose copy the user
// forgot gets none. Written only when one changed.
void AppModel::linkHistoryToCards() {
    const std::vector<Loop>& loops = core().loops();
    const std::vector<Activity>& log = list().activity();
    // The entries to link and their cards, found before the log is copied:
    // a log with nothing to link is left as it is.
    std::vector<std::pair<std::size_t, const Loop*>> links;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const Activity& entry = log[i];
        if (entry.card || entry.count || entry.cardForgotten.value_or(false))
            continue;
        const auto fits = [&](const Loop& l) {
            if (!takesPart(l) || l.counterpart != entry.counterpart || l.title != entry.title)
                return false;
            if (entry.kind == Activity::Kind::snoozed)
                return !isDone(l) && l.snoozedUntil == entry.until;
            return isDone(l) && l.closedAt && withinMatchWindow(*l.closedAt, entry.at);
        };
        const auto found = std::find_if(loops.begin(), loops.end(), fits);
        if (found != loops.end())
            links.emplace_back(i, &*found);
    }
    if (links.empty())
        return;
    std::vector<Activity> entries = log;
    for (const auto& [i, card] : links)
        entries[i].card = Activity::keptCard(*card);
    list().setActivity(std::move(entries));
    saveHistory(*this);
}

// Every closed card the history says nothing of gets a "closed on its own"
// entry. An entry within 5 seconds of the closing covers the card when it
// holds its copy, names its counterpart and title, or lists it as a group
// entry does ("counterpart: title", "For you: title" for a promise to the
// user, the title alone without a counterpart) or as older versions wrote
// it ("counterpart: title" for a promise to the user too).
void AppModel::backfillClosedCardHistory() {
    const std::vector<Activity>& entries = list().activity();
    // The entries by their moment, so that each closing looks only at those
    // within its window: a year of closed cards beside a year of history
    // stays linear. Entries at no finite moment are within no window.
    std::vector<const Activity*> byMoment;
    byMoment.reserve(entries.size());
    for (const Activity& a : entries) {
        if (std::isfinite(a.at.seconds))
            byMoment.push_back(&a);
    }
    std::stable_sort(byMoment.begin(), byMoment.end(),
                     [](const Activity* a, const Activity* b) { return a->at < b->at; });
    std::vector<Activity> added;
    for (const Loop& l : core().loops()) {
        if (!isDone(l) || !takesPart(l) || !l.closedAt)
            continue;
        const Timestamp closed = *l.closedAt;
        // The group entry's lines for the card are put together only for an
        // entry that could list it: most closings have their own entry.
        std::optional<TextList> listed;
        const auto lists = [&](const QString& text) {
            if (!listed)
                listed = Activity::groupLines(l);
            return std::ranges::any_of(*listed, [&](const QString& line) { return Activity::listsLine(text, line); });
        };
        const auto from = std::partition_point(byMoment.begin(), byMoment.end(),
                                               [&](const Activity* a) { return a->at - closed <= -5; });
        bool covered = false;
        for (auto it = from; !covered && it != byMoment.end() && (*it)->at - closed < 5; ++it) {
            const Activity& a = **it;
            covered = withinMatchWindow(a.at, closed) &&
                      ((a.card && a.card->id == l.id) || (a.counterpart == l.counterpart && a.title == l.title) ||
                       (a.text && lists(*a.text)));
        }
        if (!covered)
            added.push_back(entryForClosedLoop(*this, l));
    }
    if (added.empty())
        return;
    std::vector<Activity> all = entries;
    all.insert(all.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    // The log runs oldest first; entries of one moment keep their order.
    std::stable_sort(all.begin(), all.end(), [](const Activity& a, const Activity& b) { return a.at < b.at; });
    list().setActivity(Activity::keepRecent(std::move(all), core().exactNow));
    saveHistory(*this);
}

} // namespace brx
