/*
 * Dismisses a card and asks for less mail from its person, doing nothing when the card or its
 * person is missing.
 */
#include "list/SenderRules.h"

#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "triage/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Person.h"
#include "sending/FewerFrom.h"

#include <algorithm>

namespace brx {

namespace {

// The reason of a dismissal in the usage report.
constexpr qint64 kFewerFromReason = 2;

} // namespace

void list::fewerFrom(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    const std::optional<Person> person = found ? found->person() : std::nullopt;
    if (!person)
        return;
    // Worked out from a copy of the person before the dismissal, since `found` may not outlive it.
    const QString name = firstName(person->name, person->email.value_or(QString()));
    dismissLoop(model, id, kFewerFromReason);
    sending::acceptFewerFrom(model, person->key(), name);
}

} // namespace brx
