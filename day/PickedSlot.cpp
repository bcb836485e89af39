#include "day/PickedSlot.h"

#include "foundation/IcuRegex.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace brx {

namespace {

day::PickedSlotReader& reader() {
    static day::PickedSlotReader set;
    return set;
}

// `word` (letters only) stands in `text` as a whole word.
bool hasWord(const QString& text, const QString& word) {
    if (word.isEmpty())
        return false;
    return IcuRegex(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b")).search(text);
}

} // namespace

std::optional<DateInterval> day::pickedSlot(const AppModel& model, const Loop& reply) {
    if (reader())
        return reader()(model, reply);
    return std::nullopt;
}

void day::setPickedSlotReader(PickedSlotReader made) { reader() = std::move(made); }

bool day::dayOfText(const DateInterval& slot, const QString& text) {
    const QString lower = text.toLower();
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(slot.start.seconds)).date();
    const QString weekday = QLocale().standaloneDayName(date.dayOfWeek(), QLocale::LongFormat).toLower();
    if (hasWord(lower, weekday) || hasWord(lower, weekday.left(3)))
        return true;
    const IcuRegex dayNumber(QStringLiteral("\\b") + QString::number(date.day()) + QStringLiteral("(?:st|nd|rd|th)?\\b"));
    static const IcuRegex month(QStringLiteral("\\b(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)"));
    return dayNumber.search(lower) && month.search(lower);
}

} // namespace brx
