/*
 * Keeps each owner's unsaved prep steps in an observed map on a child object of the model, and
 * combines them with the stored steps into the look a view draws. Starting, typing, cancelling and
 * saving change that map, and saving also hands the text to setPrepSteps. Typing and saving store
 * nothing for an owner whose editing has not started. A separate count of the editors on screen
 * decides when unsaved text is dropped.
 */
#include "people/PrepStepsEditor.h"

#include "foundation/TextCharacters.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/PrepStepsChanges.h"
#include "model/records/CardWork.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "model/records/PrepStepsFact.h"
#include "people/Prep.h"

#include "foundation/Observation.h"

#include <QObject>
#include <optional>

namespace brx {

namespace {

// Above this many characters left the status names who the steps are for.
constexpr qsizetype kCountShownFrom = 149;

struct Edit {
    bool editing = false;
    QString text;
};

// The edits of one model, by owner key; a child of the model. Reading them
// is observed like a field of the model, so a view that read them redraws
// when any of them changes.
class PrepStepsEdits final : public QObject {
  public:
    // Being a child of the model's object ties its lifetime to the model, and the object name set
    // here is what foundEdits searches for.
    explicit PrepStepsEdits(AppModel* model) : QObject(modelObject(model)) { setObjectName(name()); }
    static QString name() { return QStringLiteral("brenvix-prep-steps-edits"); }

    // The access is registered before the map is handed out, so call this, not the bare field,
    // wherever a view must follow the edits.
    const TextMap<Edit>& read() {
        registrar.access(kField);
        return edits;
    }
    template <class Change> void change(Change&& work) {
        mutateObserved(registrar, kField, edits, std::forward<Change>(work), [] {});
    }

    ObservationRegistrar registrar;
    TextMap<Edit> edits;
    // How many editors of each owner are on screen.
    TextMap<int> shown;

