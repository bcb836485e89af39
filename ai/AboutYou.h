#pragma once

#include "platform/LinkOpener.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

// ---- The about-me profile (ai/AboutYou.cpp). about-you.md is
// the one source of truth; `aboutYou` is the text in the settings editors
// and `aboutYouOnDisk` what was last read from or written to the file. An
// unreadable file is never written over.

// Where about-you.md is: `aboutYouURL` when set, otherwise beside state.json;
// none when the model keeps everything in memory.
std::optional<QString> aboutYouPath(const AppModel& model);
// Reads the file and brings the profile fields in step with it (at start,
// whenever the application becomes active, and when a settings window shows
// the profile). The template is never written by loading.
void loadAboutYou(AppModel& model);
// A change the user made in a settings editor (the editor's whole new text).
// Nothing happens when the text is unchanged or a version is set aside.
void editAboutYou(AppModel& model, const QString& text);
// Takes the file's text `disk` as the profile. `typed` (or, without it,
// `aboutYou` when it is unsaved) is set aside when it differs from the file
// and nothing is set aside yet.
void takeAboutYouFromDisk(AppModel& model, const QString& disk, std::optional<QString> typed = std::nullopt);
// The user keeps what they typed over the file's version: it goes back into
// `aboutYou` and is saved over the file unless the file is unreadable.
void keepAboutYouSetAside(AppModel& model);
// Writes `aboutYou` to the file; the failure flags follow the outcome.
void saveAboutYou(AppModel& model);
// Opens the file with the desktop's default application for it (tests hand
// in `openFile`), writing it first (with `aboutYou`, or the template when
// that is empty) when it is missing. Nothing opens without a path, or when
// no application takes the file.
void openAboutYouFile(AppModel& model, const std::function<bool(const QString& path)>& openFile = openOwnFile);
// The cleaned profile when the user agreed to share data at version 8 or
// later; none otherwise. Everything that sends the profile reads it here.
std::optional<QString> sharedAboutYou(const AppModel& model);

} // namespace brx::people
