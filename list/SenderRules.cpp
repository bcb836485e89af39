#include "list/SenderRules.h"

#include "foundation/Text.h"
#include "google/FirstName.h"
#include "list/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "people/LoopPerson.h"
#include "sending/FewerFrom.h"

#include <algorithm>

namespace brx {

namespace {

// The reasons of a dismissal in the usage report.
constexpr qint64 kFewerFromReason = 2;
constexpr qint64 kNeverFromReason = 3;

} // namespace

void list::fewerFrom(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    const std::optional<Person> person = found ? personOfLoop(*found) : std::nullopt;
    if (!person)
        return;
    const QString name = firstName(person->name, person->email.value_or(QString()));
    dismissLoop(model, id, kFewerFromReason);
    sending::acceptFewerFrom(model, person->key(), name);
}

std::optional<Person> list::neverFromCompany(const AppModel& model, const Loop& loop) {
    if (loop.source != Loop::Source::gmail || !loop.counterpartEmail)
        return std::nullopt;
    const QString address = lowercased(trimmedText(*loop.counterpartEmail));
    const TextList own = model.ownAddresses();
    if (std::ranges::any_of(own, [&](const QString& a) { return textEquals(lowercased(a), address); }))
        return std::nullopt;
    return Person::companyFromEmail(address);
}

void list::neverFrom(AppModel& model, const QString& id, bool company) {
    const Loop* found = model.findLoop(id);
    if (!found || !found->counterpartEmail || trimmedText(*found->counterpartEmail).isEmpty())
        return;
    QString entry = lowercased(trimmedText(*found->counterpartEmail));
    if (company) {
        const std::optional<Person> org = neverFromCompany(model, *found);
        if (!org || !org->domain)
            return;
        entry = org->key();
    }
    bool added = false;
    model.core().mutatePrefs([&](Preferences& p) {
        if (std::ranges::find(p.neverFrom, entry) != p.neverFrom.end())
            return;
        p.neverFrom.push_back(entry);
        added = true;
    });
    model.savePrefs();
    dismissLoop(model, id, kNeverFromReason);
    if (added)
        model.core().mutateToast([&](std::optional<Toast>& toast) {
            if (toast)
                toast->undoNeverFrom = entry;
        });
}

} // namespace brx
