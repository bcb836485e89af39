/*
 * Applies one read of a connector to the model's list of loops, and closes a connector's cards on
 * request. Items are sorted, cut to a maximum and matched to cards by an id made of connector and
 * item; each then leads to a new card, an update, a reopening or another check-off at the service.
 * After a whole read, cards whose item is missing close, at once or after a second read, and old
 * done cards go. The check-off is the one wait, so places found before it must be looked up again.
 * Ids in doubt are kept in the sources state between reads.
 */
#include "connectors/RecipeCards.h"

#include "connectors/ConnectorWrites.h"
#include "data/MailAndClosing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/PillHold.h"
#include "model/Problems.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/LocalTime.h"
#include "model/records/Person.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using connectors::ConnectorIdentity;
using connectors::ConnectorItem;
using Found = std::optional<std::pair<QString, QString>>;

const QString kMarkedDone = QStringLiteral("Marked done");

bool isMessageVerb(const QString& word) {
    static const QSet<QString> verbs{
        QStringLiteral("send"),  QStringLiteral("email"), QStringLiteral("e-mail"), QStringLiteral("reply"),
        QStringLiteral("write"), QStringLiteral("ask"),   QStringLiteral("tell"),   QStringLiteral("share"),
        QStringLiteral("forward"), QStringLiteral("ping"), QStringLiteral("update"), QStringLiteral("follow"),
        QStringLiteral("remind"), QStringLiteral("thank")};
    return verbs.contains(lowercased(word));
}

bool startsUpperCase(QStringView word) {
    if (word.isEmpty())
        return false;
    qsizetype width = 0;
    return QChar::isUpper(codePointAt(word, 0, &width));
}

QString trimmedOfPunctuation(QStringView word) {
    return trimmedWhere(word, [](char32_t c) { return QChar::isPunct(c); }).toString();
}

// The people the user deals with, gathered once per read and only when a
// title asks for them.
class PeopleLookup {
  public:
    explicit PeopleLookup(const AppModel& model) : model_(model) {}

    // Compares whole words from the start of each name, ignoring case, so "dadi" finds a person
    // whose first name is Dadi, but "Dad" does not. Matches with different addresses make the name
    // ambiguous and give none. Entries that share one address count as one person, and the last
    // entry's name is returned.
    Found knownPersonNamed(const QString& written) {
        if (!people_)
            gather();
        const QStringList words = written.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return std::nullopt;
        const Person* first = nullptr;
        QString address;
        for (const Person& person : *people_) {
            const QStringList name = person.name.split(u' ', Qt::SkipEmptyParts);
            if (name.size() < words.size())
                continue;
            bool matches = true;
            for (qsizetype i = 0; i < words.size() && matches; ++i)
                matches = equalsIgnoringCase(name[i], words[i]);
            if (!matches)
                continue;
            const QString email = lowercased(*person.email);
            if (first && email != address)
                return std::nullopt;
            first = &person;
            address = email;
        }
        if (!first)
            return std::nullopt;
        return std::make_pair(first->name, address);
    }

  private:
    // The user's own addresses and no-reply addresses are left out, so a title can't make the user
    // or an automatic sender the counterpart.
    void gather() {
        TextSet own;
        for (const GoogleAccount& account : sourcesState(model_).googleAccounts())
            if (account.email)
                own.insert(lowercased(*account.email));
        people_.emplace();
        for (Person& person : list::knownPeople(model_))
            if (person.email && !person.email->isEmpty() && !isNoReplyAddress(*person.email) &&
                !own.contains(lowercased(*person.email)))
                people_->push_back(std::move(person));
    }

    const AppModel& model_;
    // Unset means not gathered yet; an empty list means nobody was found, and is not gathered
    // again.
    std::optional<std::vector<Person>> people_;
};

