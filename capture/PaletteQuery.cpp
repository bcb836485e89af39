/*
 * Builds the complete list of palette rows for a query and keeps it current as a list model.
 * `paletteItems` appends the sections in the order they are shown, reading the model directly and
 * through `PaletteSources`, which keeps prepared search texts and the latest recordings answer
 * between runs. `PaletteQuery` runs it under tracking, so a change in what was read, a new query
 * or a late answer queues another rebuild. The recordings and the context index are searched in
 * the background: they add nothing at first, and their rows come with a later rebuild.
 */
#include "capture/PaletteQuery.h"
#include "capture/PaletteContextRows.h"
#include "context/ContextIndexState.h"
#include "model/AgentsState.h"

#include "capture/DaySummaryRows.h"
#include "capture/PaletteDraftRows.h"
#include "capture/PaletteRows.h"
#include "capture/PaletteSaid.h"
#include "capture/SearchHits.h"
#include "capture/WhereYouAreLines.h"
#include "day/BookPages.h"
#include "day/DaySummary.h"
#include "day/DayTally.h"
#include "foundation/APIError.h"
#include "foundation/Kept.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "google/GoogleConnect.h"
#include "meetings/ComingUp.h"
#include "meetings/MeetingStore.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PersonStanding.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/ListPointers.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "model/records/TeamInbox.h"
#include "people/FindPeople.h"
#include "people/PersonLedger.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::capture {

