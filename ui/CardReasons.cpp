#include "ui/CardReasons.h"

#include "foundation/Text.h"
#include "model/Loop.h"

#include <QStringList>

namespace brx::list {

std::vector<ReasonChip> reasonChips(const Loop& loop, const AppModel&, int largest) {
    std::vector<ReasonChip> chips;
    if (!trimmedText(loop.why).isEmpty())
        chips.push_back({trimmedText(loop.why), std::nullopt});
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