// Looks at capitalised words after the verb, in pairs before singles. In "Tell Dadi Friday works"
// the pair "Dadi Friday" finds no one, so "Dadi" is tried alone, then "Friday" alone, since
// "works" is lower case.
Found personIn(PeopleLookup& people, const QString& title) {
    std::vector<QString> words;
    for (const QString& raw : title.split(u' ', Qt::SkipEmptyParts))
        words.push_back(trimmedOfPunctuation(raw));
    if (words.empty() || !isMessageVerb(words.front()))
        return std::nullopt;
    std::vector<std::pair<QString, QString>> found;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (!startsUpperCase(word) || characterCount(word) < 2)
            continue;
        // The pair goes first because a full name can settle who is meant when several people
        // share a first name. Skipping the second word keeps it from being looked up again by
        // itself.
        if (i + 1 < words.size() && startsUpperCase(words[i + 1])) {
            if (Found both = people.knownPersonNamed(word + u' ' + words[i + 1])) {
                found.push_back(std::move(*both));
                ++i;
                continue;
            }
        }
        if (Found one = people.knownPersonNamed(word))
            found.push_back(std::move(*one));
    }
    if (found.empty())
        return std::nullopt;
    for (const auto& person : found)
        if (person.second != found.front().second)
            return std::nullopt;
    return found.front();
}

std::optional<Timestamp> startOfDay(Timestamp t) {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return localMoment(localDate(t, zone), QTime(0, 0), zone);
}

bool isTheConnectors(const Loop& loop, const QString& id) { return loop.connector && loop.connector->id == id; }

Loop newCard(const ConnectorItem& item, const QString& cardID, const ConnectorIdentity& connector,
             const ConnectorRef& ref, std::optional<Timestamp> dueDay, const Found& person, Timestamp now) {
    Loop loop;
    loop.id = cardID;
    loop.source = Loop::Source::added;
    loop.kind = Loop::Kind::promise;
    loop.status = Loop::Status::open;
    loop.title = item.title;
    loop.why = QStringLiteral("From ") + connector.name;
    loop.rank = connectors::kConnectorCardRank;
    loop.receivedAt = now;
    loop.link = ref.url;
    loop.addedAt = kDistantPast;
    loop.connector = ref;
    PromiseRef promise;
    promise.meetingEnd = now;
    promise.dueDate = dueDay;
    promise.forMe = true;
    if (person) {
        loop.counterpart = person->first;
        loop.counterpartEmail = person->second;
        promise.forMe.reset();
    }
    loop.promise = std::move(promise);
    return loop;
}

// The open card follows its item: title, due day, reference, link, and the
// person the title names.
void updateCard(Loop& l, const ConnectorItem& item, bool titleChanged, const Found& person, const ConnectorRef& ref,
                std::optional<Timestamp> dueDay) {
    // The draft and writingSince are cleared together, as both belong to the counterpart the card
    // had until now.
    const auto dropDraft = [&l] {
        l.draft.reset();
        if (l.promise)
            l.promise->writingSince.reset();
    };
    // The caller asks for a person just when the card has no counterpart or the title changed.
    // With the title unchanged and a counterpart set, neither branch runs, and the counterpart and
    // draft stay as they are.
    if (person) {
        // person->second is already lowercased, so the stored address is lowercased too before
        // comparing; a reworded title that still names the same address keeps the draft.
        if (titleChanged && (!l.counterpartEmail || lowercased(*l.counterpartEmail) != person->second))
            dropDraft();
        l.counterpart = person->first;
        l.counterpartEmail = person->second;
        if (l.promise)
            l.promise->forMe.reset();
    } else if (titleChanged && !l.counterpart.isEmpty()) {
        l.counterpart.clear();
        l.counterpartEmail.reset();
        if (l.promise)
            l.promise->forMe = true;
        dropDraft();
    }
    l.title = item.title;
    if (l.promise)
        l.promise->dueDate = dueDay;
    l.connector = ref;
    l.link = ref.url;
}

// Cards closed because the item went missing or the connector was disconnected reopen as soon as
// the item is listed. Others reopen when the due day lies after the closing day: closed on the
// 10th, an item moved to the 12th reopens, one still due on the 10th does not.
bool reopensFor(const Loop& card, std::optional<Timestamp> dueDay, const ConnectorIdentity& connector) {
    const QString& resolution = card.resolution.value_or(QString());
    // These texts are compared letter for letter with the ones written by applyConnectorItems()
    // and disconnectRecipe(), so a change of wording has to be made in both places.
    if (resolution == QStringLiteral("Done or moved in ") + connector.name ||
        resolution == connector.name + QStringLiteral(" disconnected"))
        return true;
    if (!dueDay || !card.closedAt)
        return false;
    const std::optional<Timestamp> closedDay = startOfDay(*card.closedAt);
    return closedDay && *dueDay > *closedDay;
}

