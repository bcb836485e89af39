/*
 * Puts together the end-of-day text from up to four sentences: what is left, the wrap-up line, the
 * due notice and tomorrow's first meeting. endOfDayText gathers them in that order and joins them
 * at the end. The list from needsYou gives the count and the minutes, while
 * othersNeedYouBesidesEditing only picks how the first sentence ends.
 */
#include "model/AppModel.h"
#include "day/LocalTime.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"

#include <QTimeZone>
#include <algorithm>

namespace brx {

// Cards that aren't open, coding agent turns and the card being edited don't count here. With no
// card in editing, one open card that isn't an agent's turn is enough for true.
bool AppModel::othersNeedYouBesidesEditing() {
    const std::optional<QString>& editing = core().editingLoopID();
    const std::vector<Loop>& list = needsYou();
    return std::any_of(list.begin(), list.end(), [&](const Loop& loop) {
        if (loop.status != LoopStatus::open)
            return false;
        if (loop.isCodingAgentTurn())
            return false;
        return !editing || loop.id != *editing;
    });
}

QString AppModel::tomorrowStartsLine(const Meeting& meeting) const {
    return QStringLiteral("Tomorrow starts with ") + meeting.title + QStringLiteral(" at ") +
           shortTimeText(meeting.start) + QStringLiteral(".");
}

QString AppModel::endOfDayText() {
    const std::vector<Loop> list = needsYou();
    const qsizetype n = qsizetype(list.size());
    const QString minutes = QString::number(roundedMinutes(list));
    // The count n still includes the cards this check passes over. With two cards, one in editing
    // and one a coding agent's turn, the text says "2 things left" and ends with "Close them and
    // you're clear."
    const bool others = othersNeedYouBesidesEditing();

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

    if (std::optional<QString> wrapUp = wrapUpLine())
        sentences.push_back(*wrapUp);
    if (std::optional<QString> due = dueNotice(false))
        sentences.push_back(*due);

    (void)core().shownNow(); // a read of now
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDate today = localDate(core().exactNow, zone);
    if (!core().prefs().demoMode && today.isValid()) {
        // A calendar day is added, not 24 hours, so a clock change overnight still gives the right
        // date.
        const QDate tomorrow = today.addDays(1);
        const std::vector<Meeting>& all = core().meetings();
        const Meeting* first = nullptr;
        // The meetings need not be sorted: the whole list is searched for the earliest start. Of
        // two that start together, the one listed first stays.
        for (const Meeting& meeting : all)
            if (localDate(meeting.start, zone) == tomorrow && (!first || meeting.start < first->start))
                first = &meeting;
        if (first)
            sentences.push_back(tomorrowStartsLine(*first));
    }

    QString text;
    for (const QString& sentence : sentences) {
        // An empty sentence is skipped before the space is added, so it leaves no double space.
        if (sentence.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += sentence;
    }
    return text;
}

} // namespace brx
