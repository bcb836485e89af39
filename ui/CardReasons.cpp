#include "ui/CardReasons.h"

#include "foundation/Text.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"

#include <QStringList>

namespace brx::list {

namespace {
LinearDueLabel& linearDueLabel() {
    static LinearDueLabel label;
    return label;
}
} // namespace

void setLinearDueLabel(LinearDueLabel label) { linearDueLabel() = std::move(label); }

std::vector<ReasonChip> reasonChips(const Loop& loop, const AppModel& model, int largest) {
    std::vector<ReasonChip> chips;
    if (!trimmedText(loop.why).isEmpty())
        chips.push_back({trimmedText(loop.why), std::nullopt});
    if (const LinearDueLabel& dueLabel = linearDueLabel())
        if (std::optional<QString> due = dueLabel(model, loop))
            chips.push_back({*due, std::nullopt});
    // A waiting agent's ask that the phone could not be given waits here.
    if ((loop.kind == Loop::Kind::approval || loop.kind == Loop::Kind::question) &&
        model.agents().phoneUnreachable().contains(loop.id))
        chips.push_back({phoneUnreachableReason(), toQColor(Paper::duskColor)});
    if (largest > 0 && qsizetype(chips.size()) > largest)
        chips.resize(std::size_t(largest));
    return chips;
}

std::optional<QString> reasonsLineText(const std::vector<ReasonChip>& chips) {
    if (chips.empty())
        return std::nullopt;
    QStringList texts;
    for (const ReasonChip& chip : chips)
        texts << chip.text;
    return texts.join(QStringLiteral(" \u00B7 "));
}

QString lookFirstWord(const QString& reason) { return lowercaseFirstLetter(reason); }

std::optional<QString> lookFirstLine(const Loop& loop, const std::vector<QString>& reasons) {
    if (reasons.empty() || loop.status != Loop::Status::open)
        return std::nullopt;
    QStringList words;
    for (const QString& reason : reasons)
        words << lookFirstWord(reason);
    return QStringLiteral("Look first: ") + words.join(QStringLiteral(", "));
}

} // namespace brx::list
