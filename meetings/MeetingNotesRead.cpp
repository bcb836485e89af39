/*
 * Finds what was said with a person or before a meeting and keeps it in the day state. Requests
 * for a person or an item try the user's own recorded meetings first and the connected notes
 * service second; requests for a meeting go to the service. A read puts its handle in
 * `meetingNotesReads` before its coroutine starts; the coroutine takes the handle out, stores what
 * there is to keep, then finishes the handle to wake those waiting. Drafting waits on that handle
 * or uses the kept text, strips citations and adds the connector's context.
 */
#include "meetings/MeetingNotesRead.h"

#include "connectors/ConnectorContext.h"
#include "connectors/GranolaNotes.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingBackground.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingNotesFetch.h"
#include "meetings/MeetingReads.h"
#include "meetings/MeetingStore.h"
#include "meetings/RecordedNotes.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesTypes.h"
#include "model/TickGate.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/MeetingRecord.h"
#include "model/records/Person.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Success and failure of a service read are both reported under this one source.
const ErrorSource kNotesReadSource{ErrorSource::Kind::granola, {}};

// Ends the read under `key` when it is still `read` (no disconnect or newer
// read took its place), and says whether it was.
bool endRead(AppModel& model, const QString& key, const meetings::NotesRead& read) {
    auto& reads = dayState(model).meetingNotesReads;
    const auto it = reads.find(key);
    if (it == reads.end() || !(it->second == read))
        return false;
    reads.erase(it);
    return true;
}

// Takes its arguments by value because it outlives the call that started it. Each way out finishes
// `read`; a path that returned without it would leave those waiting on the handle suspended.
QCoro::Task<> runRead(ModelPointer model, QString key, meetings::NotesFetch fetch, meetings::NotesRead read) {
    const meetings::NotesAnswer answer = co_await fetch(read.token());
    // The model can be destroyed during this wait, so it is checked before any use of it.
    if (!model) {
        read.finish(std::nullopt);
        co_return;
    }
    DayState& day = dayState(*model);
    // Called ahead of the checks so that the handle leaves the map on each path below, unless
    // another read has taken the key.
    const bool mine = endRead(*model, key, read);
    if (!day.granolaConnected() || read.isCancelled() || !mine) {
        // Dropped: a disconnect (or a newer read) owns the key now.
        if (mine && !answer)
            day.mutateMeetingNotes([&](TextMap<MeetingNotes>& notes) { notes.erase(key); });
        read.finish(std::nullopt);
        co_return;
    }
    // Stamps come from the clock that moves `exactNow`, so that the
    // freshness rules compare like with like.
    const Timestamp now = envOf(*model).clock->now();
    // Tests whether the call succeeded, not whether there is text: a success holding no text is
    // stored as `nothing` and rests as long as a found answer. The entry is written before
    // finish(), so a resumed waiter that looks at the map sees the new state.
    if (answer) {
        const std::optional<QString>& text = *answer;
        day.mutateMeetingNotes([&](TextMap<MeetingNotes>& notes) {
            notes[key] = text ? MeetingNotes::found(*text, now) : MeetingNotes::nothing(now);
        });
        recordHealth(*model, kNotesReadSource, kDistantFuture);
        read.finish(text);
        co_return;
    }
    // The stamp on a failure starts the shorter rest that readMeetingNotes() checks, which keeps
    // repeated requests from calling a failing service each time.
    day.mutateMeetingNotes([&](TextMap<MeetingNotes>& notes) { notes[key] = MeetingNotes::failed(now); });
    recordProblem(*model, describe(answer.error()), kNotesReadSource);
    read.finish(std::nullopt);
}

// The notes connector, when there is one to ask.
std::shared_ptr<GranolaNotes> granola(const AppModel& model) {
    return dayState(model).granola;
}

} // namespace

meetings::NotesFetch meetings::personNotesFetch(std::shared_ptr<GranolaNotes> notes, QString name,
                                                std::optional<QString> email) {
    // The question is built when the fetch is invoked. The captured pointer keeps the connector
    // alive as long as this closure, which runRead() holds in its frame across the wait.
    return [notes = std::move(notes), name = std::move(name),
            email = std::move(email)](CancelToken cancel) -> QCoro::Task<NotesAnswer> {
        return notes->ask(GranolaNotes::discussedQuestion(name, email), std::move(cancel));
    };
}

