/*
 * Turns the text typed in the palette into rows found by the context index, without making the
 * caller wait. `contextPaletteRows` notes the wanted query in the shared `ContextIndexState`,
 * starts or redirects one background search, and gives no rows until `askQuery` equals the text.
 * `runContextAsk` searches in a loop and writes the hits, then the query they answer, into that
 * same state. From then on `foundPaletteItem` makes rows of the hits, given the cards, meetings
 * and threads that the palette's own rows already stand for. The caller has to ask again once the
 * state has changed to see the answer.
 */
#include "capture/PaletteContextRows.h"

#include "context/ContextIndexSearch.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextPass.h"
#include "context/ContextStore.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/GoogleAccount.h"
#include "model/records/PromiseLens.h"

#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::capture {

namespace {

using Source = ContextItem::Source;

// Searches the index for `query`; while a newer query was asked meanwhile,
// searches for that one instead (or for this one again, when the text came
// back to it while its search was being cancelled), so that at most the running search and the
// latest query's reach the store however fast the user types.
QCoro::Task<> runContextAsk(ModelPointer model, std::shared_ptr<ContextIndexState> index, QString query) {
    // Both are tested again in every round, because the model or the store can go away while the
    // search below is suspended.
    while (model && index->store) {
        // Each search gets a fresh flag, published in `askCancel` for `contextPaletteRows` to set.
        // A reused flag would still be true, and the next search would count as cancelled too.
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        index->askCancel = cancel;
        context::ContextSearch search;
        search.text = query;
        search.limit = kContextHitsAsked;
        // This copy keeps the store alive during the suspended search, even if `index->store` is
        // replaced meanwhile.
        const std::shared_ptr<ContextStore> store = index->store;
        ++index->askSearches;
        std::vector<ContextHit> hits = co_await store->search(std::move(search), cancel);
        if (!model) break;
        // A search cancelled because the text changed answers nothing, even
        // when the text has come back to it since: that query is searched again.
        if (!cancel->load() && index->askAsked == query) {
            // The hits go in before the query, because a matching `askQuery` is what tells readers
            // that `askHits` belongs to their text. The other way round, a listener could pair the
            // new query with the old hits.
            index->setAskHits(std::move(hits));
            index->setAskQuery(query);
            break;
        }
        // With no query wanted any more, the loop ends without storing an answer.
        if (!index->askAsked) break;
        query = *index->askAsked;
    }
    // A set `askCancel` means that a search is running. Were it left behind, `contextPaletteRows`
    // would go on raising a flag that nobody reads and would not start another search.
    index->askCancel.reset();
}

QString dateText(Timestamp at) { return zonedSkeletonText(at, QStringLiteral("yMMMd"), QLocale(), systemZone()); }

} // namespace

// The source decides which fields of the reference a hit must have, and a hit lacking one gives no
// row. The switch fills in command and symbol; the title fallback and the subtitle after it are
// shared by the sources.
std::optional<PaletteItem> foundPaletteItem(const AppModel& model, const ContextHit& hit,
                                            const std::set<QString>& offeredCards,
                                            const std::set<QString>& offeredRecords,
                                            const std::set<QString>& offeredThreads) {
    const TextMap<QString> ref = context::contextRefFields(hit.ref);
    const auto field = [&](const char* name) -> std::optional<QString> {
        const auto found = ref.find(QString::fromLatin1(name));
        return found == ref.end() ? std::nullopt : std::optional(found->second);
    };
    QStringList people;
    // Two names at most: Ann, Bob and Cy give "Ann, Bob".
    for (std::size_t i = 0; i < hit.people.size() && i < 2; ++i)
        people << hit.people[i];
    const QString peopleText = people.join(QStringLiteral(", "));

    PaletteItem row;
    row.group = PaletteItem::Group::found;
    row.title = hit.title;
    row.key = hit.key;
    switch (hit.source) {
    case Source::gmail: {
        const std::optional<QString> thread = field("thread");
        // The hit's whole key is compared here, so `offeredThreads` must hold keys in the same
        // form, prefix and account included.
        if (offeredThreads.contains(hit.key) || !thread) return std::nullopt;
        const std::optional<Url> link = gmailWebURL(*thread, field("account"));
        if (!link) return std::nullopt;
        row.command = palette::OpenLink{*link};
        row.symbol = QStringLiteral("envelope");
        break;
    }
    case Source::calendar: {
        const std::optional<QString> link = field("link");
        if (!link || !Url::isValidText(*link)) return std::nullopt;
        row.command = palette::OpenLink{Url(*link)};
        row.symbol = QStringLiteral("calendar");
        break;
    }
    case Source::slack: {
        const std::optional<QString> channel = field("channel");
        if (!channel) return std::nullopt;
        // Encoding keeps a character in the channel from being read as part of the link's query:
        // "a&b" becomes "a%26b".
        const QString link = QString::fromLatin1(kSlackAppRedirect) + QString::fromLatin1(QUrl::toPercentEncoding(*channel));
        if (!Url::isValidText(link)) return std::nullopt;
        row.command = palette::OpenLink{Url(link)};
        row.symbol = QStringLiteral("number");
        // The hit's own title is replaced by its gist, else by the people, else by a plain phrase,
        // so a Slack row does not reach the "Untitled" fallback.
        row.title = !hit.gist.isEmpty()       ? hit.gist
                    : !peopleText.isEmpty() ? QStringLiteral("A Slack conversation with ") + peopleText
                                            : QStringLiteral("A Slack conversation");
        break;
    }
    case Source::meeting: {
        const std::optional<QString> record = field("record");
        if (!record || offeredRecords.contains(*record)) return std::nullopt;
        row.command = palette::OpenMeeting{*record};
        row.symbol = QStringLiteral("waveform");
        break;
    }
    case Source::card: {
        const std::optional<QString> id = field("loop");
        if (!id || offeredCards.contains(*id)) return std::nullopt;
        const std::vector<Loop>& loops = coreState(model).loops();
        const auto card = std::find_if(loops.begin(), loops.end(), [&](const Loop& l) { return l.id == *id; });
        // The index can still find a card that the list no longer holds. There is nothing to focus
        // then, so the row opens the history.
        if (card == loops.end()) {
            row.command = palette::ShowHistory{};
            row.symbol = QStringLiteral("checkmark.circle");
            break;
        }
        row.symbol = card->kindSymbol();
        // The order matters: a done card goes to the history even if it still has a snooze time. A
        // snooze time later than `exactNow`, or a pending reminder, gives `BringBack`; a snooze
        // time already passed gives `Focus` unless a reminder is pending.
        if (card->status == LoopStatus::done)
            row.command = palette::ShowHistory{};
        else if ((card->snoozedUntil && coreState(model).exactNow < *card->snoozedUntil) ||
                 card->reminderPending())
            row.command = palette::BringBack{*id};
        else
            row.command = palette::Focus{*id};
        break;
    }
    default: return std::nullopt;
    }
    if (row.title.isEmpty()) row.title = QStringLiteral("Untitled");
    row.subtitle = peopleText.isEmpty() ? dateText(hit.at) : peopleText + kPaletteJoin + dateText(hit.at);
    return row;
}

