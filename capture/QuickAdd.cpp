#include "capture/QuickAdd.h"

#include "foundation/Text.h"
#include "model/records/RecipientName.h"

#include <algorithm>

namespace brx::capture {

std::optional<PaletteCommand> quickAddCommand(const AppModel&, const QString& line) {
    if (std::none_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    PaletteCommand command;
    command.owed.what = upperFirst(line.trimmed());
    return command;
}

QCoro::Task<QuietRun> runQuietly(AppModel& model, PaletteCommand command) {
    if (command.kind != PaletteCommand::Kind::remember)
        co_return QuietRun{};
    const Owed& owed = command.owed;
    addOwed(model, owed, true);
    QString answer = owed.person ? QStringLiteral("Added: you owe ") + calledName(*owed.person)
                                 : QStringLiteral("Added to your list");
    if (owed.repeats)
        answer += owed.repeats->startsWith(u"monthly") ? QStringLiteral(", every month")
                                                       : QStringLiteral(", every week");
    co_return QuietRun{true, answer};
}

} // namespace brx::capture
