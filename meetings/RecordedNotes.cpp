/*
 * Picks a person's recorded meetings and turns their summaries into a short text, and keeps one
 * meeting store per app model. The notes path is a plain pipeline over its own copy of the
 * records: filter, sort, cut to the limit, then one digest per record. The store hangs on the
 * model's QObject as a named child, which is looked up at each request and created when absent.
 */
#include "meetings/RecordedNotes.h"

#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "meetings/MeetingStore.h"
#include "model/ModelParts.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx::meetings {

namespace {

// Keeps the model's store; a child of the model, so it goes with it.
class StoreHolder : public QObject {
  public:
    explicit StoreHolder(std::unique_ptr<MeetingStore> store, QObject* parent)
        : QObject(parent), store(std::move(store)) {
        // holderOf finds the holder by this exact name, so the two literals must stay equal;
        // otherwise each request would make another store.
        setObjectName(QStringLiteral("app meeting store"));
    }
    std::unique_ptr<MeetingStore> store;
};

StoreHolder* holderOf(AppModel& model) {
    return modelObject(model)->findChild<StoreHolder*>(QStringLiteral("app meeting store"),
                                                       Qt::FindDirectChildrenOnly);
}

// "Title, Mar 5, 2026:", then the first points of all its sections, each
// as "- " and the point, a line each.
QString meetingDigest(const MeetingRecord& record, const PosixDateFormatter& date) {
    // Points of all sections are gathered before the cut, so the limit is per meeting: sections of
    // 4 and 5 points give the first 4 and then 2.
    QStringList points;
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary)
            for (const QString& point : section.points)
                points << QStringLiteral("- ") + point;
    return record.title + QStringLiteral(", ") + date.text(record.start) + QStringLiteral(":\n") +
           points.mid(0, kRecordedNotesLines).join(u'\n');
}

} // namespace

bool recordedWith(const MeetingRecord& record, const std::optional<QString>& email, const QString& name) {
    // A missing address becomes an empty one, which is barred below; without that bar it would
    // match attendees who have no address.
    const QString address = email ? lowercased(email->trimmed()) : QString();
    const QString called = lowercased(name.trimmed());
    return std::ranges::any_of(record.attendees, [&](const MeetingPerson& attendee) {
        return (!address.isEmpty() && lowercased(attendee.email.trimmed()) == address) ||
               (!called.isEmpty() && lowercased(attendee.name.trimmed()) == called);
    });
}

std::optional<QString> recordedMeetingNotes(const std::optional<QString>& email, const QString& name,
                                            std::vector<MeetingRecord> records, qsizetype limit,
                                            const QTimeZone& zone) {
    // Done before the limit, so that records without a summary or with other people take up no
    // places.
    std::erase_if(records, [&](const MeetingRecord& record) {
        return !record.summary || record.summary->empty() || !recordedWith(record, email, name);
    });
    std::ranges::stable_sort(records, recordingOrder);
    // A limit below zero is treated as zero, which leads to no notes.
    if (qsizetype(records.size()) > limit) records.resize(size_t(std::max<qsizetype>(limit, 0)));
    if (records.empty()) return std::nullopt;
    const PosixDateFormatter date = posixDateFormatter(QStringLiteral("MMM d, yyyy"), zone);
    QStringList blocks;
    for (const MeetingRecord& record : records)
        blocks << meetingDigest(record, date);
    return blocks.join(QStringLiteral("\n\n"));
}

MeetingStore& appMeetingStore(AppModel& model) {
    StoreHolder* holder = holderOf(model);
    if (!holder) holder = new StoreHolder(MeetingStore::overAppFiles(), modelObject(model));
    // Needs a non-null store in the holder, so setAppMeetingStore must not be given an empty
    // pointer.
    return *holder->store;
}

void setAppMeetingStore(AppModel& model, std::unique_ptr<MeetingStore> store) {
    // Replacing the pointer destroys the previous store, so references handed out by
    // appMeetingStore before this call end here.
    if (StoreHolder* holder = holderOf(model))
        holder->store = std::move(store);
    else
        new StoreHolder(std::move(store), modelObject(model));
}

} // namespace brx::meetings
