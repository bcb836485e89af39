/*
 * Keeps lessons about people in the preferences and turns those that still hold into one line of
 * text. Recording replaces what was stored about a person; reading doesn't edit the list, so a
 * lesson that lapsed or aged out is only filtered. Each read tests the stored lessons against the
 * current lists and relationships, sorts them, reduces them to names per kind and joins the kinds.
 * Ages are measured from the model's exactNow.
 */
#include "triage/Learn.h"

#include "ai/DraftingBlocks.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A lesson is kept 14 days and shown for seven.
constexpr double kLessonKept = 1209600.0;
constexpr double kLessonShown = 604800.0;
// More names than this show as the first two and "N more".
constexpr std::size_t kNamesListed = 3;

bool listHolds(const TextList& list, const QString& key) {
    return std::any_of(list.begin(), list.end(), [&](const QString& k) { return textEquals(k, key); });
}

} // namespace

// `person` and `name` must not refer into the stored lessons: the first change may erase the entry
// they point at before the second copies them. `now` is read once, so the age test and the new
// date agree.
void triage::learn(AppModel& model, const QString& person, const QString& name, Learned::Kind kind) {
    const Timestamp now = coreState(model).exactNow;
    coreState(model).mutatePrefs([&](Preferences& p) {
        std::erase_if(p.learned,
                      [&](const Learned& l) { return textEquals(l.person, person) || l.at < now - kLessonKept; });
    });
    coreState(model).mutatePrefs([&](Preferences& p) {
        Learned fresh;
        fresh.person = person;
        fresh.name = name;
        fresh.kind = kind;
        fresh.at = now;
        p.learned.push_back(std::move(fresh));
    });
}

bool triage::isStillLearned(const AppModel& model, const Learned& entry, Timestamp since) {
    (void)coreState(model).shownNow(); // a read of now
    // Both ends count: a lesson dated exactly `since` or exactly now can still hold.
    if (entry.at < since || coreState(model).exactNow < entry.at) return false;
    const Preferences& prefs = coreState(model).prefs();
    if (entry.kind == Learned::Kind::closer)
        return listHolds(prefs.broughtInFrom, entry.person);
    if (listHolds(prefs.fewerFromPeople, entry.person))
        return true;
    const TextMap<Relationship>& table = listState(model).relationships();
    const auto it = table.find(entry.person);
    // No row for the person means not rarely answered.
    return it != table.end() && isRarelyAnswered(it->second);
}

std::vector<Learned> triage::learnedThisWeek(const AppModel& model) {
    const Timestamp since = coreState(model).exactNow - kLessonShown;
    std::vector<Learned> out;
    for (const Learned& entry : coreState(model).prefs().learned)
        if (triage::isStillLearned(model, entry, since))
            out.push_back(entry);
    std::stable_sort(out.begin(), out.end(), [](const Learned& a, const Learned& b) { return b.at < a.at; });
    return out;
}

std::optional<QString> triage::learnedNames(const AppModel& model, Learned::Kind kind) {
    TextList names;
    for (const Learned& entry : triage::learnedThisWeek(model))
        if (entry.kind == kind)
            names.push_back(entry.name);
    if (names.empty())
        return std::nullopt;
    // With five names the rest is counted before the cut: 5 - 2 gives "3 more", and the list ends
    // as two names and that text. Three names stay whole, so "1 more" can't occur.
    if (names.size() > kNamesListed) {
        const QString more = QString::number(names.size() - 2) + QStringLiteral(" more");
        names.resize(2);
        names.push_back(more);
    }
    return drafting::andList(names, QLocale());
}

std::optional<QString> triage::learnedLine(const AppModel& model) {
    QStringList parts;
    if (const std::optional<QString> fewer = triage::learnedNames(model, Learned::Kind::fewer))
        parts << QStringLiteral("fewer from ") + *fewer;
    if (const std::optional<QString> closer = triage::learnedNames(model, Learned::Kind::closer))
        parts << QStringLiteral("a closer look at ") + *closer;
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("Learned this week: ") + parts.join(QStringLiteral(" · "));
}

QString triage::learnedLineHelp() { return QStringLiteral("Change who you see fewer of, in Settings"); }

} // namespace brx
