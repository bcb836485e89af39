/*
 * Builds a meeting's brief by asking, for each attendee with a name or an address, what is open
 * with them or else what was last said, then adding lines from the meeting's own notes or an
 * earlier recorded meeting. meetingBrief itself reads no store: the earlier records must already
 * lie in the list it is given, and the panel's list is filled in the background by
 * readEarlierRecord. That needs setBriefRecords to have been called first, and a brief built
 * before the read ends sees whatever the list held until then. The id of the meeting last read for
 * decides whether a finished read still counts.
 */
#include "capture/MeetingBrief.h"

#include "capture/WhereYouAreLines.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "meetings/MeetingStore.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "people/PersonLedger.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

namespace {

constexpr std::size_t kPeopleShown = 3;
constexpr std::size_t kItemsShown = 3;
constexpr int kNoteLinesShown = 2;

} // namespace

// The reading refers to `model` and to the panel's own list instead of copying them, so it must
// not outlive the model, and records read later are seen by the next brief built with it.
MeetingBriefReading panelBriefReading(const AppModel& model) {
    MeetingBriefReading reading;
    reading.lastLine = [&model](const Meeting::Attendee&, const Person& person) {
        return lastReplyLine(model, person);
    };
    reading.noteLines = [](const QString& text) { return MeetingBrief::noteLines(text, kNoteLinesShown); };
    reading.earlier = &WhereYouArePanel::shared().earlierRecords;
    return reading;
}

std::optional<MeetingBrief> meetingBrief(const AppModel& model, const Meeting& meeting,
                                         const MeetingBriefReading& reading) {
    struct Weighed {
        MeetingBrief::Entry entry;
        std::size_t weight;
    };
    std::vector<Weighed> entries;
    for (const Meeting::Attendee& a : meeting.attendees) {
        Person person;
        person.name = a.name.trimmed().isEmpty() ? a.email : a.name;
        // Someone with neither a name nor an address would read as the
        // ledger of nobody in particular.
        if (person.name.trimmed().isEmpty()) {
            continue;
        }
        if (!a.email.isEmpty()) {
            person.email = lowercased(a.email);
        }
        std::vector<MeetingBrief::Item> items = MeetingBrief::ledgerItems(people::ledger(model, person));
        if (!items.empty()) {
            // Counted before the cut: someone with five open items and someone with three both
            // show three, yet the first weighs 5 and goes ahead.
            const std::size_t weight = items.size();
            items.resize(std::min(items.size(), kItemsShown));
            entries.push_back({{person, std::move(items), std::nullopt}, weight});
        } else if (std::optional<QString> last = reading.lastLine ? reading.lastLine(a, person) : std::nullopt) {
            // Weight 0 puts a person with only a last line behind anyone with open items.
            entries.push_back({{person, {}, std::move(last)}, 0});
        }
    }
    // The sort must be stable to keep the invitation's order: weights 1, 0, 4, 1 become 4, 1, 1,
    // 0, with the two ones still as invited.
    std::stable_sort(entries.begin(), entries.end(), [](const Weighed& x, const Weighed& y) { return x.weight > y.weight; });

    MeetingBrief brief;
    brief.meeting = meeting;
    const TextMap<MeetingNotes>& notes = dayState(model).meetingNotes();
    if (const auto it = notes.find(QStringLiteral("meeting:") + meeting.id);
        it != notes.end() && it->second.kind == MeetingNotes::Kind::found && it->second.text && reading.noteLines) {
        brief.notes = reading.noteLines(*it->second.text);
    }
    // Reached also when the meeting's own notes were found but gave no lines.
    if (brief.notes.empty() && reading.earlier) {
        brief.notes = earlierNotes(meeting, *reading.earlier, kNoteLinesShown);
        if (!brief.notes.empty()) {
            // Searches the same list as earlierNotes, so that the title belongs to the lines
            // shown; the dereference below relies on a record being found whenever there are
            // lines.
            const std::optional<MeetingRecord> from = earlierRecord(meeting, *reading.earlier);
            brief.notesFrom = std::pair(from->id, from->title);
        }
    }
    if (entries.empty() && brief.notes.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < entries.size() && i < kPeopleShown; ++i) {
        brief.people.push_back(std::move(entries[i].entry));
    }
    return brief;
}

namespace {

meetings::MeetingStore* briefRecords = nullptr;
// The meeting whose earlier record was read last, or is being read.
QString earlierReadFor;

// `meeting` is taken by value because the coroutine can go on after the caller's reference has
// ended.
QCoro::Task<> readEarlier(meetings::MeetingStore& store, Meeting meeting) {
    std::function<std::optional<QString>(const std::vector<MeetingRecord>&)> pick =
        [meeting](const std::vector<MeetingRecord>& index) -> std::optional<QString> {
        const std::optional<MeetingRecord> found = earlierRecord(meeting, index);
        return found ? std::optional(found->id) : std::nullopt;
    };
    QCoro::Task<std::optional<MeetingRecord>> reading = store.wholeRecordOf(std::move(pick));
    std::optional<MeetingRecord> found = co_await std::move(reading);
    // A later meeting's read has taken over.
    if (earlierReadFor != meeting.id) {
        co_return;
    }
    std::vector<MeetingRecord>& kept = WhereYouArePanel::shared().earlierRecords;
    // Emptied even when nothing was found, so that the previous meeting's record does not stay
    // behind.
    kept.clear();
    if (found) {
        kept.push_back(std::move(*found));
    }
}

} // namespace

void setBriefRecords(meetings::MeetingStore* store) {
    briefRecords = store;
    // Forgetting the id lets the same meeting be read again from the new store.
    earlierReadFor.clear();
}

void clearBriefRecords(const meetings::MeetingStore* store) {
    // An owner that goes after another store was set must not take that one away.
    if (briefRecords == store) {
        setBriefRecords(nullptr);
    }
}

void readEarlierRecord(const Meeting& meeting) {
    if (!briefRecords || earlierReadFor == meeting.id) {
        return;
    }
    // Set before the task is made, because readEarlier compares its result against this id. It
    // stays set afterwards, so a read that found nothing is not repeated either.
    earlierReadFor = meeting.id;
    handOff(readEarlier(*briefRecords, meeting), "earlier meeting record");
}

MeetingBrief::Entry personEntry(const AppModel& model, const Person& person) {
    return {person, meetingBriefItems(model, person), lastReplyLine(model, person)};
}

std::vector<QString> personNoteLines(const AppModel& model, const Person& person) {
    if (person.domain) {
        return {};
    }
    // Someone named "Ann Lee" without an address is looked up under "person:ann lee".
    const QString key = QStringLiteral("person:") + lowercased(person.email ? *person.email : person.name);
    const TextMap<MeetingNotes>& notes = dayState(model).meetingNotes();
    const auto it = notes.find(key);
    if (it == notes.end() || it->second.kind != MeetingNotes::Kind::found || !it->second.text) {
        return {};
    }
    return MeetingBrief::noteLines(*it->second.text, kNoteLinesShown);
}

} // namespace brx::windows
