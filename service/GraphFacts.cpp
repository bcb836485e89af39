/*
 * Builds the facts this computer offers the graph service, and the digests of chosen ones. Both
 * public calls run one builder: without a key set it makes everything and replaces the body memo,
 * with one it skips what was not asked for and leaves the memo alone. A collector filters by key,
 * drops facts that have no body and stamps the rest with one time and device. Scans, meetings,
 * calendar facts and drafts follow only while the list is shared with the service.
 */
#include "service/GraphFacts.h"

#include "data/DataSharing.h"
#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/AboutYouFile.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/PrepStepsChanges.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/GraphOneList.h"
#include "model/records/Interaction.h"
#include "model/records/RelationshipTally.h"
#include "model/records/WritingMemory.h"
#include "service/AccountKey.h"
#include "service/ApplyManagedSettings.h"
#include "service/CrossMacSync.h"
#include "service/GraphCards.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/GraphScans.h"
#include "service/GraphWiring.h"
#include "state/ManagedSettings.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

// The about-me note travels cut to this many characters.
constexpr qsizetype kAboutNoteLength = 4000;

// Cards from these sources are kept out of both the card facts and the draft facts.
bool isAgentSource(LoopSource s) {
    return s == LoopSource::claudeCode || s == LoopSource::codex || s == LoopSource::cursor;
}

// Collects the offered facts in order. A null key set means that everything is wanted. The various
// want checks only save work early; append makes the final decision, so a caller that checks too
// loosely still adds nothing unasked for.
class FactList {
  public:
    FactList(Timestamp now, QString device, const TextSet* only)
        : now_(now), device_(std::move(device)), only_(only) {
        if (!only_)
            return;
        // The ids are cut out of the keys once: "loop|abc" loses its five-character prefix and
        // leaves "abc". This relies on the kind, a bar and the id being the form that factKey
        // makes.
        for (const QString& key : *only_) {
            if (key.startsWith(u"loop|"))
                cardIDs_.insert(key.mid(5));
            else if (key.startsWith(u"draft|"))
                draftIDs_.insert(key.mid(6));
        }
    }
    // Whether the card (or draft) fact of card `id` may be wanted, without
    // making its key: asked for a few keys, most cards are passed over.
    bool mayWantCard(const QString& id) const { return !only_ || cardIDs_.contains(id); }
    bool mayWantDraft(const QString& id) const { return !only_ || draftIDs_.contains(id); }
    // Whether the fact under this key is wanted: every one, or those asked for.
    bool wants(const QString& key) const { return !only_ || only_->contains(key); }
    // With no key set the answer comes before factKey builds a text.
    bool wants(const QString& kind, const QString& id) const { return !only_ || wants(service::factKey(kind, id)); }
    // Whether any fact of this kind is wanted.
    bool wantsKind(QStringView kind) const {
        if (!only_)
            return true;
        // The bar must follow directly, so the kind "person" matches "person|x" but not
        // "personal|x". The size is checked before the character after the kind is read.
        for (const QString& key : *only_)
            if (key.startsWith(kind) && key.size() > kind.size() && key[kind.size()] == u'|')
                return true;
        return false;
    }
    // Whether any calendar fact may be wanted: the calendar's facts are of
    // kinds of its own, so any key of a kind made elsewhere here does.
    bool wantsCalendar() const {
        if (!only_)
            return true;
        // A new kind made in this builder belongs in this list too; otherwise asking for one of
        // its keys would also run the calendar hook.
        static const char16_t* const kMadeHere[] = {u"loop",       u"interaction", u"writing", u"person",
                                                    u"preference", u"scan",        u"meeting", u"draft"};
        for (const QString& key : *only_) {
            const QStringView kind = QStringView(key).left(key.indexOf(u'|'));
            if (std::none_of(std::begin(kMadeHere), std::end(kMadeHere),
                             [&](const char16_t* k) { return kind == QStringView(k); }))
                return true;
        }
        return false;
    }
    // Takes the body apart into the fact's value and the digest kept beside it. A missing body,
    // whether it could not be encoded or was over the limit, leaves the fact out without an error.
    void append(const QString& kind, const QString& id, std::optional<QString> account,
                std::optional<GraphBodies::Body> body, std::optional<bool> deleted = std::nullopt) {
        if (!body || !wants(kind, id))
            return;
        out_.push_back({GraphFact{kind, id, std::move(account), std::move(body->value), deleted, now_, device_},
                        std::move(body->digest)});
    }
    // Moves the facts out, so it is called once, as the last use of the list.
    std::vector<service::OfferedFact> take() { return std::move(out_); }