// Holds its own copy of the meeting, so a calendar change after this call doesn't alter the
// question.
meetings::NotesFetch meetings::meetingNotesFetch(std::shared_ptr<GranolaNotes> notes, Meeting meeting) {
    return [notes = std::move(notes), meeting = std::move(meeting)](CancelToken cancel) -> QCoro::Task<NotesAnswer> {
        return notes->ask(GranolaNotes::pastMeetingsQuestion(meeting.title, meeting.attendees), std::move(cancel));
    };
}

// The checks run from the broadest to the narrowest: may the service be asked, is a read under
// way, is the kept entry still fresh. `fetch` is invoked only when all of them let it through;
// otherwise it is dropped unused.
std::optional<meetings::NotesRead> meetings::readMeetingNotes(AppModel& model, const QString& key, NotesFetch fetch) {
    DayState& day = dayState(model);
    if (!day.granolaConnected() || !data::dataSharingAgreed(model))
        return std::nullopt;
    // Comes before the look at the kept entry, which says `reading` during a read and would turn
    // the caller away instead of letting it join.
    if (const auto running = day.meetingNotesReads.find(key); running != day.meetingNotesReads.end())
        return running->second;
    const TextMap<MeetingNotes>& held = day.meetingNotes();
    if (const auto entry = held.find(key); entry != held.end()) {
        const MeetingNotes& notes = entry->second;
        const double age = coreState(model).exactNow - notes.at.value_or(Timestamp{});
        switch (notes.kind) {
        case MeetingNotes::Kind::reading:
            return std::nullopt;
        case MeetingNotes::Kind::failed:
            // A failure at 12:00 is left alone until 12:05, while an answer from 12:00, even an
            // empty one, is left until 18:00.
            if (age < kNotesFailureRest)
                return std::nullopt;
            break;
        case MeetingNotes::Kind::found:
        case MeetingNotes::Kind::nothing:
            if (age < kNotesFreshFor)
                return std::nullopt;
            break;
        }
    }
    day.mutateMeetingNotes([&](TextMap<MeetingNotes>& notes) { notes[key] = MeetingNotes::reading(); });
    NotesRead read;
    // The handle must be in the map before the coroutine is started: a QCoro task runs at once up
    // to its first suspension, and endRead() treats a read it can't find there as replaced.
    day.meetingNotesReads.insert_or_assign(key, read);
    handOff(runRead(ModelPointer(&model), key, std::move(fetch), read), "meeting notes read");
    return read;
}

std::optional<meetings::NotesRead> meetings::readMeetingNotes(AppModel& model, const Meeting& meeting) {
    std::shared_ptr<GranolaNotes> notes = granola(model);
    if (!notes)
        return std::nullopt;
    return readMeetingNotes(model, QStringLiteral("meeting:") + meeting.id, meetingNotesFetch(std::move(notes), meeting));
}

// Keeps the answer under the caller's key instead of the meeting's own, and hands back no handle:
// the result is found in `meetingNotes`.
void meetings::readMeetingNotes(AppModel& model, const QString& key, const Meeting& meeting) {
    if (std::shared_ptr<GranolaNotes> notes = granola(model))
        readMeetingNotes(model, key, meetingNotesFetch(std::move(notes), meeting));
}

// Lower-casing makes "Leni" and "LENI" share the entry "person:leni". A person known once by
// address and once by name gets two entries.
QString meetings::personNotesKey(const std::optional<QString>& email, const QString& name) {
    return QStringLiteral("person:") + lowercased(email ? *email : name);
}