// A done card whose item the service still lists although the user (or a
// sent reply) finished it, and no check-off was confirmed.
bool awaitsCheckOff(const Loop& card) {
    const bool finished = card.resolution == kMarkedDone || (card.connector && card.connector->keptBySend == true);
    return finished && !(card.connector && card.connector->completed == true);
}

// Where the connector's cards stand in the list, found in one pass: good
// until the next wait (in between, the list changes only by the cards this
// read adds at its end and changes in place).
class CardPlaces {
  public:
    CardPlaces(const AppModel& model, const QString& prefix) : model_(model), prefix_(prefix) {}
    void forget() { places_.reset(); }
    // The card with `id`, or none.
    std::optional<std::size_t> find(const QString& id) {
        // Built on first use, with only this connector's cards; if an id appears twice, the first
        // place is kept.
        if (!places_) {
            places_.emplace();
            const std::vector<Loop>& loops = coreState(model_).loops();
            for (std::size_t i = 0; i < loops.size(); ++i)
                if (loops[i].id.startsWith(prefix_) && !places_->contains(loops[i].id))
                    places_->insert(loops[i].id, i);
        }
        const auto it = places_->constFind(id);
        const std::vector<Loop>& loops = coreState(model_).loops();
        if (it == places_->cend() || it.value() >= loops.size() || loops[it.value()].id != id)
            return std::nullopt;
        return it.value();
    }
    // A new card stands at the end, so its place is the size less one. This has to run after
    // addLoop().
    void added(const QString& id) {
        if (places_) places_->insert(id, coreState(model_).loops().size() - 1);
    }

  private:
    const AppModel& model_;
    QString prefix_;
    std::optional<QHash<QString, std::size_t>> places_;
};

} // namespace

std::optional<std::pair<QString, QString>> connectors::personInItemTitle(const AppModel& model, const QString& title) {
    PeopleLookup people(model);
    return personIn(people, title);
}

