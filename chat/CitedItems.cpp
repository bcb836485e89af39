/*
 * Reads citation keys and uses them to find an item's title or to open the item. Both coroutines
 * parse the key, try what the model holds for its source, and then ask the context store for the
 * whole key. Opening has one more step, copying the key when nothing opened. The model can go away
 * while they are suspended, so each checks its ModelPointer after an await before touching the
 * model again.
 */
#include "chat/CitedItems.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace brx::chat {

// The key split at its first ":" into at most two segments, empty ones
// dropped: leading colons only part nothing.
static std::pair<QStringView, std::optional<QStringView>> firstSplit(QStringView key) {
    while (key.startsWith(u':')) key = key.mid(1);
    // The results are views into the caller's key and must not outlive it. "::card:7" gives "card"
    // and "7", and "gmail:work:18c2" gives "gmail" and "work:18c2", as only the first colon after
    // the leading ones splits.
    const qsizetype colon = key.indexOf(u':');
    if (colon < 0) return {key, std::nullopt};
    const QStringView head = key.left(colon);
    const QStringView rest = key.mid(colon + 1);
    // "card:" counts as having no second segment, the same as "card".
    if (rest.isEmpty()) return {head, std::nullopt};
    return {head, rest};
}

// The first segment must equal a word of the table in full once lower-cased, so "GMail:1" is mail
// and "gmails:1" has no source. An empty key has none either.
std::optional<ChatItemKey::Source> ChatItemKey::sourceOf(QStringView key) {
    const QString word = firstSplit(key).first.toString().toLower();
    struct Row {
        const char16_t* word;
        Source source;
    };
    // The words must be lower case, as they are compared with a lower-cased segment. Several words
    // may share a source.
    static constexpr Row rows[] = {
        {u"gmail", Source::email},     {u"email", Source::email},    {u"cal", Source::calendar},
        {u"calendar", Source::calendar}, {u"gcal", Source::calendar}, {u"meeting", Source::meeting},
        {u"slack", Source::slack},     {u"card", Source::card},      {u"granola", Source::granola},
        {u"hubspot", Source::hubspot}, {u"sf", Source::salesforce},  {u"salesforce", Source::salesforce},
    };
    for (const Row& row : rows)
        if (word == QStringView(row.word)) return row.source;
    return std::nullopt;
}

// Mail and calendar keys may carry an account before the id: "gmail:work:18c2" gives account
// "work" and id "18c2", while "gmail:18c2" gives only the id. For other sources the whole rest is
// the id, colons included, so "slack:C1:99" has the id "C1:99". A key without a rest gets an empty
// id, and an unknown source still gets its rest as id.
ChatItemKey ChatItemKey::parse(QStringView key) {
    ChatItemKey parsed;
    parsed.source = sourceOf(key);
    const auto [head, second] = firstSplit(key);
    Q_UNUSED(head);
    const QStringView rest = second.value_or(QStringView());
    if (parsed.source == Source::email || parsed.source == Source::calendar) {
        const auto [account, id] = firstSplit(rest);
        if (id) {
            parsed.account = account.toString();
            parsed.id = id->toString();
            return parsed;
        }
    }
    parsed.id = rest.toString();
    return parsed;
}