  private:
    static constexpr int kField = 0;
};

// The class has no Q_OBJECT, so findChild cannot look for it by type. It is found by name as a
// plain QObject, and the cast holds as long as no other direct child of the model uses that name.
PrepStepsEdits* foundEdits(AppModel& model) {
    return static_cast<PrepStepsEdits*>(
        modelObject(model)->findChild<QObject*>(PrepStepsEdits::name(), Qt::FindDirectChildrenOnly));
}

PrepStepsEdits& editsOf(AppModel& model) {
    if (PrepStepsEdits* found = foundEdits(model)) return *found;
    return *new PrepStepsEdits(&model);
}

// The text within the limits: the first 1,000 characters, and never past
// 8,000 code units.
QString withinLimits(const QString& text) {
    // The code unit cut comes first and falls on a character boundary, so no character is split. A
    // text of 1,200 plain letters passes it whole and then loses its last 200 to the character
    // limit.
    QString out = text;
    if (out.size() > kPrepStepsCodeUnitLimit) out.truncate(characterBoundaryBefore(out, kPrepStepsCodeUnitLimit));
    return firstCharacters(out, kPrepStepsCharacterLimit);
}

} // namespace

QString prep::prepOwnerName(const Person& owner) {
    if (owner.domain) return owner.name;
    return firstName(owner.name, owner.email.value_or(QString()));
}

prep::PrepStepsEditorLook prep::prepStepsEditorLook(AppModel& model, const Person& owner) {
    const QString key = owner.key();
    // The request is cleared before editing starts. Left standing, it would restart editing at
    // each later read and put the stored text over what had been typed.
    if (dayState(model).prepStepsEditing() == key) {
        dayState(model).setPrepStepsEditing(std::nullopt);
        editStoredPrepSteps(model, owner);
    }
    const QString name = prepOwnerName(owner);
    PrepStepsEditorLook look;
    look.sectionTitle = QStringLiteral("My prep steps for ") + name;
    look.stored = prepStepsText(model, owner);
    const auto found = editsOf(model).read().find(key);
    // An owner without an entry gets a default Edit, which counts as not editing.
    const Edit edit = found == editsOf(model).read().end() ? Edit{} : found->second;
    // Editing is tested before the stored text, so an owner with stored steps still shows the
    // field while they are being changed.
    if (edit.editing) {
        look.state = PrepStepsEditorLook::State::editing;
        look.text = edit.text;
        look.placeholder = QStringLiteral("Log into their admin and check the pilot settings…");
        // Never below zero, as edits take their text through withinLimits. With 850 characters
        // typed 150 are left and the status names the owner; one more leaves 149 and the count
        // appears.
        const qsizetype left = kPrepStepsCharacterLimit - characterCount(edit.text);
        look.status = left > kCountShownFrom ? QStringLiteral("In every brief for ") + name + u'.'
                                             : QString::number(left) + QStringLiteral(" characters left");
        look.saveHelp = edit.text.trimmed().isEmpty() ? QStringLiteral("Clear your steps for ") + name
                                                      : QStringLiteral("Keep these steps for every brief for ") + name;
    } else if (!look.stored.isEmpty()) {
        look.state = PrepStepsEditorLook::State::showing;
        look.editHelp = QStringLiteral("Change your prep steps for ") + name;
    } else {
        look.state = PrepStepsEditorLook::State::adding;
        look.addLabel = QStringLiteral("Add steps you take before talking with ") + name;
        look.addHelp = QStringLiteral("Write them once, like checking their account: they go in every Prep brief for ") +
                       name;
    }
    return look;
}

// Replaces whatever entry the owner had, so starting again discards unsaved typing.
void prep::startEditingPrepSteps(AppModel& model, const Person& owner, const QString& text) {
    editsOf(model).change([&](TextMap<Edit>& edits) { edits[owner.key()] = Edit{true, withinLimits(text)}; });
}

void prep::editStoredPrepSteps(AppModel& model, const Person& owner) {
    startEditingPrepSteps(model, owner, prepStepsText(model, owner));
}

QString prep::setEditedPrepSteps(AppModel& model, const Person& owner, const QString& text) {
    const QString kept = withinLimits(text);
    PrepStepsEdits& all = editsOf(model);
    // Reads the map directly, without registering an access. Text that arrives after Cancel or
    // Save finds no entry and is only cut and returned, so it cannot bring the editing back.
    const auto it = all.edits.find(owner.key());
    if (it == all.edits.end() || !it->second.editing) return kept;
    // Readers are not notified when the cut text equals what is held, as when one more character
    // is typed at the end of a full field.
    if (it->second.text != kept) all.change([&](TextMap<Edit>&) { it->second.text = kept; });
    return kept;
}

void prep::cancelPrepSteps(AppModel& model, const Person& owner) {
    PrepStepsEdits& all = editsOf(model);
    if (all.edits.contains(owner.key())) all.change([&](TextMap<Edit>& edits) { edits.erase(owner.key()); });
}

void prep::savePrepSteps(AppModel& model, const Person& owner) {
    PrepStepsEdits& all = editsOf(model);
    const auto it = all.edits.find(owner.key());
    if (it == all.edits.end() || !it->second.editing) return;
    // Copied out because the erase below destroys the entry. The entry goes before the steps are
    // stored, so whoever reacts to the new steps already finds editing ended.
    const QString text = it->second.text;
    all.change([&](TextMap<Edit>& edits) { edits.erase(owner.key()); });
    setPrepSteps(model, text, owner);
}

// A first editor's count starts from the zero that operator[] puts in.
void prep::notePrepStepsEditorShown(AppModel& model, const Person& owner) { ++editsOf(model).shown[owner.key()]; }

void prep::notePrepStepsEditorGone(AppModel& model, const Person& owner) {
    // Nothing is made anew here: the model may be going itself.
    PrepStepsEdits* all = foundEdits(model);
    if (!all) return;
    const auto it = all->shown.find(owner.key());
    // With two editors of one owner, the first to go takes the count from 2 to 1 and the typed
    // text stays; the second takes it to 0, and both the count and the text are removed.
    if (it != all->shown.end() && --it->second > 0) return;
    if (it != all->shown.end()) all->shown.erase(it);
    if (all->edits.contains(owner.key()))
        all->change([&](TextMap<Edit>& edits) { edits.erase(owner.key()); });
}

prep::PrepStepsSheetLook prep::prepStepsSheetLook(const AppModel& model, const PrepTarget& target) {
    return {QStringLiteral("Your prep steps"),
            QStringLiteral("Steps you always take before talking with them. Each goes in their Prep brief, before "
                           "what the agent is asked."),
            prepOwners(model, target)};
}

} // namespace brx
