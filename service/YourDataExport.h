#pragma once

// The record the export writes: a copy of what the app keeps about the
// user's work, taken at one moment. It is only ever written, never read back.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/Interaction.h"
#include "model/records/PrepSteps.h"
#include "model/records/SlackQuestion.h"
#include "model/records/ThreadBrief.h"
#include "model/records/WritingMemory.h"
#include "state/Preferences.h"

#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// Each key of the file is the field's name. "aboutYou" is left out when the
// user never filled it in; every other key is always there.
struct DataExport {
#define BRX_DATAEXPORT_FIELDS(F)                                                                         \
    F(Timestamp, exportedAt)                                                                             \
    F(Preferences, settings)                                                                             \
    F(std::vector<Loop>, cards)                                                                          \
    F(std::vector<Activity>, history)                                                                    \
    F(std::vector<Interaction>, howCardsEnded)                                                           \
    F(WritingMemory, writing)                                                                            \
    F(std::optional<QString>, aboutYou)                                                                  \
    F(TextMap<PrepSteps>, prepSteps)                                                                     \
    F(std::vector<SlackQuestion>, slackQuestions)                                                        \
    F(TextMap<ThreadBrief>, threadBriefs)
    BRX_FIELDS(BRX_DATAEXPORT_FIELDS)
};
bool operator==(const DataExport& a, const DataExport& b);
void hashInto(Hasher& h, const DataExport& v);
void jsonWrite(JsonWriter& w, const DataExport& v);

// The record at the model's present moment: the cards without the sample
// ones, the Slack questions oldest first, the briefs of open real cards.
DataExport makeDataExport(const AppModel& model);

// `record` as the file's bytes: indented, the keys of every object sorted,
// slashes as they are, every moment in ISO 8601 UTC to the second; the
// encoder's reason when a value can't be written (a number that is not
// finite, a date outside the years 0000 to 9999).
std::expected<QByteArray, QString> encodeDataExport(const DataExport& record);

} // namespace brx::data
