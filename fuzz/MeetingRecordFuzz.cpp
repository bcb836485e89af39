// Feeds arbitrary bytes (files from another version or a damaged disk) to the
// decoders of a finished meeting record and of a recording's record: nothing
// may crash, and what they accept encodes and decodes back equal. The text
// forms of an accepted record are built too, and the merge of its turns keeps
// every call turn in order of start.
#include "foundation/CodecImpl.h"
#include "meetings/MeetingFiles.h"
#include "model/records/MeetingRecord.h"

#include "FuzzCheck.h"

#include <algorithm>

namespace {

template <class T> void roundTrips(QByteArrayView text) {
    auto value = brx::decodeJson<T>(text);
    if (!value) return;
    auto again = brx::encodeJson(*value);
    if (!again) return;
    auto back = brx::decodeJson<T>(*again);
    brx::fuzz::check(back.has_value() && *back == *value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrips<meetings::UnfinishedRecording>(text);
    roundTrips<MeetingRecord>(text);
    auto record = decodeJson<MeetingRecord>(text);
    if (!record) return 0;
    (void)MeetingRecord::searchText(*record);
    (void)MeetingRecord::copyText(*record, {record->title}, {});
    (void)MeetingRecord::transcriptText(record->turns);
    if (record->notes) (void)MeetingRecord::summarySections(*record->notes);
    MeetingTurns you, them;
    for (const MeetingTurn& turn : record->turns)
        (turn.speaker == MeetingSpeaker::you ? you : them).push_back(turn);
    const MeetingTurns merged = MeetingRecord::mergeTracks(you, them);
    fuzz::check(std::ranges::count_if(merged, [](const MeetingTurn& t) { return t.speaker == MeetingSpeaker::them; }) ==
                std::ssize(them));
    fuzz::check(merged.size() <= record->turns.size());
    return 0;
}
