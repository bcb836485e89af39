#include "capture/QuickAdd.h"

#include "foundation/Text.h"
#include "list/PersonStanding.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/RecipientName.h"
#include "triage/StartWait.h"

#include <algorithm>

namespace brx::capture {

std::optional<PaletteCommand> quickAddCommand(const AppModel& model, const QString& line) {
    if (std::none_of(line.begin(), line.end(), [](QChar c) { return c.isLetter(); }))
        return std::nullopt;
    PaletteCommand command;
    command.wait = triage::WaitFor::parse(line, list::knownPeople(model), model.core().exactNow);
    if (command.wait) {
        command.kind = PaletteCommand::Kind::waitFor;
        return command;
    }
    command.owed.what = upperFirst(line.trimmed());
    return command;
}

QCoro::Task<QuietRun> runQuietly(AppModel& model, PaletteCommand command) {
    if (command.kind == PaletteCommand::Kind::waitFor && command.wait) {
        QString said = co_await triage::startWait(model, std::move(*command.wait));
        co_return QuietRun{!said.isEmpty(), said.isEmpty() ? std::nullopt : std::optional<QString>(said)};
    }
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
