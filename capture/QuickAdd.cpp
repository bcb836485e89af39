#include "capture/QuickAdd.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include <QUuid>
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
    Loop loop;
    loop.id = QStringLiteral("added:") + uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces));
    loop.source = Loop::Source::added;
    loop.kind = Loop::Kind::promise;
    loop.status = Loop::Status::open;
    loop.title = owed.what;
    loop.counterpart = owed.person.value_or(QString());
    loop.receivedAt = model.core().exactNow;
    model.addLoop(std::move(loop));
    model.scheduleSave();
    QString answer = owed.person ? QStringLiteral("Added: you owe ") + *owed.person
                                 : QStringLiteral("Added to your list");
    if (owed.repeats == QLatin1String("weekly"))
        answer += QStringLiteral(", every week");
    else if (owed.repeats == QLatin1String("monthly"))
        answer += QStringLiteral(", every month");
    co_return QuietRun{true, answer};
}

} // namespace brx::capture
