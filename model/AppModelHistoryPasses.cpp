#include "model/HistoryRepairs.h"

#include "foundation/UuidText.h"
#include "model/ActivityFile.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

namespace brx {

namespace {

// An entry and the closing of a card belong together when they lie strictly
// less than 5 seconds apart.
// How near, in seconds, an entry is to a closing it may speak of.
constexpr double kMatchWindow = 5;

bool withinMatchWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < kMatchWindow; }

bool takesPart(const Loop& l) { return !l.isDemo && !l.isFromCodingAgent(); }

bool isDone(const Loop& l) { return l.status == Loop::Status::done; }

// An entry near a closing, with the lines of its text (cut only once a
// closing asks) and which of them already cover a card.
struct NearEntry {
    const Activity* entry;
    QStringList lines = {};
    std::vector<bool> taken = {};
    bool cut = false;

    // Takes a line of the text equal to `line` that covers no card yet.
    bool take(const QString& line) {
        if (!entry->text)
            return false;
        if (!cut) {
            lines = entry->text->split(u'\n');
            taken.assign(std::size_t(lines.size()), false);
            cut = true;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!taken[std::size_t(i)] && lines[i] == line) {
                taken[std::size_t(i)] = true;
                return true;
            }
        }
        return false;
    }
};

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
// holds its copy or names its counterpart and title; a line of an entry's
// text covers one card, as a group entry lists it ("counterpart: title",
// "For you: title" for a promise to the user, the title alone without a
// counterpart), or else as older versions wrote it ("counterpart: title" for
// a promise to the user too). A line goes first to the card whose line it is
// now, the older form only to a card no line of its own covers: a group that
// closed Dana's mail "Draft" says nothing of her promise "Draft" closed
// beside it.
void AppModel::backfillClosedCardHistory() {
    const std::vector<Activity>& entries = list().activity();
    // The entries by their moment, so that each closing looks only at those
    // within its window: a year of closed cards beside a year of history
    // stays linear. Entries at no finite moment are within no window.
    std::vector<NearEntry> byMoment;
    byMoment.reserve(entries.size());
    for (const Activity& a : entries) {
        if (std::isfinite(a.at.seconds))
            byMoment.push_back(NearEntry{&a});
    }
    std::stable_sort(byMoment.begin(), byMoment.end(),
                     [](const NearEntry& a, const NearEntry& b) { return a.entry->at < b.entry->at; });
    // The entries within the match window of a closing.
    const auto near = [&](Timestamp closed) {
        const auto from = std::partition_point(byMoment.begin(), byMoment.end(), [&](const NearEntry& n) {
            return n.entry->at - closed <= -kMatchWindow;
        });
        const auto to = std::partition_point(
            from, byMoment.end(), [&](const NearEntry& n) { return n.entry->at - closed < kMatchWindow; });
        return std::ranges::subrange(from, to);
    };
    std::vector<const Loop*> closings;
    for (const Loop& l : core().loops()) {
        if (isDone(l) && takesPart(l) && l.closedAt)
            closings.push_back(&l);
    }
    std::vector<bool> covered(closings.size(), false);
    for (std::size_t i = 0; i < closings.size(); ++i) {
        const Loop& l = *closings[i];
        const auto around = near(*l.closedAt);
        covered[i] = std::ranges::any_of(around, [&](const NearEntry& n) {
            const Activity& a = *n.entry;
            return (a.card && a.card->id == l.id) || (a.counterpart == l.counterpart && a.title == l.title);
        });
        // The card takes its line even when covered otherwise: it is the one
        // the line was written for.
        const QString line = Activity::groupLine(l);
        for (NearEntry& n : around) {
            if (n.take(line)) {
                covered[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < closings.size(); ++i) {
        if (covered[i])
            continue;
        const std::optional<QString> older = Activity::olderGroupLine(*closings[i]);
        if (!older)
            continue;
        for (NearEntry& n : near(*closings[i]->closedAt)) {
            if (n.take(*older)) {
                covered[i] = true;
                break;
            }
        }
    }
    std::vector<Activity> added;
    for (std::size_t i = 0; i < closings.size(); ++i) {
        if (!covered[i])
            added.push_back(entryForClosedLoop(*this, *closings[i]));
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
