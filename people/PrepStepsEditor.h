#pragma once

// The editor of one owner's prep steps (a person or a company) and the sheet
// of editors for a prep target. What is being edited lives here, per owner
// key and per model, so that it outlives the view's delegate (and is
// dropped when the owner's last editor goes); reading it is observed, so a
// view that read the look redraws when an edit changes. The view only draws
// the look and calls back.

#include "model/records/Person.h"
#include "model/records/PrepTarget.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::prep {

struct PrepStepsEditorLook {
    enum class State { adding, showing, editing };
    State state = State::adding;
    QString sectionTitle; // "My prep steps for <name>"
    QString stored;       // the stored steps (showing)
    QString editHelp;     // the Edit button's help (showing)
    QString addLabel;     // the add button (adding)
    QString addHelp;
    QString text;         // what is being typed (editing)
    QString placeholder;
    QString status;       // "In every brief for <name>." or "N characters left"
    QString saveHelp;
};

// The name the texts call the owner by: a company's as stored, else the
// first name (from the address when there is no name).
QString prepOwnerName(const Person& owner);

// The editor's look now. Reading it takes up a waiting request for this
// owner (AppModel.prepStepsEditing): the request is cleared and editing
// starts with the stored text.
PrepStepsEditorLook prepStepsEditorLook(AppModel& model, const Person& owner);

// Starts editing with `text`.
void startEditingPrepSteps(AppModel& model, const Person& owner, const QString& text);
// Starts editing with the stored text: Edit, the add button, or an editor
// shown to start editing at once.
void editStoredPrepSteps(AppModel& model, const Person& owner);
// A change of the typed text, cut to the limits at once. Gives the text
// kept.
QString setEditedPrepSteps(AppModel& model, const Person& owner, const QString& text);
// Cancel (Escape): editing ends, nothing is stored.
void cancelPrepSteps(AppModel& model, const Person& owner);
// An editor of the owner came on screen, or went. What was typed and not
// saved is dropped when the last editor of its owner goes.
void notePrepStepsEditorShown(AppModel& model, const Person& owner);
void notePrepStepsEditorGone(AppModel& model, const Person& owner);
// Save: the text is stored (cleaned; an equal text stores nothing) and
// editing ends.
void savePrepSteps(AppModel& model, const Person& owner);

// The sheet: its heading and note, and the owners in order (the first one's
// editor starts editing when the sheet opens).
struct PrepStepsSheetLook {
    QString heading;
    QString note;
    std::vector<Person> owners;
};
PrepStepsSheetLook prepStepsSheetLook(const AppModel& model, const PrepTarget& target);

} // namespace brx::prep
