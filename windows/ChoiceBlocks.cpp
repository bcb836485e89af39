/*
 * Stateless builders for the wording of numbered tiles and pills, which the ChoiceBlocks singleton
 * passes on to the views.
 */
#include "windows/ChoiceBlocks.h"

namespace brx::windows {

QString numberKeySequence(int number) {
    if (number < 1 || number > 9)
        return {};
    return QString::number(number);
}

QString choiceTileToolTip(const QString& title, int number) {
    // Only 0 drops the suffix: 12 still reads "Title (12)", though numberKeySequence gives it no
    // key.
    if (number == 0)
        return title;
    return title + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
}

QString choiceTileSpokenName(const QString& title, const QString& detail) {
    if (detail.isEmpty())
        return title;
    return title + QStringLiteral(", ") + detail;
}

QString pillLabel(const QString& rowLabel, const QString& optionTitle) {
    return rowLabel + QStringLiteral(": ") + optionTitle;
}

} // namespace brx::windows