namespace {

// Seconds before a meeting's start from which it counts as about to start.
constexpr double kMeetingSoon = 3600;
// How many rows some sections keep at most.
constexpr std::size_t kPeopleShown = 4;
constexpr std::size_t kCompaniesShown = 3;
constexpr std::size_t kMeetingsShown = 3;
// Applies only while nothing is typed; with words, the matching list items are not cut off.
constexpr std::size_t kHitsWithoutWords = 5;
constexpr qsizetype kActivityShown = 4;
constexpr std::size_t kSaidShown = 3;
// This limit is passed to the store's search, while the others in this group cut lists already in
// memory.
constexpr qsizetype kRecordingsShown = 3;
// A person leads with this many open things and their name typed.
constexpr qsizetype kLeadingOpen = 5;

// `more` is taken by value and its elements are moved out. Callers that pass a named vector use
// `std::move` to spare a copy and must not rely on its contents afterwards.
template <class T> void appendAll(std::vector<T>& rows, std::vector<T> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// Action rows carry no key, so the title is their identity and also the text that typed words are
// tested against in `paletteItems`.
PaletteItem actionRow(const char* title, std::optional<QString> subtitle, const char* symbol,
                      PaletteItem::Command command) {
    return PaletteItem{
        .group = PaletteItem::Group::actions,
        .title = QString::fromUtf8(title),
        .subtitle = std::move(subtitle),
        .symbol = QString::fromLatin1(symbol),
        .person = std::nullopt,
        .command = std::move(command),
    };
}

// A choice made for today wins over the clock in both directions. Without one, the day is wound
// down from the shutdown time on, that minute included: with a shutdown at 18:00, it is so at
// 18:00 exactly.
bool woundDown(const AppModel& model) {
    if (const std::optional<bool> override = list::shutdownOverrideForToday(model)) return *override;
    return coreState(model).exactNow >= list::shutdownToday(model);
}

// Lists the actions that make sense now, whatever is typed; `paletteItems` filters them by title.
// The order here is the order shown.
std::vector<PaletteItem> actionRows(AppModel& model) {
    std::vector<PaletteItem> rows;
    const bool demo = coreState(model).prefs().demoMode;
    if (isPlanDue(model))
        rows.push_back(actionRow("Start my day", std::nullopt, "sunrise", palette::StartDay{}));
    // Only the first meeting that can be joined gets a row, hence the `break`.
    for (const Meeting& meeting : coreState(model).meetings()) {
        if (!joinableNow(meeting, model)) continue;
        rows.push_back(actionRow("Join ", timeOfDayText(meeting.start, QLocale(), Calendar::current().timeZone),
                                 "video", palette::Join{meeting.id}));
        // The meeting's title is added afterwards because `actionRow` takes a plain C string,
        // which holds just the fixed part "Join ".
        rows.back().title += meeting.title;
        break;
    }
    // Read once, so that the rows below agree: exactly one of "Back to today" and "Start
    // wind-down" is offered, and leaving the rest for tomorrow comes only with the former.
    const bool down = woundDown(model);
    if (down)
        rows.push_back(actionRow("Back to today", std::nullopt, "sunrise", palette::BackToToday{}));
    else
        rows.push_back(actionRow("Start wind-down", std::nullopt, "sunset", palette::WindDown{}));
    if (down && hasItemsLeft(model))
        rows.push_back(actionRow("Leave the rest for tomorrow", QStringLiteral("Back with tomorrow's plan"),
                                 "moon.zzz", palette::LeaveForTomorrow{}));
    // Looking back needs a Google account to read from, and is held back in demo mode and while a
    // reading is already in progress.
    if (!sourcesState(model).googleAccounts().empty() && !demo && !listState(model).readingProgress())
        rows.push_back(actionRow("Look back over the last week", QStringLiteral("Find emails you may have missed"),
                                 "clock.arrow.circlepath", palette::LookBack{}));
    // Both looks offer the history command, under different titles; the people row exists only in
    // this one.
    const bool glass = list::usesGlassSea(model);
    if (glass) {
        rows.push_back(actionRow("Open Zozazo", QStringLiteral("Today, earlier days, and what you've sent and done"),
                                 "book", palette::ShowHistory{}));
        rows.push_back(actionRow("Show people", QStringLiteral("Everyone you have something open with"), "person.2",
                                 palette::ShowPeople{}));
    } else {
        rows.push_back(actionRow("Show history", QStringLiteral("What you've sent and done through Brenvix"), "clock",
                                 palette::ShowHistory{}));
    }
    if (!listState(model).mainWindowIsOpen())
        rows.push_back(actionRow("Open in a window", QStringLiteral("Keep Brenvix beside your work"), "macwindow",
                                 palette::OpenWindow{}));
    rows.push_back(actionRow("Open Settings", std::nullopt, "gearshape", palette::OpenSettings{}));
    return rows;
}

// Pairs a row with the words that find it, since its title alone would miss words such as
// "calendar" for Gmail.
struct SetupRow {
    PaletteItem row;
    QStringList matching;
};

// Offers one row for each connection that is still absent, so a row goes away once its account,
// token or key is there. The matching words must be written in lower case, because `setupMatches`
// does not change their case.
std::vector<SetupRow> setupRows(const AppModel& model) {
    std::vector<SetupRow> rows;
    const auto words = [](const char* text) { return QString::fromLatin1(text).split(u' '); };
    if (sourcesState(model).googleAccounts().empty()) {
        // With an OAuth client in place, signing in is all that is left; without one, the same
        // sheet is announced as a longer guided setup.
        const bool client = google::googleOAuthClient(model).has_value();
        rows.push_back({actionRow(client ? "Connect Gmail" : "Set up Gmail",
                                  QString::fromLatin1(client ? "Opens your browser to sign in"
                                                             : "Guided setup, about 10 minutes"),
                                  "envelope", palette::SetUp{SetupSheet::google}),
                        words("connect set up gmail google calendar email mail")});
    }
    if (!list::slackUserToken(model))
        rows.push_back({actionRow("Set up Slack", QStringLiteral("Guided setup, about 5 minutes"), "number",
                                  palette::SetUp{SetupSheet::slack}),
                        words("connect set up slack")});
    const TextMap<QString>& secrets = sourcesState(model).secrets();
    if (!secrets.contains(QString(Keychain::linearApiKey)))
        rows.push_back({actionRow("Set up Linear", QStringLiteral("Paste an API key, about a minute"), "checklist",
                                  palette::SetUp{SetupSheet::linear}),
                        words("connect set up linear issues mentions")});
    if (!secrets.contains(QString(Keychain::githubToken)))
        rows.push_back({actionRow("Connect GitHub", QStringLiteral("Sign in with GitHub, about a minute"),
                                  "arrow.triangle.pull", palette::SetUp{SetupSheet::github}),
                        words("connect set up github pull requests reviews")});
    return rows;
}

// A setup row's matching words stand in for its title: every typed word is
// a substring of one of them joined.
bool setupMatches(const SetupRow& setup, const QStringList& words) {
    return containsEveryPiece(setup.matching.join(u' '), words);
}

PaletteItem someoneRow(const PaletteSources::Someone& someone) {
    const Person& p = someone.person;
    // What is open with the person is preferred; the domain or email fills in when there is no
    // summary, and the subtitle stays empty when that is absent too. The key, not the name,
    // identifies the row, so two people with one name stay apart.
    std::optional<QString> subtitle = someone.summary;
    if (!subtitle) subtitle = someone.company ? p.domain : p.email;
    return PaletteItem{
        .group = someone.company ? PaletteItem::Group::companies : PaletteItem::Group::people,
        .title = p.name,
        .subtitle = subtitle,
        .symbol = QString::fromLatin1(someone.company ? "building.2" : "person"),
        .person = someone.company ? std::nullopt : std::optional<QString>(p.name),
        .command = palette::OpenPerson{p.key()},
        .key = p.key(),
    };
}

PaletteItem meetingRow(const Meeting& meeting, const AppModel& model) {
    // Empty parts are left out before joining, so no separator stands alone. A meeting with
    // neither a time label nor names gets no subtitle at all.
    QStringList parts;
    const QString when = dayTimeLabel(meeting.start, coreState(model).exactNow, Calendar::current());
    if (!when.isEmpty()) parts << when;
    const QString who = windows::attendeeNames(model, meeting.attendees);
    if (!who.isEmpty()) parts << who;
    return PaletteItem{
        .group = PaletteItem::Group::calendar,
        .title = meeting.title,
        .subtitle = parts.isEmpty() ? std::nullopt : std::optional<QString>(parts.join(kPaletteJoin)),
        .symbol = QStringLiteral("calendar"),
        .person = std::nullopt,
        .command = palette::OpenUpcoming{meeting.id},
        .key = meeting.id,
    };
}

} // namespace

// Lower-cased here once, because `containsEveryWord` and `containsEveryPiece` compare the words as
// they are given.
QStringList queryWords(QStringView query) { return whiteSpaceWords(query.toString().toLower()); }

// ---- Services of other areas

std::vector<const Loop*> searchableItems(AppModel& model) {
    // The order is that of needs-you items, team inbox and follow-ups. `paletteItems` shows it
    // unchanged when nothing is typed and passes the position to the sorting otherwise. The result
    // holds pointers, so it must not be kept across a change of the list.
    std::vector<const Loop*> items = needsYouPointers(model);
    appendAll(items, triage::teamInboxPointers(model));
    appendAll(items, list::followUpPointers(model));
    return items;
}

bool hasItemsLeft(AppModel& model) {
    // The item being edited does not count as left over, and neither does a done one. Items from a
    // coding agent count only when they are promises.
    const std::optional<QString> editing = coreState(model).editingLoopID();
    return std::ranges::any_of(needsYouPointers(model), [&](const Loop* loop) {
        if (loop->status == Loop::Status::done || loop->id == editing) return false;
        return !isCodingAgent(loop->source) || loop->kind == Loop::Kind::promise;
    });
}

// ---- The sources

PaletteSources::PaletteSources(AppModel& model, meetings::MeetingStore* store, QObject* parent)
    : QObject(parent), model_(model), store_(store) {
    // The three kept values report through one signal, so a listener does not need to know which
    // of them went stale.
    for (KeptBase* kept : std::initializer_list<KeptBase*>{&people_, &cardTexts_, &activity_})
        connect(kept, &KeptBase::generationChanged, this, &PaletteSources::changed);
}

const PaletteSources::People& PaletteSources::people() {
    // Names and addresses are lower-cased and the ledgers counted when the value is computed, not
    // at each key press. `LedgerSources` is made once and shared by all the counts.
    return people_.valueOrCompute([this] {
        People found;
        const people::LedgerSources ledgers(model_);
        const auto someone = [&](const Person& person, bool company) {
            const people::LedgerCounts counts = people::ledgerCounts(ledgers, person);
            // `matchText` holds name and address and decides whether someone is found; `nameText`
            // holds the name alone and decides whether they may lead. Typing part of a mail domain
            // thus finds a person without putting them on top. The open count adds up three kinds:
            // 2 owed, 1 promised and 2 waited on make 5.
            const QString address = (company ? person.domain : person.email).value_or(QString());
            return Someone{
                .person = person,
                .company = company,
                .matchText = (person.name + u' ' + address).toLower(),
                .nameText = person.name.toLower(),
                .summary = people::summaryLine(counts),
                .openCount = counts.owe + counts.promised + counts.waitingOn,
            };
        };
        for (const Person& person : people::listPeople(model_))
            found.people.push_back(someone(person, false));
        for (const Person& company : people::listCompanies(model_))
            found.companies.push_back(someone(company, true));
        return found;
    });
}

const std::vector<std::optional<SearchText>>& PaletteSources::cardTexts() {
    return cardTexts_.valueOrCompute([this] {
        const std::vector<Loop>& loops = coreState(model_).loops();
        // There is one slot for each loop at the same index, and done loops keep an empty slot
        // instead of being skipped. `paletteItems` finds a text by the loop's position, so leaving
        // slots out would shift the rest.
        std::vector<std::optional<SearchText>> made(loops.size());
        for (std::size_t i = 0; i < loops.size(); ++i)
            if (loops[i].status != Loop::Status::done) made[i] = searchText(loops[i]);
        return made;
    });
}

// Asks for the kept values and drops the results: the point is to have them computed before the
// first typed letter needs them.
void PaletteSources::prepare() {
    (void)people();
    (void)cardTexts();
    (void)activityTexts();
}

const std::vector<PaletteSources::ActivityText>& PaletteSources::activityTexts() {
    return activity_.valueOrCompute([this] {
        const std::vector<Activity>& log = listState(model_).activity();
        // In the order the day book lists what it finds.
        std::vector<ActivityText> made;
        // Each entry stores its index in the log beside its search text, so that the full
        // `Activity` is copied only for a match.
        made.reserve(log.size());
        for (const std::size_t i : day::dayBook::newestFirst(log))
            made.push_back({i, log[i].searchText()});
        return made;
    });
}

// The texts run from newest to oldest, so stopping at the limit keeps the newest matches.
std::vector<Activity> PaletteSources::searchActivity(const QStringList& words, qsizetype limit) {
    const std::vector<ActivityText>& texts = activityTexts();
    const std::vector<Activity>& log = listState(model_).activity();
    std::vector<Activity> found;
    for (const ActivityText& entry : texts) {
        if (qsizetype(found.size()) >= limit) break;
        // The place was noted when the texts were made, so it is checked against the present log
        // before it is used. `containsEveryPiece` leaves the case alone and relies on the texts
        // being lower case already.
        if (entry.place < log.size() && containsEveryPiece(entry.text, words)) found.push_back(log[entry.place]);
    }
    return found;
}

// Answers from memory or not at all. The first call with new words starts the search and returns
// nothing; after `changed` has been emitted, a call with the same words returns the answer.
std::vector<MeetingRecord> PaletteSources::recordings(const QStringList& words) {
    if (!store_) return {};
    // `recordingsFor_` holds the words answered and `recordingsAsked_` the words last asked for.
    // While they differ, an answer is on its way, and repeated calls start no second search.
    if (recordingsFor_ == words) return recordings_;
    if (recordingsAsked_ != words) {
        // Set before the task starts, because `awaitRecordings` compares its own words with this
        // field to tell whether its answer is still wanted.
        recordingsAsked_ = words;
        handOff(awaitRecordings(QPointer<PaletteSources>(this), words, store_->recordsMatching(words, kRecordingsShown)),
                "palette recordings");
    }
    return {};
}

// Takes a `QPointer` instead of using `this`, since the sources can be destroyed while the search
// is suspended.
QCoro::Task<> PaletteSources::awaitRecordings(QPointer<PaletteSources> self, QStringList words,
                                              QCoro::Task<std::vector<MeetingRecord>> asking) {
    std::vector<MeetingRecord> found = co_await std::move(asking);
    // A newer question is on its way: its answer is the one to show.
    if (!self || self->recordingsAsked_ != words) co_return;
    // Words and result are stored together before the signal, so a listener that asks again at
    // once gets the full answer.
    self->recordingsFor_ = std::move(words);
    self->recordings_ = std::move(found);
    emit self->changed();
}

// ---- The rows

std::vector<PaletteItem> paletteItems(AppModel& model, QStringView query) {
    // These sources last for one call and have no meeting store: nothing is kept for the next
    // query, and recordings are not searched.
    PaletteSources sources(model, nullptr);
    return paletteItems(model, query, sources);
}

// Sections are appended in the order shown, and the order also carries meaning: the meetings look
// for a join row among the rows made before them, and the context rows leave out what is offered
// by then. Moving a section can therefore bring duplicates as well as change the look.
std::vector<PaletteItem> paletteItems(AppModel& model, QStringView query, PaletteSources& sources) {
    const QStringList words = queryWords(query);
    const bool typed = !words.isEmpty();
    const Timestamp now = coreState(model).exactNow;
    std::vector<PaletteItem> rows;

    // The focused item's draft rows.
    DraftRows draft = draftRows(model, words, query);
    appendAll(rows, std::move(draft.front));
    // Noted now, while `rows` holds nothing but draft rows.
    const bool hadDraftRows = !rows.empty();

    // How the day stands.
    if (typed) {
        // With text, the summary rows decide for themselves whether it asks about the day. With
        // none, the fixed question is put in the user's place, but only if no draft is in focus, a
        // planned stretch comes next and no meeting is about to be joined.
        appendAll(rows, daySummaryRows(model, query.toString().toLower()));
    } else if (!hadDraftRows && day::nextPlannedStretch(model) &&
               std::ranges::none_of(coreState(model).meetings(),
                                    [&](const Meeting& meeting) { return joinsSoon(meeting, model); })) {
        appendAll(rows, daySummaryRows(model, u"what should i do now"));
    }

    // Actions, and the connections still to set up.
    std::vector<PaletteItem> actions = actionRows(model);
    std::vector<PaletteItem> setups;
    // With nothing typed, setup rows appear only as long as no source at all is connected; typed
    // words find them at any time while they are missing.
    const bool nothingConnected = list::connectedSourceNames(model).empty();
    for (SetupRow& setup : setupRows(model))
        if (typed ? setupMatches(setup, words) : nothingConnected) setups.push_back(std::move(setup.row));
    // Before the first connection, setting up matters most and goes above the actions. Otherwise
    // the actions come first; with no words typed, each of them passes the title test.
    if (!coreState(model).prefs().demoMode && nothingConnected && !typed) {
        appendAll(rows, std::move(setups));
        appendAll(rows, std::move(actions));
    } else {
        for (PaletteItem& action : actions)
            if (containsEveryWord(action.title, words)) rows.push_back(std::move(action));
        appendAll(rows, std::move(setups));
    }

    // People and companies: those whose name was typed and who have much
    // open lead; the others come after the list items.
    std::vector<PaletteItem> leading;
    std::vector<PaletteItem> otherPeople;
    if (typed) {
        const PaletteSources::People& known = sources.people();
        // The limit counts matches, not people looked at, and people and companies each have their
        // own. Leading rows use up the same limit as the others.
        const auto take = [&](const std::vector<PaletteSources::Someone>& from, std::size_t limit) {
            std::size_t taken = 0;
            for (const PaletteSources::Someone& someone : from) {
                if (taken == limit) break;
                if (!containsEveryPiece(someone.matchText, words)) continue;
                ++taken;
                PaletteItem row = someoneRow(someone);
                // Leading takes both conditions: with "ann" typed, an Ann with five open things
                // leads and one with four goes below the list items. A match on the address alone
                // never leads.
                row.leads = someone.openCount >= kLeadingOpen && containsEveryPiece(someone.nameText, words);
                (row.leads ? leading : otherPeople).push_back(std::move(row));
            }
        };
        take(known.people, kPeopleShown);
        take(known.companies, kCompaniesShown);
    }
    appendAll(rows, std::move(leading));

    // Meetings on or about to start, unless a join row stands for them.
    std::vector<PaletteItem> laterMeetings;
    if (typed) {
        // The limit covers both groups of meetings together, counted in the order of `comingUp`.
        std::size_t taken = 0;
        std::vector<PaletteItem> soon;
        for (const Meeting& meeting : meetings::comingUp(model)) {
            if (taken == kMeetingsShown) break;
            if (!containsEveryWord(meeting.title, words)) continue;
            ++taken;
            // A meeting under way has a negative difference and passes as long as it has not
            // ended. One starting in 59 minutes counts as soon; one starting in exactly 60 does
            // not.
            const bool onOrSoon = meeting.end > now && meeting.start - now < kMeetingSoon;
            // Looks through the rows made so far, so the actions must be in place already. A
            // meeting with a join row is not dropped but moves down to the later ones.
            const bool joinShown = std::ranges::any_of(rows, [&](const PaletteItem& row) {
                return offersJoin(row, meeting.id);
            });
            (onOrSoon && !joinShown ? soon : laterMeetings).push_back(meetingRow(meeting, model));
        }
        appendAll(rows, std::move(soon));
    }

    // The list items, searched in their texts lower-cased once per change
    // of the list.
    {
        const std::vector<const Loop*> items = searchableItems(model);
        // Each hit keeps its position in the list, which the ordering below takes into account.
        std::vector<std::pair<Hit, std::size_t>> hits;
        if (!typed) {
            // Without words there is nothing to rank: the first five items are shown as they
            // stand, with an empty match.
            for (std::size_t i = 0; i < items.size() && i < kHitsWithoutWords; ++i)
                hits.emplace_back(Hit{items[i], Found{}}, i);
        } else {
            const std::vector<std::optional<SearchText>>& texts = sources.cardTexts();
            const std::vector<Loop>& loops = coreState(model).loops();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Loop* item = items[i];
                // The kept texts are found by the item's offset in the model's vector, which has a
                // meaning only for pointers into it. The range test guards the subtraction and
                // leaves `text` null for an item stored elsewhere.
                const bool inList = !loops.empty() && item >= loops.data() && item < loops.data() + loops.size();
                const std::optional<SearchText>* text = inList ? &texts[std::size_t(item - loops.data())] : nullptr;
                // An item without a kept text, because it is outside the vector or its slot is
                // empty, is searched directly from its fields.
                std::optional<Hit> hit = text && *text ? hitFor(*item, **text, words) : hitFor(*item, words);
                if (hit) hits.emplace_back(std::move(*hit), i);
            }
            std::ranges::stable_sort(hits, [](const auto& a, const auto& b) {
                return hitOrder(a.first, a.second, b.first, b.second);
            });
        }
        for (const auto& [hit, place] : hits)
            rows.push_back(hitRow(*hit.loop, hit.found, words));
    }

