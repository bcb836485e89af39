/*
 * Builds the end-of-day message as one run of sentences. The count of open items and their minutes
 * come first, then the wrap-up line, a due notice and tomorrow's first meeting, each added only
 * when there is one. The sentences are collected in that order and joined at the end, so their
 * order in the list is their order on screen.
 */
#include "day/DayTexts.h"

#include "day/DaySummary.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "sending/RestForTomorrow.h"

#include <QTimeZone>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

QString day::tomorrowStartsLine(const AppModel&, const Meeting& meeting) {
    return QStringLiteral("Tomorrow starts with ") + meeting.title + QStringLiteral(" at ") +
           shortTimeText(meeting.start) + QStringLiteral(".");
}

QString day::endOfDayText(AppModel& model) {
    const std::vector<Loop> list = needsYou(model);
    const qsizetype n = qsizetype(list.size());
    const QString minutes = QString::number(roundedMinutes(list));
    // Something besides the item being edited still needs the user.
    const bool others = sending::editingLoopIsListed(model);

    TextList sentences;
    if (n == 0)
        sentences.push_back(QStringLiteral("You're clear. Nothing is open."));
    else if (n == 1)
        sentences.push_back(QStringLiteral("1 thing left, about ") + minutes +
                            (others ? QStringLiteral(" min. Close it, or leave it for tomorrow.")
                                    : QStringLiteral(" min. Close it and you're clear.")));
    else
        sentences.push_back(QString::number(n) + QStringLiteral(" things left, about ") + minutes +
                            (others ? QStringLiteral(" min. Close them, or leave them for tomorrow.")
                                    : QStringLiteral(" min. Close them and you're clear.")));

    if (std::optional<QString> wrapUp = day::wrapUpLine(model))
        sentences.push_back(*wrapUp);
    if (std::optional<QString> due = list::dueNotice(model, false))
        sentences.push_back(*due);

    (void)coreState(model).shownNow(); // a read of now
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate today = localDate(coreState(model).exactNow, zone);
    // Demo mode gets no meeting sentence. The validity check matters because adding a day to an
    // invalid date stays invalid, and two invalid dates compare equal, so a meeting without a
    // usable date would pass as tomorrow's.
    if (!coreState(model).prefs().demoMode && today.isValid()) {
        const QDate tomorrow = today.addDays(1);
        const std::vector<Meeting>& all = coreState(model).meetings();
        const Meeting* first = nullptr;
        // Finds the earliest start in one pass, whatever order the meetings are in: 9:30 then 8:45
        // ends on 8:45. With equal starts the one listed first stays.
        for (const Meeting& meeting : all)
            if (localDate(meeting.start, zone) == tomorrow && (!first || meeting.start < first->start))
                first = &meeting;
        if (first)
            sentences.push_back(day::tomorrowStartsLine(model, *first));
    }

    QString text;
    for (const QString& sentence : sentences) {
        // Skipping an empty sentence keeps a double space out of the text.
        if (sentence.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += sentence;
    }
    return text;
}

} // namespace brx