QCoro::Task<bool> connectors::applyConnectorItems(AppModel& model, std::vector<ConnectorItem> items, bool whole,
                                                  ConnectorIdentity connector,
                                                  std::function<std::optional<Url>(const QString&)> itemURL) {
    const QString prefix = connector.id + u':';
    QSet<QString> listed;
    listed.reserve(qsizetype(items.size()));
    // Collected before the list is cut, so with 40 items 30 are applied, but all 40 still count as
    // listed and keep their cards from closing.
    for (const ConnectorItem& item : items)
        listed.insert(prefix + item.id);
    // Sorting before the cut keeps the items due soonest. Items without a due time go last, and
    // equal times stay in the service's order.
    std::stable_sort(items.begin(), items.end(), [](const ConnectorItem& a, const ConnectorItem& b) {
        return a.due.value_or(kDistantFuture) < b.due.value_or(kDistantFuture);
    });
    if (items.size() > kMostConnectorItems)
        items.resize(kMostConnectorItems);

    ModelPointer self(&model);
    PeopleLookup people(model);
    PillHold pill(model);
    CardPlaces places(model, prefix);
    // `items` is this call's own copy, and each card is found again by its id
    // after every wait: other work may change the list meanwhile.
    for (const ConnectorItem& item : items) {
        const QString cardID = prefix + item.id;
        ConnectorRef ref;
        ref.id = connector.id;
        ref.name = connector.name;
        ref.symbol = connector.symbol;
        ref.item = item.id;
        ref.url = itemURL ? itemURL(item.id) : std::nullopt;
        const std::optional<Timestamp> dueDay = item.due ? startOfDay(*item.due) : std::nullopt;
        const Timestamp now = coreState(*self).exactNow;

        std::optional<std::size_t> at = places.find(cardID);
        if (!at) {
            addLoop(*self, newCard(item, cardID, connector, ref, dueDay, personIn(people, item.title), now));
            places.added(cardID);
            continue;
        }
        const Loop* found = &coreState(*self).loops()[*at];
        if (found->status == Loop::Status::done) {
            if (!reopensFor(*found, dueDay, connector)) {
                if (awaitsCheckOff(*found)) {
                    pill.release();
                    QCoro::Task<bool> writing = writeConnectorItem(*self, ref, /*reopen=*/false);
                    const bool written = co_await std::move(writing);
                    // The model may have been destroyed during the wait; nothing of it may be
                    // touched after that.
                    if (!self)
                        co_return false;
                    pill.take();
                    // Other work may have moved cards in the meantime, so the places are dropped,
                    // and the pointer found, taken before the wait, is not used again.
                    places.forget();
                    if (written)
                        list::setConnectorCompleted(*self, cardID, true);
                }
                continue;
            }
            // A reopened card goes on to the same update as an open one. Its place and pointer are
            // fetched anew, since reopening may change the list.
            list::reopenConnectorItem(*self, cardID);
            at = places.find(cardID);
            if (!at)
                continue;
            found = &coreState(*self).loops()[*at];
        }
        const bool titleChanged = !textEquals(found->title, item.title);
        const Found person = found->counterpart.isEmpty() || titleChanged ? personIn(people, item.title) : Found();
        coreState(*self).mutateLoops(
            [&](std::vector<Loop>& list) { updateCard(list[*at], item, titleChanged, person, ref, dueDay); });
        scheduleSave(*self);
    }

    // In a partial list a missing item says nothing, so no card closes or is removed.
    if (!whole) {
        scheduleSave(*self);
        co_return true;
    }

    // A whole list that would empty most of the connector's cards at once may
    // be a wrong answer (another account, a service fault) rather than the
    // user's work: those items are only doubted, and close when the next
    // whole read leaves them out again. Items the last read already left out
    // are confirmed and close whatever else this read says.
    TextSet& doubted = sourcesState(*self).connectorGoneDoubted[connector.id];
    std::vector<QString> gone;
    TextSet fresh;
    std::size_t open = 0;
    for (const Loop& loop : coreState(*self).loops()) {
        if (!isTheConnectors(loop, connector.id) || loop.status != Loop::Status::open)
            continue;
        ++open;
        if (listed.contains(loop.id))
            continue;
        if (doubted.contains(loop.id))
            gone.push_back(loop.id);
        else
            fresh.insert(loop.id);
    }
    // With 10 open cards, 4 newly missing are believed (8 is not above 10) and 6 are not (12 is).
    // Up to 3 are believed at any size, so a short list can be emptied in one read.
    const bool believed = fresh.size() <= 3 || fresh.size() * 2 <= open;
    if (believed)
        gone.insert(gone.end(), fresh.begin(), fresh.end());
    // Replaces the old set instead of adding to it, so an item that came back is no longer in
    // doubt. Moving fresh has to come after its copy into gone.
    doubted = believed ? TextSet() : std::move(fresh);
    const QString movedText = QStringLiteral("Done or moved in ") + connector.name;
    for (const QString& id : gone)
        google::closeOnItsOwn(*self, id, movedText, std::nullopt, std::nullopt);
    if (!believed) {
        pill.release();
        scheduleSave(*self);
        co_return false;
    }

    const Timestamp now = coreState(*self).exactNow;
    // A done card stays as long as its item is listed; without it the next read would make a new
    // open card for the same item. A card without a closing time counts as closed now, so its age
    // is 0 and it stays.
    const auto isOld = [&](const Loop& loop) {
        return isTheConnectors(loop, connector.id) && loop.status == Loop::Status::done && !listed.contains(loop.id) &&
               now - loop.closedAt.value_or(now) > kConnectorCardsKept;
    };
    const std::vector<Loop>& loops = coreState(*self).loops();
    if (std::any_of(loops.begin(), loops.end(), isOld))
        coreState(*self).mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, isOld); });
    pill.release();
    scheduleSave(*self);
    co_return true;
}

// Takes cards in any state but done, where the missing-item pass takes open ones. The ids are
// collected first because closing changes the list being walked.
void connectors::closeConnectorCards(AppModel& model, const QString& connectorID, const QString& text) {
    std::vector<QString> open;
    for (const Loop& loop : coreState(model).loops())
        if (isTheConnectors(loop, connectorID) && loop.status != Loop::Status::done)
            open.push_back(loop.id);
    for (const QString& id : open)
        google::closeOnItsOwn(model, id, text, std::nullopt, std::nullopt);
}

} // namespace brx
