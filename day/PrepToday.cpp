/*
 * Picks today's meetings that still need prep and words them for the plan. prepTodayMeetings is
 * the one filter: the sentence and the membership test both go through it, so they agree on what
 * counts. Each meeting gets a label from its title, guests and start, and the labels are joined
 * into one list. Loose matching through ICU keeps a name out of the label when the title already
 * has it.
 */
#include "day/PrepToday.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/BriefLookups.h"
#include "model/BriefLines.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"

#include <QLocale>
#include <algorithm>
#include <memory>
#include <optional>
#include <unicode/ucol.h>
#include <unicode/usearch.h>
#include <vector>

namespace brx {

namespace {

constexpr qsizetype kTitleLimit = 60;

} // namespace

bool day::containsLoosely(const QString& text, const QString& part) {
    // Empty strings are settled here because ICU refuses to search with an empty pattern or text.
    if (part.isEmpty()) return true;
    if (text.isEmpty()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = QLocale().name().toLatin1();
    std::unique_ptr<UCollator, decltype(&ucol_close)> collator(ucol_open(locale.constData(), &status), &ucol_close);
    // Without a collator the plain search stands in: it ignores case too, but knows no locale
    // rules.
    if (U_FAILURE(status)) return text.contains(part, Qt::CaseInsensitive);
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    // The search points into both strings and the collator without copying them; the collator is
    // declared first so that it is closed last.
    std::unique_ptr<UStringSearch, decltype(&usearch_close)> search(
        usearch_openFromCollator(reinterpret_cast<const UChar*>(part.utf16()), int32_t(part.size()),
                                 reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), collator.get(),
                                 nullptr, &status),
        &usearch_close);
    if (U_FAILURE(status)) return text.contains(part, Qt::CaseInsensitive);
    const int32_t found = usearch_first(search.get(), &status);
    return U_SUCCESS(status) && found != USEARCH_DONE;
}

std::vector<Meeting> day::prepTodayMeetings(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return {};
    const Timestamp now = coreState(model).exactNow;
    std::vector<Meeting> out;
    // The start must be strictly ahead: a meeting beginning at this very moment is out.
    for (Meeting& m : list::meetingsLeftToday(model))
        if (m.start > now && !m.id.startsWith(QLatin1StringView("demo-")) &&
            !meetings::outsideAttendees(model, m).empty())
            out.push_back(std::move(m));
    return out;
}

QString day::prepRowLine(const AppModel& model, const Meeting& meeting) {
    TextList names;
    for (const Meeting::Attendee& guest : meetings::outsideAttendees(model, meeting)) {
        const std::optional<Person> company = companyFromEmail(guest.email);
        const QString name = brief::cleanText(company ? company->name : firstName(guest.name, guest.email));
        // Two guests from one company give its name once.
        if (name.isEmpty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
    }
    const QString title = brief::briefClip(meeting.title, kTitleLimit);
    // Checked against the clipped title, so a name lost in the cut is still listed. "Acme sync"
    // with the names Acme and Dana becomes "Acme sync with Dana".
    names.erase(std::remove_if(names.begin(), names.end(), [&](const QString& n) { return containsLoosely(title, n); }),
                names.end());
    QString line = title;
    if (!names.empty()) line += QStringLiteral(" with ") + localeAndList(names);
    return line + QStringLiteral(" at ") + shortTimeText(meeting.start);
}

std::optional<QString> day::prepTodayLine(const AppModel& model) {
    const std::vector<Meeting> meetings = prepTodayMeetings(model);
    if (meetings.empty()) return std::nullopt;
    TextList labels;
    for (const Meeting& m : meetings) labels.push_back(prepRowLine(model, m));
    const QString count = meetings.size() == 1 ? QStringLiteral("1 meeting")
                                               : QString::number(meetings.size()) + QStringLiteral(" meetings");
    return count + QStringLiteral(" to prep for: ") + localeAndList(labels) + u'.';
}

bool day::isInPrepToday(const AppModel& model, const PrepTarget& target) {
    const std::optional<QString> id = prepMeetingID(target);
    if (!id) return false;
    const std::vector<Meeting> meetings = prepTodayMeetings(model);
    return std::any_of(meetings.begin(), meetings.end(), [&](const Meeting& m) { return m.id == *id; });
}

day::PlanAgentViews& day::planAgentViews() {
    // Made on the first call and shared by all callers, who set its makers through the reference.
    // Calling an unset maker would throw, so test it first.
    static PlanAgentViews views;
    return views;
}

} // namespace brx