std::optional<QString> ChatItemKey::linkFromRef(QStringView ref) {
    const QJsonDocument document = QJsonDocument::fromJson(ref.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    // This order decides which address wins, not the order in the JSON. A value that is not a
    // string or not a usable web address is passed over and the next name tried.
    for (const char* key : {"permalink", "url", "link", "htmlLink", "webLink"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString()) continue;
        const QUrl url(value.toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // The host and scheme tests keep relative addresses and other schemes, such as mailto,
        // from being opened. The text is returned as it was written, not as QUrl would format it.
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http"))
            return value.toString();
    }
    return std::nullopt;
}

} // namespace brx::chat

#include "chat/ChatHub.h"
#include "chat/ChatHubSubjects.h"
#include "context/ContextLayer.h"
#include "context/ContextStore.h"
#include "data/Focus.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/OpenMeeting.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "model/records/ProductHome.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat {

namespace {

// Looks in the core state's meetings first, then in the week's. The pointer leads into those
// lists, so it must not be kept across a co_await or a change to them; both callers use it up at
// once.
const Meeting* calendarMeeting(const AppModel& model, const QString& id) {
    for (const std::vector<Meeting>* list : {&coreState(model).meetings(), &dayState(model).weekMeetings()})
        for (const Meeting& meeting : *list)
            if (meeting.id == id) return &meeting;
    return nullptr;
}

// Returns a copy, which stays valid when the list changes. Unlike chatLoopForMailKey it does not
// look at status or snooze, so a card key also finds an item that is no longer open.
std::optional<Loop> loopWithID(const AppModel& model, const QString& id) {
    for (const Loop& loop : coreState(model).loops())
        if (loop.id == id) return loop;
    return std::nullopt;
}

// Opens a cited card. In the glass look a card of the list opens beside it
// as a click on its row opens it: Today comes back with the pages over the
// list closed, and the card takes the focus. A card the list does not show,
// and every card in the other looks, goes to the app's item opener.
void showCitedLoop(AppModel& model, const QString& id) {
    if (list::usesGlassSea(model)) {
        // The item must be in the list as shown, not just in the model, since focusing a row needs
        // the row to be there.
        const std::vector<Loop> shown = listLoops(model);
        if (std::ranges::any_of(shown, [&](const Loop& loop) { return loop.id == id; })) {
            ListState& state = listState(model);
            if (state.productHome() != ProductHome::today) state.setProductHome(ProductHome::today);
            state.setPaletteOpen(false);
            state.setHistoryOpen(false);
            state.setShortcutsOpen(false);
            state.setPeopleOpen(false);
            state.setPersonOpen(std::nullopt);
            list::focusLoop(model, id);
            return;
        }
    }
    showItemFromSimpleLook(model, id);
}

// The context store's hit for the whole key; none without a store.
QCoro::Task<std::optional<ContextHit>> contextHit(AppModel& model, QString key) {
    const std::shared_ptr<ContextLayer> layer = agentsState(model).contextLayer;
    if (!layer || !layer->store) co_return std::nullopt;
    // The coroutine's own share of the store keeps it alive while the answer is awaited, even if
    // the agents state drops its layer meanwhile.
    std::shared_ptr<ContextStore> store = layer->store;
    QCoro::Task<std::optional<ContextHit>> asking = store->hit(std::move(key));
    co_return co_await std::move(asking);
}

} // namespace

// The first match in the order of the model's list wins. A key with another source or an empty id
// finds nothing.
std::optional<Loop> chatLoopForMailKey(const AppModel& model, const ChatItemKey& key) {
    if (key.source != ChatItemKey::Source::email || key.id.isEmpty()) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    for (const Loop& loop : coreState(model).loops()) {
        if (!loop.gmail || loop.gmail->threadId != key.id || loop.status != LoopStatus::open) continue;
        // A snooze that ends exactly now no longer hides the item.
        if (loop.snoozedUntil && *loop.snoozedUntil > now) continue;
        // Accounts rule an item out only when both are known and differ, so a key without an
        // account matches the thread in whichever account comes first.
        if (key.account && loop.gmail->account && key.account->toLower() != loop.gmail->account->toLower()) continue;
        return loop;
    }
    return std::nullopt;
}

// The item's heading (the first name of its person, as a list of one item
// heads it) when it has one, else its counterpart label; then its ask line.
QString chatLoopTitle(const Loop& loop) {
    const QString head = counterpartFirstName(loop).value_or(loop.counterpartLabel());
    return head + QStringLiteral(" \u00B7 ") + shortenAsk(askText(loop), loop.counterpart);
}

// The key is taken by value because the coroutine may outlive the caller's string. A source whose
// own lookup finds nothing falls through to the context store, which is also the only place asked
// for Slack, Granola, HubSpot, Salesforce and unknown sources.
QCoro::Task<std::optional<QString>> chatItemTitle(AppModel& model, QString key) {
    ModelPointer alive(&model);
    const ChatItemKey parsed = ChatItemKey::parse(key);
    using S = ChatItemKey::Source;
    if (parsed.source == S::email)
        if (const auto loop = chatLoopForMailKey(model, parsed)) co_return chatLoopTitle(*loop);
    if (parsed.source == S::calendar)
        if (const Meeting* meeting = calendarMeeting(model, parsed.id)) co_return meeting->title;
    if (parsed.source == S::meeting) {
        QCoro::Task<std::optional<ChatMeetingDetails>> looking = chatMeeting(model, parsed.id);
        const std::optional<ChatMeetingDetails> details = co_await std::move(looking);
        // The details could still be used here, but the lookup below needs the model, so a model
        // that has gone ends the search.
        if (!alive) co_return std::nullopt;
        if (details) co_return details->title;
    }
    if (parsed.source == S::card)
        if (const auto loop = loopWithID(model, parsed.id)) co_return chatLoopTitle(*loop);
    QCoro::Task<std::optional<ContextHit>> asking = contextHit(model, key);
    const std::optional<ContextHit> hit = co_await std::move(asking);
    if (!alive || !hit) co_return std::nullopt;
    const QString title = hit->title.trimmed();
    // A blank title counts as unknown, so the caller can show the kind of item instead.
    if (title.isEmpty()) co_return std::nullopt;
    co_return title;
}

// Tries the ways to open the item from the most direct to the least and answers true at the first
// that works. A branch that fails breaks out of the switch to the context hit's link instead of
// returning.
QCoro::Task<bool> openChatItem(AppModel& model, QString key) {
    ModelPointer alive(&model);
    const ChatItemKey parsed = ChatItemKey::parse(key);
    using S = ChatItemKey::Source;
    // An unset opener counts as a link that did not open, so the next way is tried. The lambda
    // holds the model by reference: after an await, call it only once `alive` has been checked.
    const auto openLink = [&model](const QString& url) {
        const auto& open = agentsState(model).chats().openLink;
        return open && open(url);
    };
    // A key without a source is treated like Slack, which has no case of its own: both take the
    // default and go straight to the context store.
    switch (parsed.source.value_or(S::slack)) {
    case S::email:
        if (const auto loop = chatLoopForMailKey(model, parsed)) {
            showCitedLoop(model, loop->id);
            co_return true;
        }
        // No open item matches the thread, so it is opened in Gmail on the web, with the account
        // when the key names one.
        if (!parsed.id.isEmpty())
            if (const std::optional<Url> web = gmailWebURL(parsed.id, parsed.account); web && openLink(web->text))
                co_return true;
        break;
    case S::calendar:
        if (const Meeting* meeting = calendarMeeting(model, parsed.id);
            meeting && meeting->htmlLink && openLink(meeting->htmlLink->text))
            co_return true;
        break;
    case S::meeting: {
        QCoro::Task<std::optional<ChatMeetingDetails>> looking = chatMeeting(model, parsed.id);
        const std::optional<ChatMeetingDetails> details = co_await std::move(looking);
        if (!alive) co_return false;
        // The details serve only as proof that the meeting can be found; the page is opened by its
        // id.
        if (details) {
            meetings::openMeeting(*alive, parsed.id);
            co_return true;
        }
        break;
    }
    case S::card:
        if (const auto loop = loopWithID(model, parsed.id)) {
            showCitedLoop(model, loop->id);
            co_return true;
        }
        break;
    default: break;
    }
    QCoro::Task<std::optional<ContextHit>> asking = contextHit(model, key);
    const std::optional<ContextHit> hit = co_await std::move(asking);
    if (!alive) co_return false;
    if (hit)
        if (const std::optional<QString> link = ChatItemKey::linkFromRef(hit->ref); link && openLink(*link))
            co_return true;
    // The whole key is copied, source and account included, not just the id. The answer is false
    // even when no copy function is set.
    if (const auto& copy = agentsState(*alive).chats().copy) copy(key);
    co_return false;
}

} // namespace brx::chat
