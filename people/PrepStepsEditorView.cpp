/*
 * Puts the prep steps functions behind objects that QML can bind to. Each editor model keeps the
 * last look it read; an action calls its function and then refreshes, while a change seen by the
 * tracking asks for a refresh through refreshSoon_. The sheet model makes one editor per owner and
 * owns them as its children.
 */
#include "people/PrepStepsEditorView.h"

#include "foundation/Observation.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/Person.h"

namespace brx {

PrepStepsEditorModel::PrepStepsEditorModel(AppModel& model, Person owner, bool startsEditing, QObject* parent)
    : QObject(parent), model_(model), modelAlive_(modelObject(model)), owner_(std::move(owner)) {
    // Counted as shown before anything else, to be matched by the destructor. Starting to edit
    // here replaces text already being typed for this owner in another editor.
    prep::notePrepStepsEditorShown(model_, owner_);
    if (startsEditing) prep::editStoredPrepSteps(model_, owner_);
    refresh();
}

PrepStepsEditorModel::~PrepStepsEditorModel() {
    // The handler is let go before the edits may change below, since its callback uses this
    // object. model_ is a reference and cannot tell whether the model still lives, so the QPointer
    // is asked.
    tracking_.reset();
    if (modelAlive_) prep::notePrepStepsEditorGone(model_, owner_);
}

// Each pass replaces the earlier handler, so the model follows just what the latest look was read
// from.
void PrepStepsEditorModel::refresh() {
    // Reading the look takes up a request waiting for this owner.
    tracking_ = withTracking([&] { look_ = prep::prepStepsEditorLook(model_, owner_); },
                             [this] { refreshSoon_.ask(); });
    emit changed();
}

QString PrepStepsEditorModel::state() const {
    switch (look_.state) {
    case prep::PrepStepsEditorLook::State::adding: return QStringLiteral("adding");
    case prep::PrepStepsEditorLook::State::showing: return QStringLiteral("showing");
    case prep::PrepStepsEditorLook::State::editing: break;
    }
    return QStringLiteral("editing");
}

QVariantMap PrepStepsEditorModel::layout() {
    return {{QStringLiteral("spacing"), 6},        {QStringLiteral("rowSpacing"), 8},
            {QStringLiteral("lineSpacing"), 2},    {QStringLiteral("sectionInset"), 4},
            {QStringLiteral("fieldMinHeight"), 80}, {QStringLiteral("fieldMaxHeight"), 160},
            {QStringLiteral("fieldPadding"), 6},   {QStringLiteral("fieldRadius"), 10},
            {QStringLiteral("borderOpacity"), 0.5}, {QStringLiteral("placeholderInset"), 11},
            {QStringLiteral("statusSpacing"), 4},  {QStringLiteral("statusGap"), 4}};
}

// Each action redraws at once, so the view never shows a frame of the look
// before it.
void PrepStepsEditorModel::edit() {
    prep::editStoredPrepSteps(model_, owner_);
    refresh();
}

// The refresh comes before the return, so the text property already holds the cut text when the
// view gets it back.
QString PrepStepsEditorModel::type(const QString& text) {
    const QString kept = prep::setEditedPrepSteps(model_, owner_, text);
    refresh();
    return kept;
}

void PrepStepsEditorModel::cancel() {
    prep::cancelPrepSteps(model_, owner_);
    refresh();
}

void PrepStepsEditorModel::save() {
    prep::savePrepSteps(model_, owner_);
    refresh();
}

PrepStepsSheetModel::PrepStepsSheetModel(AppModel& model, const PrepTarget& target, QObject* parent)
    : QObject(parent), look_(prep::prepStepsSheetLook(model, target)) {
    // One editor at most opens for typing; with no owners the list stays empty.
    bool first = true;
    for (const Person& owner : look_.owners) {
        // The sheet model is the parent and deletes the editors; the vector holds plain pointers.
        editors_.push_back(new PrepStepsEditorModel(model, owner, first, this));
        first = false;
    }
}

QVariantList PrepStepsSheetModel::editors() const {
    QVariantList out;
    for (PrepStepsEditorModel* editor : editors_) out << QVariant::fromValue(editor);
    return out;
}

QVariantMap PrepStepsSheetModel::layout() {
    return {{QStringLiteral("spacing"), 12}, {QStringLiteral("margin"), 12}, {QStringLiteral("width"), 380}};
}

} // namespace brx