    appendAll(rows, std::move(laterMeetings));
    appendAll(rows, std::move(otherPeople));

    if (typed) {
        for (const Activity& entry : sources.searchActivity(words, kActivityShown))
            rows.push_back(activityRow(entry, model));
        // Gives no rows until the store has answered for just these words; the answer then
        // triggers a new run.
        appendAll(rows, recordingRows(sources.recordings(words), model));
        // Two things can be absent here, the function that gives the history and the history
        // itself, and either leaves the section out.
        if (const auto& history = paletteDictationHistory())
            if (const speech::DictationHistory* said = history()) {
                const std::vector<speech::DictationHistoryEntry> entries = saidEntries(said->entries, words);
                for (std::size_t i = 0; i < entries.size() && i < kSaidShown; ++i)
                    rows.push_back(dictationRow(entries[i], model));
            }
    }

    // Gets all the rows so far, because cards and meetings offered there are left out of the found
    // ones. It therefore has to come after the list items and the recordings.
    if (typed) appendAll(rows, contextPaletteRows(model, query, rows));

    if (typed) {
        // The words "later snoozed" are added to each text, so typing "later" lists every put-off
        // item and "ann later" those with Ann.
        std::vector<Loop> later;
        for (const Loop* loop : list::snoozedPointers(model))
            if (containsEveryWord(loop->counterpart + u' ' + loop->title + QStringLiteral(" later snoozed"), words))
                later.push_back(*loop);
        appendAll(rows, laterRows(later, model));
    }

