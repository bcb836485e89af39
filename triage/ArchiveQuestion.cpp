/*
 * Builds the question in one walk over the archived asks: the first whose card is still unfinished
 * gives the name, and later ones only raise a count.
 */
#include "triage/ArchiveQuestion.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/ArchivedAsk.h"
#include "model/records/FirstName.h"

#include <algorithm>

namespace brx {

std::optional<QString> triage::archiveQuestion(const AppModel& model) {
    const Loop* first = nullptr;
    int more = 0;
    for (const ArchivedAsk& ask : model.sources().archivedAsking()) {
        const auto it = std::ranges::find_if(model.core().loops(), [&](const Loop& l) { return l.id == ask.id; });
        // A missing or finished card is passed over. With three asks and the first one done, the
        // second gives the name and the third adds " and 1 more".
        if (it == model.core().loops().end() || it->status == Loop::Status::done) continue;
        if (first)
            ++more;
        else
            first = &*it;
    }
    if (!first) return std::nullopt;
    QString text = QStringLiteral("You archived ") + firstName(first->counterpart, first->counterpartEmail.value_or(QString())) +
                   QStringLiteral("\u2019s email");
    if (more > 0) text += QStringLiteral(" and %1 more").arg(more);
    return text + QStringLiteral(" in Gmail. Close cards for emails you archive?");
}

} // namespace brx
