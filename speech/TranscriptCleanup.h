#pragma once

// The text rules a dictation's transcript passes before it is inserted, in
// this order: filler words go (dropFillers), spoken commands for a new line
// or paragraph become line breaks (applySpokenBreaks), and the user's learned
// words replace what the speech engine heard (applyWords, which meeting
// transcripts use too). And the kind of place a dictation went to, for the
// usage event. All pure; the fixed patterns are compiled once per process.

#include "state/SettingsRecords.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::speech {

// Removes "um", "uh", "erm" (and longer runs such as "ummm", "uhh"), not
// "uh-huh" or "hummus". A filler that starts the text or a sentence goes with
// its mark and the spaces after it and the next word gets a capital; one
// before a full stop, question or exclamation mark hands the mark to the word
// before it; one between two commas leaves one space. The result is trimmed.
QString dropFillers(const QString& text);

// "new line" and "new paragraph" spoken at the start of the text or after a
// sentence end become one and two line feeds; the first word after a break
// gets a capital unless it holds one already ("iPhone"). The words inside a
// sentence ("the new line manager") stay.
QString applySpokenBreaks(const QString& text);

// Puts each learned word's `write` where its `heard` phrase (trimmed; blank
// ones are ignored) stands on its own, ignoring case: not glued to a letter
// or digit on either side. Where phrases overlap the longest wins; of equal
// lengths, the first stored. The phrases come from what the user typed in
// other applications: each is matched literally, whatever it holds, and a
// match that runs out of time leaves the text as it is.
QString applyWords(const std::vector<DictationWord>& words, const QString& text);

// The three rules in order, as a dictation applies them. Empty when nothing
// was said but fillers.
QString cleanUpTranscript(const QString& text, const std::vector<DictationWord>& words);

// The place of a dictation, by the id of the application in front when the
// key went down, as the table of applications (platform/KnownApps.h) knows
// it: "email" for mail applications, "chat" for Slack, "agent" for
// terminals, code editors and coding agents, and "other" for the rest and
// for none.
QString placeKind(const std::optional<QString>& appId);

} // namespace brx::speech
