/*
 * Reads and changes the prep steps that the day state holds as a map from owner key to text and
 * time. A local edit is cleaned and stamped with the model's now, while a fact from another
 * computer keeps its own time and has to be later than the stored one. Both paths change the map
 * first and then write the whole file from it.
 */
#include "model/PrepStepsChanges.h"

#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "model/records/PrepStepsFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brx {

namespace {

// A fact from a clock this far ahead of ours is refused: it would win over
// every later edit on every computer.
constexpr double kFutureLeeway = 86400;

void saveAll(const AppModel& model) {
    // Without a folder in the environment nothing is written, and the change lives in memory
    // alone.
    if (envOf(model).folder) PrepStepsFile::save(dayState(model).prepSteps(), *envOf(model).folder);
}

} // namespace

QString prep::prepStepsText(const AppModel& model, const Person& owner) {
    const TextMap<PrepSteps>& all = dayState(model).prepSteps();
    const auto it = all.find(owner.key());
    return it == all.end() ? QString() : it->second.text;
}

QString prep::cleanedPrepSteps(QStringView text) {
    QString cleaned = strippingInvisibles(text).trimmed();
    // The code-unit cut lands on a character boundary, so no character is split before the
    // character limit is applied.
    if (cleaned.size() > kPrepStepsCodeUnitLimit)
        cleaned.truncate(characterBoundaryBefore(cleaned, kPrepStepsCodeUnitLimit));
    cleaned = firstCharacters(cleaned, kPrepStepsCharacterLimit);
    // A cut can fall just after a space, which would otherwise stay at the end.
    return cleaned.trimmed();
}

bool prep::setPrepSteps(AppModel& model, const QString& text, const Person& owner) {
    const QString cleaned = cleanedPrepSteps(text);
    // The cleaned text is compared, so an edit that adds only outer white space keeps the old
    // time. Clearing an owner without an entry stores nothing either, since a missing entry reads
    // as empty.
    if (cleaned == prepStepsText(model, owner)) return false;
    const QString key = owner.key();
    const Timestamp now = coreState(model).exactNow;
    dayState(model).mutatePrepSteps([&](TextMap<PrepSteps>& all) { all[key] = PrepSteps{cleaned, now}; });
    saveAll(model);
    return true;
}

std::vector<std::pair<QString, PrepStepsFact>> prep::prepStepsFacts(const AppModel& model) {
    std::vector<std::pair<QString, PrepStepsFact>> out;
    for (const auto& [owner, steps] : dayState(model).prepSteps())
        out.emplace_back(PrepStepsFact::graphID(owner), PrepStepsFact{owner, steps.text, steps.updatedAt});
    // TextMap orders by QString's operator<, which compares UTF-16 code
    // units; code point order differs only above the surrogates.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        // U+1F600 starts with the unit D83D in UTF-16 and would sort before U+FF5E; as code points
        // it sorts after it.
        const QList<uint> x = a.second.owner.toUcs4(), y = b.second.owner.toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    return out;
}

bool prep::applyPrepStepsFact(AppModel& model, const PrepStepsFact& fact, const QString& id) {
    if (id != PrepStepsFact::graphID(fact.owner)) return false;
    if (!prepStepsFitLimits(fact.text)) return false;
    const double at = fact.updatedAt.seconds;
    if (!std::isfinite(at) || at > coreState(model).exactNow.seconds + kFutureLeeway) return false;
    const TextMap<PrepSteps>& all = dayState(model).prepSteps();
    // An equal time is refused too, so pulling the same fact twice changes and saves nothing the
    // second time.
    if (const auto it = all.find(fact.owner); it != all.end() && !(at > it->second.updatedAt.seconds)) return false;
    const QString text = strippingInvisibles(fact.text);
    dayState(model).mutatePrepSteps([&](TextMap<PrepSteps>& steps) {
        steps[fact.owner] = PrepSteps{text, fact.updatedAt};
    });
    saveAll(model);
    return true;
}

} // namespace brx
