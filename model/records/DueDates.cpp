#include "model/records/DueDates.h"

#include "model/CoreState.h"
#include "model/MomentDay.h"
#include "model/AppModel.h"

namespace brx {

std::optional<QString> dueWords(const AppModel& model, std::optional<Timestamp> date) {
    return dueWordsFor(date, model.core().exactNow, Calendar::current());
}

// Still missing (being built): the due-date reader and the label texts;
// until then nothing is read and no label is given.
std::optional<Timestamp> parseDueDate(std::optional<QStringView>, Timestamp, const Calendar&) { return std::nullopt; }
std::optional<QString> promiseDueLabel(const AppModel&, const std::optional<PromiseRef>&) { return std::nullopt; }
std::optional<QString> repeatsLabel(const AppModel&, const std::optional<PromiseRef>&) { return std::nullopt; }
QString dayWord(Timestamp, Timestamp, const Calendar&) { return QStringLiteral("today"); }
QString weekdayLabel(const AppModel&, Timestamp) { return {}; }
Timestamp nextWorkDay(Timestamp date, const Calendar&) { return date; }
bool mentionsSoonDeadline(QStringView) { return false; }
std::optional<Timestamp> detectedDate(QStringView, Timestamp, const Calendar&) { return std::nullopt; }
QString reorderDayMonth(QStringView text) { return text.toString(); }
std::optional<QString> comingDayLabel(const AppModel&, std::optional<Timestamp>) { return std::nullopt; }

} // namespace brx
