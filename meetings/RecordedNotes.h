#pragma once

// The written-up notes of the user's own recorded meetings with a person,
// and the one store of recorded meetings the app model's readers share.

#include "model/records/MeetingRecord.h"

#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

class MeetingStore;

// How many recorded meetings a person's notes are made from, and how many
// summary points each gives.
inline constexpr qsizetype kRecordedNotesMeetings = 3;
inline constexpr qsizetype kRecordedNotesLines = 6;

// An attendee of `record` has the address `email` or the name `name`
// (compared lower-cased; an empty one matches nothing).
bool recordedWith(const MeetingRecord& record, const std::optional<QString>& email, const QString& name);

// Of the records with a written summary that `recordedWith` the person, at
// most `limit`, newest start first: each as its title, ", ", its date
// ("Mar 5, 2026" in `zone`) and ":", then at most the first 6 points of its
// summary, each on a line of its own as "- " and the point; joined with
// blank lines. None when no record qualifies.
std::optional<QString> recordedMeetingNotes(const std::optional<QString>& email, const QString& name,
                                            std::vector<MeetingRecord> records, qsizetype limit,
                                            const QTimeZone& zone);

// The store of recorded meetings that lives as long as `model`: the main
// window's pages, the panel's palette and the notes reads all ask this one.
// Made over the app's meetings folder on first use.
MeetingStore& appMeetingStore(AppModel& model);
// Puts `store` in place of the model's store (for tests and the gallery:
// views shown without a meetings folder).
void setAppMeetingStore(AppModel& model, std::unique_ptr<MeetingStore> store);

} // namespace brx::meetings