// The key depends on the counterpart alone, so several items with one person share one read and
// one kept answer.
std::optional<QString> meetings::notesKey(const Loop& item) {
    if (item.isDemo)
        return std::nullopt;
    switch (item.kind) {
    case LoopKind::reply:
    case LoopKind::followUp:
    case LoopKind::promise:
        break;
    default:
        return std::nullopt;
    }
    switch (item.source) {
    case LoopSource::gmail:
    case LoopSource::slack:
    case LoopSource::granola:
    case LoopSource::added:
        break;
    default:
        return std::nullopt;
    }
    return personNotesKey(item.counterpartEmail, item.counterpart);
}

namespace {

// Reads the notes of the recorded meetings with the person on the store's
// worker and stores them found under `key` when there are any.
QCoro::Task<> runRecordedRead(ModelPointer model, QString key, std::optional<QString> email, QString name,
                              meetings::NotesRead read) {
    // The filters capture copies of the address and name, since they run on the store's worker and
    // must not lean on this thread's objects. The second one passes over records without a written
    // summary.
    QCoro::Task<std::vector<MeetingRecord>> asking = meetings::appMeetingStore(*model).wholeRecordsWhere(
        [email, name](const MeetingRecord& record) { return meetings::recordedWith(record, email, name); },
        [](const MeetingRecord& record) { return record.summary && !record.summary->empty(); },
        meetings::kRecordedNotesMeetings);
    std::vector<MeetingRecord> records = co_await std::move(asking);
    if (!model) {
        read.finish(std::nullopt);
        co_return;
    }
    DayState& day = dayState(*model);
    const bool mine = endRead(*model, key, read);
    const std::optional<QString> text =
        meetings::recordedMeetingNotes(email, name, std::move(records), meetings::kRecordedNotesMeetings,
                                       Calendar::current().timeZone);
    // Finding nothing leaves no entry behind, unlike a service read that stores `nothing`, so the
    // next request searches the store again.
    if (!mine || read.isCancelled() || !text) {
        read.finish(std::nullopt);
        co_return;
    }
    day.mutateMeetingNotes([&](TextMap<MeetingNotes>& notes) {
        notes[key] = MeetingNotes::found(*text, coreState(*model).exactNow);
    });
    read.finish(text);
}

// The read of the recorded notes under `key`: the one under way, else one
// started now; none while the service is connected or meeting notes are
// off.
std::optional<meetings::NotesRead> readRecordedNotes(AppModel& model, const QString& key,
                                                     const std::optional<QString>& email, const QString& name) {
    DayState& day = dayState(model);
    // Recorded notes stand in for the service, so a connected service turns this path off and the
    // callers go on to ask it.
    if (day.granolaConnected() || !meetings::meetingNotesOn(model))
        return std::nullopt;
    // Both sources share `meetingNotesReads`, so one key has at most one handle there. No
    // freshness is checked: once a search ends, the next request starts another.
    if (const auto running = day.meetingNotesReads.find(key); running != day.meetingNotesReads.end())
        return running->second;
    meetings::NotesRead read;
    day.meetingNotesReads.insert_or_assign(key, read);
    handOff(runRecordedRead(ModelPointer(&model), key, email, name, read), "recorded meeting notes");
    return read;
}

} // namespace

// True says that a read is under way, not that it will find anything.
bool meetings::useRecordedNotes(AppModel& model, const QString& key, const std::optional<QString>& email,
                                const QString& name) {
    return readRecordedNotes(model, key, email, name).has_value();
}

// A person with a domain set gets no notes. For the others the key is built as for items, so a
// read started for either serves both.
std::optional<meetings::NotesRead> meetings::readMeetingNotesForPerson(AppModel& model, const Person& person) {
    if (person.domain)
        return std::nullopt;
    const QString key = personNotesKey(person.email, person.name);
    if (std::optional<NotesRead> recorded = readRecordedNotes(model, key, person.email, person.name))
        return recorded;
    std::shared_ptr<GranolaNotes> notes = granola(model);
    if (!notes)
        return std::nullopt;
    return readMeetingNotes(model, key, personNotesFetch(std::move(notes), person.name, person.email));
}

