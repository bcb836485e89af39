/*
 * Puts a loop's reasons into words for a card and passes chip building on to a function installed
 * at run time. That function sits in one process-wide slot which reasonChips reads on each call,
 * so replacing it affects the next call and leaves chips already returned as they were.
 */
#include "ui/CardReasons.h"

#include "foundation/Text.h"
#include "model/Loop.h"

#include <QStringList>

namespace brx::list {

namespace {
// A function-local static is built on first use, so the slot exists even when another file's
// static initialiser sets it.
ReasonChipsSource& chipsSource() {
    static ReasonChipsSource source;
    return source;
}
} // namespace

QString duskTint() { return QStringLiteral("duskColor"); }
QString seaTint() { return QStringLiteral("paperAliasColorA"); }

void setReasonChipsSource(ReasonChipsSource source) { chipsSource() = std::move(source); }

std::vector<ReasonChip> reasonChips(const Loop& loop, const AppModel& model, int largest) {
    const ReasonChipsSource& source = chipsSource();
    if (!source)
        return {};
    // Zero and negative counts become no limit, while 3 is passed on as 3. The result is not cut
    // here, so the source has to keep to the limit itself.
    return source(loop, model, largest > 0 ? std::optional(largest) : std::nullopt);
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
