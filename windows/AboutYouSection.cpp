/*
 * Stands between the settings page and the about-you text kept in the app's model. It holds no
 * copy of the text: the getters read ListState at each call, and the actions go to the people
 * functions or straight to ListState. Changes come back through the signals that watch follows.
 * Until a model is set, the getters give empty or false and the actions do nothing.
 */
#include "windows/AboutYouSection.h"

#include "ai/AboutYou.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "platform/LinkOpener.h"

#include <QGuiApplication>
#include <QWindow>
#include <optional>

namespace brx::windows {

// The opener starts as openOwnFile and can be replaced later through setFileOpener.
AboutYouSectionModel::AboutYouSectionModel(QObject* parent) : SettingsSectionModel(parent), openFile_(openOwnFile) {
    // Another editor's saves reach the section when the user comes back to
    // any window of the app.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            // The window is null when focus leaves the app, so only coming back, or moving between
            // the app's own windows, reads the file again.
            if (window)
                reload();
        });
}

// The text and the conflict, save-failed and unreadable flags each rest on one of these signals. A
// new property read from ListState needs its signal added to this list.
void AboutYouSectionModel::watch(AppModel& model) {
    ListState& list = listState(model);
    for (auto signal : {&ListState::aboutYouChanged, &ListState::aboutYouSetAsideChanged,
                        &ListState::aboutYouSaveFailedChanged, &ListState::aboutYouUnreadableChanged})
        follow(&list, signal);
}

QString AboutYouSectionModel::help() const {
    return QStringLiteral("Brenvix reads this when it writes your drafts and decides what needs you, so it can tell a "
                          "recruiter's candidates or a buyer's vendors from cold outreach.");
}

QString AboutYouSectionModel::text() const {
    return model_ ? listState(*model_).aboutYou() : QString();
}

QString AboutYouSectionModel::editorHelp() const {
    return QStringLiteral("Markdown. Your role, what you're responsible for, who and what comes first, what can wait");
}

// Tests that a set-aside text exists, not that it has content, so even an empty one counts as a
// conflict. The editor stays locked for as long as this is true, because editable is its opposite.
bool AboutYouSectionModel::conflictShown() const {
    return model_ && listState(*model_).aboutYouSetAside().has_value();
}

QString AboutYouSectionModel::conflictText() const {
    return QStringLiteral("about-you.md has a version other than what you typed here (saved in another editor, or "
                          "there before it could be read), so Brenvix loaded it instead of saving over it. Choose one "
                          "to keep editing.");
}

bool AboutYouSectionModel::saveFailedShown() const {
    return model_ && listState(*model_).aboutYouSaveFailed();
}

QString AboutYouSectionModel::saveFailedText() const {
    return QStringLiteral("Brenvix couldn't save about-you.md. What's here is kept, and saved when it can be.");
}

bool AboutYouSectionModel::unreadableShown() const {
    return model_ && listState(*model_).aboutYouUnreadable();
}

QString AboutYouSectionModel::unreadableText() const {
    return QStringLiteral("Brenvix couldn't read about-you.md (saved in an encoding it doesn't know, or without "
                          "permission), so it isn't saving over it. Save it as UTF-8 in your editor.");
}

QString AboutYouSectionModel::keptText() const {
    return QStringLiteral("Kept on this computer in about-you.md, and sent to the AI model with each message it sorts "
                          "and each draft.");
}

QString AboutYouSectionModel::openHelp() const {
    return QStringLiteral(
        "Open about-you.md, where changes you save are read the next time Brenvix is in front");
}

bool AboutYouSectionModel::openShown() const { return model_ && people::aboutYouPath(*model_).has_value(); }

// Takes the whole text each time, not a difference, so the last call alone decides what the model
// is given.
void AboutYouSectionModel::edit(const QString& text) {
    if (model_)
        people::editAboutYou(*model_, text);
}

void AboutYouSectionModel::putBack() {
    if (model_)
        people::keepAboutYouSetAside(*model_);
}

void AboutYouSectionModel::keepThisVersion() {
    // Clearing the set-aside text is enough: the model already holds the other version, and with
    // no conflict left the editor can be used again.
    if (model_) listState(*model_).setAboutYouSetAside(std::nullopt);
}

void AboutYouSectionModel::openInEditor() {
    // The opener is passed at each call, so one set through setFileOpener applies from the next
    // click.
    if (model_)
        people::openAboutYouFile(*model_, openFile_);
}

// Focus changes can arrive before the section has a model, and then there is nothing to load into.
void AboutYouSectionModel::reload() {
    if (model_)
        people::loadAboutYou(*model_);
}

} // namespace brx::windows