  private:
    // One moment for the whole list, so facts of the same call never differ in their stamp.
    Timestamp now_;
    QString device_;
    // Borrowed, not owned: the caller's set must outlive this list.
    const TextSet* only_;
    // Hashed: every card of a long list is looked up.
    QSet<QString> cardIDs_;
    QSet<QString> draftIDs_;
    std::vector<service::OfferedFact> out_;
};

} // namespace

SyncedPreferences service::syncedPreferences(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    SyncedPreferences s = syncedPreferencesOf(prefs);
    // A choice the organisation manages is left out, so it does not reach the other computers as
    // the user's own setting.
    if (listState(model).managed(QStringLiteral("KeepConnectionsInAccount"))) s.keepsConnections.reset();
    if (data::dataSharingAgreed(model))
        s.agreedPolicy = prefs.dataSharingVersion.value_or(1);
    return s;
}

namespace {

// The facts of graphFacts, or only those under the keys of `only`. Asked for
// some keys, the memo is read but left as it stands.
std::vector<service::OfferedFact> factsOf(AppModel& model, Timestamp now, const TextSet* only) {
    // Aliases are included, so a card that came in through an alias counts as read here.
    const TextSet mine = service::ownAccountKeys(model);
    const bool shared = service::sharesListWithService(model);
    FactList facts(now, service::graphDevice(model), only);
    // A card or ending without an account passes even while the list is not shared. The key is
    // lowered because the set holds lower-case keys.
    const auto readHere = [&](const std::optional<QString>& key) {
        return !key || shared || mine.contains(lowercased(*key));
    };

    // The memo is used by reference and partly emptied below, while the two local maps collect the
    // entries of this call. Entries of cards and endings that are gone are not carried over, so
    // the memo does not grow without end.
    GraphBodies& memo = syncState(model).graphBodies;
    GraphBodies::CardBodies cards;
    GraphBodies::EndingBodies endings;
    qint64 fresh = 0;
    // Worked out once before the loop, since wantsKind walks the whole key set.
    const bool wantsCards = facts.wantsKind(u"loop");
    for (const Loop& card : coreState(model).loops()) {
        if (!wantsCards)
            break;
        // The cheap tests come first; the key, the account and the trimmed copy are made only for
        // cards that pass them.
        if (card.isDemo || isAgentSource(card.source) || card.status == LoopStatus::sending ||
            !facts.mayWantCard(card.id))
            continue;
        const QString factKey = service::factKey(QStringLiteral("loop"), card.id);
        if (!facts.wants(factKey))
            continue;
        std::optional<QString> key = service::accountKey(card);
        if (!readHere(key))
            continue;
        // The memo compares this trimmed copy, not the card itself. A change in something trimming
        // removes, such as a message text, therefore causes no new encoding, while offered times
        // that drop out as `now` advances do.
        const Loop pushed = service::sharedCard(model, card, now);
        std::optional<GraphBodies::Body> body;
        // A second card with the same id takes the first one's entry.
        if (const auto here = cards.find(factKey); here != cards.end()) {
            body = here->second.body;
        } else if (const auto earlier = memo.cards.find(factKey);
                   earlier != memo.cards.end() && earlier->second.from == pushed) {
            // A call for some keys sees only part of the cards, so taking entries out here would
            // cost the next full call its saved bodies.
            if (only) {
                body = earlier->second.body;
            } else {
                // The previous memo is replaced below: its entry moves over
                // rather than being copied.
                auto node = memo.cards.extract(earlier);
                // Read before the insert, which leaves the node handle empty.
                body = node.mapped().body;
                cards.insert(std::move(node));
            }
        } else {
            body = service::factBody(pushed);
            // An absent body is remembered too, so a card over the limit is not encoded again on
            // each push while it stays the same.
            cards.insert_or_assign(factKey, GraphBodies::Written<Loop>{pushed, body});
            ++fresh;
        }
        facts.append(QStringLiteral("loop"), card.id, std::move(key), std::move(body));
    }

    // Endings that share an id give one fact, that of the first in the list. The wanted test runs
    // before the id is recorded.
    std::set<QString> seen;
    const bool wantsEndings = facts.wantsKind(u"interaction");
    for (const Interaction& ending : listState(model).interactions()) {
        if (!wantsEndings)
            break;
        if (!readHere(ending.account))
            continue;
        const QString id = service::endingID(ending);
        const QString factKey = service::factKey(QStringLiteral("interaction"), id);
        if (!facts.wants(factKey) || !seen.insert(id).second)
            continue;
        // When only some keys are asked for, the entry lands in the local map and is discarded
        // with it; the memo is passed here only as the previous one.
        std::optional<GraphBodies::Body> body = service::endingBody(factKey, ending, memo.endings, endings, fresh);
        facts.append(QStringLiteral("interaction"), id, ending.account, std::move(body));
    }
    // Must come after both loops, which still read the old memo, and must not be skipped on a full
    // call: the card loop has moved entries out of memo.cards, and only this assignment makes it
    // whole again.
    if (!only) {
        memo.cards = std::move(cards);
        memo.endings = std::move(endings);
        memo.written += fresh;
    }

    // With no rules, no learned dates and nothing taught there is no fact at all. Edits alone do
    // not bring one about.
    const WritingMemory& writing = listState(model).writing();
    if (facts.wants(QStringLiteral("writing"), QStringLiteral("rules")) &&
        (!writing.emailRules.empty() || !writing.slackRules.empty() || !writing.removedRules.empty() ||
         !writing.learnedAt.empty() || writing.taught)) {
        // Cleared on a copy, so the edits stay in the local memory and out of the pushed body.
        WritingMemory rules = writing;
        rules.edits.clear();
        facts.append(QStringLiteral("writing"), QStringLiteral("rules"), std::nullopt, service::factBody(rules));
    }

    if (facts.wantsKind(u"person"))
        for (auto& [id, steps] : prep::prepStepsFacts(model))
            facts.append(QStringLiteral("person"), id, std::nullopt, service::factBody(steps));

    // The hook may be unset, and when set it may give no text; either way no note is offered.
    if (const auto& about = service::graphWiring().sharedAboutYou;
        about && facts.wants(QStringLiteral("person"), QStringLiteral("about:note"))) {
        if (std::optional<QString> text = about(model)) {
            // Cut at characters as a person sees them, never inside one.
            *text = cutText(*text, kAboutNoteLength);
            facts.append(QStringLiteral("person"), QStringLiteral("about:note"), std::nullopt,
                         service::factBody(AboutYouFact{*text}));
        }
    }

    if (facts.wants(QStringLiteral("preference"), QStringLiteral("settings")))
        facts.append(QStringLiteral("preference"), QStringLiteral("settings"), std::nullopt,
                     service::factBody(service::syncedPreferences(model)));

    // The device id is part of the fact's id, so each computer has a fact of its own and does not
    // replace another's.
    const QString managedID = QStringLiteral("managed:") + service::graphDevice(model);
    if (facts.wants(QStringLiteral("preference"), managedID))
        facts.append(QStringLiteral("preference"), managedID, std::nullopt,
                     service::factBody(ManagedOff{shell::managedOffKeys(model)}));
    if (facts.wants(QStringLiteral("preference"), QStringLiteral("habits")))
        facts.append(QStringLiteral("preference"), QStringLiteral("habits"), std::nullopt,
                     service::factBody(replyHabitsOf(listState(model).relationships())));

    // The hook gives JSON bytes, and bytes that do not parse offer nothing. Passing the parsed
    // value through bodyOfValue encodes it canonically, so the key order in the hook's output does
    // not affect the digest.
    if (const auto& fixes = service::graphWiring().graphFixesFact;
        fixes && facts.wants(QStringLiteral("preference"), QStringLiteral("fixes")))
        if (const std::optional<QByteArray> json = fixes(model, now))
            if (std::expected<JSONValue, DecodeError> value = JSONValue::parse(*json))
                facts.append(QStringLiteral("preference"), QStringLiteral("fixes"), std::nullopt,
                             service::bodyOfValue(std::move(*value)));
    // Everything below needs a shared list; everything above is offered either way.
    if (!shared)
        return facts.take();

    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!facts.wantsKind(u"scan"))
            break;
        if (!account.email)
            continue;
        const QString address = lowercased(*account.email);
        const QString key = QStringLiteral("google:") + address;
        if (!service::mayReadSource(model, key))
            continue;
        facts.append(QStringLiteral("scan"), key, address, service::factBody(service::googleScanState(model, address)));
    }
    // Entered when either kind is wanted; append then drops the facts of the other kind.
    if ((facts.wantsKind(u"scan") || facts.wantsKind(u"meeting")) && dayState(model).granolaConnected() &&
        service::mayReadSource(model, QStringLiteral("granola"))) {
        const QString granola = QStringLiteral("granola");
        facts.append(QStringLiteral("scan"), granola, granola, service::factBody(service::granolaScanState(model)));
        for (const auto& [meeting, findings] : syncState(model).meetingFindings)
            facts.append(QStringLiteral("meeting"), meeting, granola, service::factBody(findings));
    }
    // Only kind, id, account, body and deletion mark are taken from the hook's facts; append sets
    // the time and device itself. A deletion also needs a body that encodes within the limit, or
    // it is left out.
    if (const auto& calendar = service::graphWiring().calendarPushFacts; calendar && facts.wantsCalendar())
        for (GraphFact& fact : calendar(model, now))
            facts.append(fact.kind, fact.id, std::move(fact.account), service::bodyOfValue(std::move(fact.body)),
                         fact.deleted);
    // A second pass over the cards, so that drafts come after all other facts. It needs no account
    // test: past the return above the list is shared, and readHere would let every card through.
    const bool wantsDrafts = facts.wantsKind(u"draft");
    for (const Loop& card : coreState(model).loops()) {
        if (!wantsDrafts)
            break;
        if (card.isDemo || isAgentSource(card.source) || card.source == LoopSource::slack ||
            card.status != LoopStatus::open)
            continue;
        if (!facts.mayWantDraft(card.id) || !facts.wants(QStringLiteral("draft"), card.id))
            continue;
        // A card for which draftFactOf gives nothing adds no fact.
        if (std::optional<DraftFact> draft = draftFactOf(card))
            facts.append(QStringLiteral("draft"), card.id, service::accountKey(card), service::factBody(*draft));
    }
    return facts.take();
}

} // namespace

// The full run, and the only one that replaces the memo and adds to its count of fresh encodings.
std::vector<service::OfferedFact> service::graphFacts(AppModel& model, Timestamp now) {
    return factsOf(model, now, nullptr);
}

TextMap<QString> service::graphDigests(AppModel& model, Timestamp now, const TextSet& keys) {
    // No key could match an empty set, so the walk over the whole state is spared.
    if (keys.empty())
        return {};
    std::vector<std::pair<QString, QString>> pairs;
    // The same builder as the push, so a digest here is made from the same trimmed and canonical
    // body. The bodies are dropped and only key and digest are kept.
    for (OfferedFact& f : factsOf(model, now, &keys))
        pairs.emplace_back(service::factKey(f.fact), std::move(f.digest));
    return service::digestsByKey(pairs);
}

} // namespace brx
