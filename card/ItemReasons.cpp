#include "card/ItemReasons.h"

#include "foundation/Text.h"
#include "card/CardDetail.h"
#include "ui/CardReasons.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/records/MeetingNotes.h"
#include "triage/LongThreads.h"


namespace brx::list {

std::optional<QString> reasonLine(const AppModel& model, const Loop& loop, const QString& title,
                                  const std::optional<QString>& lookFirst) {
    return reasonLine(reasonLineChips(model, loop), title, lookFirst);
}

std::vector<ReasonChip> reasonLineChips(const AppModel& model, const Loop& loop) {
    return reasonChips(loop, model, reasonChipCount(false));
}

std::optional<QString> reasonLine(std::vector<ReasonChip> chips, const QString& title,
                                  const std::optional<QString>& lookFirst) {
    const auto repeats = [&](const ReasonChip& chip) {
        return chip.text.compare(trimmedText(title), Qt::CaseInsensitive) == 0 ||
               (lookFirst && chip.text.compare(trimmedText(*lookFirst), Qt::CaseInsensitive) == 0);
    };
    std::erase_if(chips, repeats);
    return reasonsLineText(chips);
}

KnownFacts knownFacts(const AppModel& model, const Loop& loop) {
    KnownFacts known;
    known.brief = triage::threadBrief(model, loop);
    if (const std::optional<QString> key = meetingNotesKey(loop)) {
        const auto& all = model.day().meetingNotes();
        if (const auto it = all.find(*key); it != all.end() && it->second.kind == MeetingNotes::Kind::found &&
                                            it->second.text && !trimmedText(*it->second.text).isEmpty())
            known.notes = *it->second.text;
    }
    return known;
}

} // namespace brx::list