std::optional<meetings::NotesRead> meetings::readMeetingNotesForItem(AppModel& model, const Loop& item) {
    const std::optional<QString> key = notesKey(item);
    if (!key)
        return std::nullopt;
    // A recorded read is returned even though it may end empty; the service isn't tried
    // afterwards.
    if (std::optional<NotesRead> recorded = readRecordedNotes(model, *key, item.counterpartEmail, item.counterpart))
        return recorded;
    std::shared_ptr<GranolaNotes> notes = granola(model);
    if (!notes)
        return std::nullopt;
    return readMeetingNotes(model, *key, personNotesFetch(std::move(notes), item.counterpart, item.counterpartEmail));
}

// Prefers a read, running or newly started, over kept text. Kept text is used when no read was
// handed back, as with a service answer that is still fresh.
QCoro::Task<std::optional<QString>> meetings::meetingNotesText(AppModel& model, Loop item) {
    const std::optional<QString> key = notesKey(item);
    if (!key)
        co_return std::nullopt;
    if (const std::optional<NotesRead> read = readMeetingNotesForItem(model, item)) {
        // After this wait only the handle is used, so it doesn't matter here if the model is gone
        // by then.
        co_await read->finished();
        const std::optional<std::optional<QString>>& text = read->result();
        // The outer optional says whether there is a result, the inner one whether it has text;
        // both must hold before the double dereference.
        if (text && *text)
            co_return stripCitations(**text);
        co_return std::nullopt;
    }
    const TextMap<MeetingNotes>& held = dayState(model).meetingNotes();
    const auto entry = held.find(*key);
    if (entry != held.end() && entry->second.kind == MeetingNotes::Kind::found && entry->second.text)
        co_return stripCitations(*entry->second.text);
    co_return std::nullopt;
}

void meetings::fetchMeetingNotes(AppModel& model, const Loop& item) { readMeetingNotesForItem(model, item); }

// Notes come first and the connector's context second, with a blank line between them; one alone
// stands without it. An item that already has a connector skips the context lookup.
QCoro::Task<std::optional<QString>> meetings::draftBackground(AppModel& model, Loop item) {
    const ModelPointer alive(&model);
    std::optional<QString> connector;
    if (!item.connector) {
        connector = co_await connectors::connectorContext(model, item);
        if (!alive)
            co_return std::nullopt;
    }
    const std::optional<QString> notes = co_await meetingNotesText(model, item);
    QStringList parts;
    if (notes)
        parts << *notes;
    if (connector)
        parts << *connector;
    if (parts.isEmpty())
        co_return std::nullopt;
    co_return parts.join(QStringLiteral("\n\n"));
}

// Copies the text in one pass, leaving out citations: "Agreed [[1]](note-1)." becomes "Agreed."
// Anything that doesn't match the whole pattern stays as written.
QString meetings::stripCitations(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The citation starting at `at` ("[[digits]](…)"); its end, or -1.
    const auto citationEnd = [&](qsizetype at) -> qsizetype {
        // Also covers a space at the very end of the text, where the caller passes `at` equal to
        // `n`.
        if (at + 1 >= n || text[at] != u'[' || text[at + 1] != u'[')
            return -1;
        qsizetype j = at + 2;
        const qsizetype digits = j;
        while (j < n && text[j].isDigit())
            ++j;
        // At least one digit is required, so "[[]](x)" stays. The length test comes before the
        // three reads that depend on it.
        if (j == digits || j + 2 >= n || text[j] != u']' || text[j + 1] != u']' || text[j + 2] != u'(')
            return -1;
        j += 3;
        while (j < n && text[j] != u')')
            ++j;
        // The link ends at its first closing parenthesis; without one it is no citation and the
        // text stays.
        return j < n ? j + 1 : -1;
    };
    while (i < n) {
        if (text[i] == u' ') {
            // Looks past the space first, so that it goes with the citation. Of two spaces, the
            // first is copied and the second dropped. Going on from `end` lets citations in a row
            // all be removed.
            if (const qsizetype end = citationEnd(i + 1); end != -1) {
                i = end;
                continue;
            }
        } else if (const qsizetype end = citationEnd(i); end != -1) {
            i = end;
            continue;
        }
        out.append(text[i]);
        ++i;
    }
    return out;
}

} // namespace brx