    if (draft.trailing) rows.push_back(std::move(*draft.trailing));
    // These rows come last, so nothing follows that `ends` could hold back, and just the rows are
    // taken.
    appendAll(rows, typedLineRows(model, query, words).rows);
    return rows;
}

QStringList askExamples(AppModel& model) {
    const std::vector<Loop>& loops = coreState(model).loops();
    // Examples are for people who have not added anything yet; a single added item ends them.
    if (std::ranges::any_of(loops, [](const Loop& loop) { return loop.source == LoopSource::added; })) return {};
    QStringList examples;
    const std::vector<Person> known = list::knownPeople(model);
    if (!known.empty()) {
        // The first example uses a real first name from the known people and is left out when
        // there is none.
        const QString first = firstName(known.front().name, QString());
        if (!first.isEmpty()) examples << QStringLiteral("when ") + first + QStringLiteral(" replies, ask about pricing");
    }
    examples << QStringLiteral("dentist Thursday at 3") << QStringLiteral("gym 3 times this week");
    return examples;
}

// ---- The list model

PaletteQuery::PaletteQuery(AppModel& model, meetings::MeetingStore* store, QObject* parent)
    : FollowingRows(parent), model_(model), sources_(model, store), soon_(this, [this] { rebuild(); }),
      prepare_(this, [this] { sources_.prepare(); }) {
    // A changed source calls for two things: new rows, and the kept values computed again ahead of
    // the next typing.
    connect(&sources_, &PaletteSources::changed, this, [this] {
        soon_.ask();
        prepare_.ask();
    });
    rebuild();
    // What a typed line reads is gathered at the next turn of the event
    // loop, before the user can type, and again after it changes.
    prepare_.ask();
}

