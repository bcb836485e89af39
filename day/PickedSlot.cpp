/*
 * Works out which time a reply settled on, and tells whether a text names a slot's day. An
 * installed reader answers alone; otherwise the reply's words are matched against the times
 * offered earlier, and a free time proposed in the reply is the fallback. Either way the time must
 * still be ahead.
 */
#include "day/PickedSlot.h"

#include "day/ReplyReading.h"
#include "foundation/IcuRegex.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace brx {

namespace {

day::PickedSlotReader& reader() {
    // An empty function tests false, which is how pickedSlot knows to use its built-in reading.
    static day::PickedSlotReader set;
    return set;
}

// `word` (letters only) stands in `text` as a whole word.
bool hasWord(const QString& text, const QString& word) {
    // An empty word would leave only the two boundary marks, which match in nearly every text.
    if (word.isEmpty())
        return false;
    return IcuRegex(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b")).search(text);
}

} // namespace

std::optional<DateInterval> day::pickedSlot(const AppModel& model, const Loop& reply) {
    if (reader())
        return reader()(model, reply);
    if (reply.booked || !reply.counterpartEmail || !reply.gmail)
        return std::nullopt;
    const Timestamp now = model.core().exactNow;
    if (reply.offeredEarlier && !reply.offeredEarlier->empty()) {
        const std::optional<QString>& said = reply.message ? reply.message : reply.preview;
        if (said) {
            // Lower case and a straight apostrophe let the matching below see one spelling,
            // whether the mail had a curly apostrophe or not.
            const QString text = said->toLower().replace(QChar(0x2019), u'\'');
            const Calendar calendar = Calendar::current();
            const std::optional<DateInterval> picked = pickedOfferedSlot(text, *reply.offeredEarlier, calendar);
            // A pick that fails one of these tests does not end the search: the proposed time
            // below is still tried.
            if (picked && !mentionsOtherTimeZone(text, picked->start, calendar) && picked->start > now)
                return picked;
        }
    }
    if (reply.proposedFree && reply.proposedFree->start > now)
        return reply.proposedFree;
    return std::nullopt;
}

void day::setPickedSlotReader(PickedSlotReader made) { reader() = std::move(made); }

bool day::dayOfText(const DateInterval& slot, const QString& text) {
    const QString lower = text.toLower();
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(slot.start.seconds)).date();
    const QString weekday = QLocale().standaloneDayName(date.dayOfWeek(), QLocale::LongFormat).toLower();
    // For a slot on Wednesday 14 May, "wednesday", "wed" or "May 14th" is enough, but "the 14th"
    // without a month is not.
    if (hasWord(lower, weekday) || hasWord(lower, weekday.left(3)))
        return true;
    const IcuRegex dayNumber(QStringLiteral("\\b") + QString::number(date.day()) + QStringLiteral("(?:st|nd|rd|th)?\\b"));
    // Open at the end, so "sep" also finds "sept" and "september".
    static const IcuRegex month(QStringLiteral("\\b(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)"));
    return dayNumber.search(lower) && month.search(lower);
}

} // namespace brx
