// What is open with one person.

#include "people/PersonLedger.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "people/LoopPerson.h"

#include <algorithm>

namespace brx::people {

namespace {

bool isWithPerson(const Loop& loop, const QString& key) {
    const std::optional<Person> person = personOfLoop(loop);
    return person && person->key() == key;
}

bool attends(const Meeting& meeting, const Person& person) {
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        const QString email = lowercased(attendee.email);
        if (person.domain ? email.endsWith(u'@' + lowercased(*person.domain))
                          : person.email && email == lowercased(*person.email))
            return true;
    }
    return false;
}

void sortByRank(std::vector<Loop>& loops) {
    std::stable_sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.rank > b.rank; });
}

void sortByReceived(std::vector<Loop>& loops) {
    std::stable_sort(loops.begin(), loops.end(),
                     [](const Loop& a, const Loop& b) { return a.receivedAt < b.receivedAt; });
}

} // namespace

PersonLedger ledger(const AppModel& model, const Person& person) {
    PersonLedger out;
    out.person = person;
    const QString key = person.key();
    for (const Loop& loop : model.activeLoops()) {
        if (loop.isFromCodingAgent() || !isWithPerson(loop, key))
            continue;
        switch (loop.kind) {
        case Loop::Kind::reply:
        case Loop::Kind::review:
            out.owe.push_back(loop);
            break;
        case Loop::Kind::promise:
            out.promised.push_back(loop);
            break;
        case Loop::Kind::followUp:
            out.waitingOn.push_back(loop);
            break;
        default:
            break;
        }
    }
    for (const Loop& loop : model.core().loops())
        if (loop.kind == Loop::Kind::reminder && loop.status != Loop::Status::done && isWithPerson(loop, key))
            out.toRaise.push_back(loop);
    sortByRank(out.owe);
    sortByRank(out.promised);
    sortByReceived(out.waitingOn);
    sortByReceived(out.toRaise);
    if (person.domain || person.email) {
        const Timestamp now = model.core().exactNow;
        for (const Meeting& meeting : model.core().meetings())
            if (meeting.end > now && attends(meeting, person)) {
                out.nextMeeting = meeting;
                break;
            }
    }
    return out;
}

QString ledgerLine(const Loop& loop, const QString& name) {
    switch (loop.kind) {
    case Loop::Kind::followUp:
        return QStringLiteral("Waiting on ") + name + QStringLiteral(": ") + loop.displayTitle();
    case Loop::Kind::review:
        if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges))
            return loop.title;
        return QStringLiteral("Waiting for your review: ") + loop.title;
    case Loop::Kind::promise:
        return QStringLiteral("You promised: ") + loop.displayTitle();
    case Loop::Kind::reminder:
        return QStringLiteral("To bring up: ") + loop.title;
    default:
        return QStringLiteral("Also waiting on you: ") + loop.title;
    }
}

} // namespace brx::people