void PaletteQuery::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    emit queryChanged();
    // The selection returns to the top at once, while the rows for the new text follow with the
    // queued rebuild.
    if (selection_ != 0) {
        selection_ = 0;
        emit selectionChanged();
    }
    soon_.ask();
}

void PaletteQuery::setSelection(int selection) {
    // Keeps the selection within the rows: with three rows, 7 becomes 2. With no rows the upper
    // bound is held at 0, as `std::clamp` needs a range that is not reversed.
    const int clamped = std::clamp(selection, 0, std::max(0, rowCount() - 1));
    if (clamped == selection_) return;
    selection_ = clamped;
    emit selectionChanged();
}

// Stops at the first and last row instead of wrapping round.
void PaletteQuery::moveSelection(int by) { setSelection(selection_ + by); }

// Answers from the rows of the last rebuild, which can lag behind the query; call `settle` first
// when the row has to fit the latest text. An empty list gives none, although the selection is 0
// then.
std::optional<PaletteItem> PaletteQuery::selectedItem() const {
    if (selection_ < 0 || selection_ >= int(rows_.size())) return std::nullopt;
    return rows_[std::size_t(selection_)].item;
}

// Brings a waiting rebuild forward, and does nothing when the rows are up to date.
void PaletteQuery::settle() {
    if (soon_.queued()) rebuild();
}