std::vector<PaletteItem> contextPaletteRows(AppModel& model, QStringView typed,
                                            const std::vector<PaletteItem>& rows) {
    // Trimming makes "ann" and "ann " the same query, so a space at the end starts no new search.
    const QString query = typed.trimmed().toString();
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (!index || !index->running || !index->store || !context::shouldIndexContext(model)) return {};
    // Text without search terms returns before `askAsked` is touched, so a search already running
    // is left alone.
    if (context::searchTerms(query).empty()) return {};
    // `askAsked` is the latest query wanted and `askQuery` the latest one answered. Calls repeated
    // with the same text pass by this block, which lets every rebuild of the palette call here.
    if (index->askAsked != query) {
        // While a search runs, raising its flag is enough, since `runContextAsk` then picks up
        // `askAsked` by itself. If "a" is being searched when "ab" and "abc" are typed, only "abc"
        // is searched next. `askAsked` is set before the task starts because the task compares its
        // query with it.
        const bool searching = bool(index->askCancel);
        index->askAsked = query;
        if (searching)
            *index->askCancel = true;
        else
            handOff(runContextAsk(ModelPointer(&model), index, query), "palette context search");
    }
    if (index->askQuery() != query) return {};

    std::set<QString> offeredCards, offeredRecords, offeredThreads;
    for (const PaletteItem& row : rows) {
        if (const auto* focus = std::get_if<palette::Focus>(&row.command)) offeredCards.insert(focus->id);
        if (const auto* back = std::get_if<palette::BringBack>(&row.command)) offeredCards.insert(back->id);
        if (const auto* meeting = std::get_if<palette::OpenMeeting>(&row.command)) offeredRecords.insert(meeting->id);
    }
    // A card whose mail reference names no account is taken to belong to the first Google account,
    // or to the sample account when there is none with an address.
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    const QString fallback = !accounts.empty() && accounts.front().email ? *accounts.front().email
                                                                          : QString::fromLatin1(context::kSampleAccount);
    // Only the prefix and the account are lower-cased; the thread id keeps its case. The result
    // has to equal a hit's key exactly, or the thread would be offered twice.
    for (const Loop& loop : coreState(model).loops())
        if (offeredCards.contains(loop.id) && loop.gmail)
            offeredThreads.insert(lowercased(QStringLiteral("gmail:") + loop.gmail->account.value_or(fallback)) + u':' +
                                  loop.gmail->threadId);

    std::vector<PaletteItem> found;
    for (const ContextHit& hit : index->askHits()) {
        // The limit counts rows and not hits, so dropped hits make room for later ones: of 12
        // hits, seven can be dropped and five rows still appear.
        if (found.size() >= kContextRowsShown) break;
        if (std::optional<PaletteItem> row = foundPaletteItem(model, hit, offeredCards, offeredRecords, offeredThreads))
            found.push_back(std::move(*row));
    }
    return found;
}

} // namespace brx::capture