void PaletteQuery::rebuild() {
    std::vector<PaletteItem> fresh;
    // The tracking callback may run after this object is gone, so it holds a guarded pointer.
    QPointer<PaletteQuery> self(this);
    // Any field the rows were read from asks for the next run when it changes.
    watch_ = withTracking([&] { fresh = paletteItems(model_, query_, sources_); },
                          [self] {
                              if (self) self->soon_.ask();
                          });
    // The model can swap its index for another one, so the connections follow the pointer: the old
    // ones are cut and new ones made only when it differs. These signals are how the answer of a
    // background context search reaches the palette.
    if (ContextIndexState* index = agentsState(model_).contextIndex.get(); index != askWatched_) {
        QObject::disconnect(askWatch_);
        QObject::disconnect(askHitsWatch_);
        askWatched_ = index;
        if (index) {
            askWatch_ = connect(index, &ContextIndexState::askQueryChanged, this, [this] { soon_.ask(); });
            askHitsWatch_ = connect(index, &ContextIndexState::askHitsChanged, this, [this] { soon_.ask(); });
        }
    }
    std::vector<PaletteRow> rows;
    rows.reserve(fresh.size());
    for (PaletteItem& item : fresh) {
        // The identity is taken first, because the next line moves the item and its title away.
        QString id = item.id();
        rows.push_back({std::move(id), std::move(item)});
    }
    follow(std::move(rows));
    // `items_` mirrors `rows_` without the identities and is refilled only after `follow` has
    // taken in the new rows.
    items_.clear();
    items_.reserve(rows_.size());
    for (const PaletteRow& row : rows_)
        items_.push_back(row.item);
    // The new list may be shorter, so the old selection is clamped again: row 8 of ten becomes row
    // 3 when four are left.
    setSelection(selection_);
    emit rowsRebuilt();
}

QVariant PaletteQuery::data(const QModelIndex& index, int role) const {
    // Serves the title under the display role alone; another role, or an index past the rows,
    // gives an empty value.
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole) return {};
    return rows_[std::size_t(index.row())].item.title;
}

} // namespace brx::capture
