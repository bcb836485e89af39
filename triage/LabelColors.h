#pragma once

// The two tools that read and change the colours of the labels the service
// puts on the user's Gmail (get_label_colors and set_label_colors): their
// catalogue entries, the labels, presets and colour names they share, the
// reading of set_label_colors' arguments, and the texts they answer with.
// What a preset or colour looks like in Gmail, and the recolouring itself,
// are the service's; these only send names and show what it reports.

#include "service/GmailMirror.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <vector>

namespace brx::triage {

// One of the service's labels: the key the tools take and the name Gmail
// shows.
struct MirrorLabel {
    QString key;
    QString name;
};

// The ten labels, in the order of every list and answer ("respond" is
// "1 To respond", ... "listWaiting" is "Brenvix/Waiting").
const std::vector<MirrorLabel>& mirrorLabels();
// The presets: "vivid", "soft", "grey".
const QStringList& labelPresets();
// The nineteen colour names a label can be given ("red" ... "soft-grey");
// "default" (the preset's colour) is not among them.
const QStringList& labelColorNames();

// The entry of get_label_colors when `includeGet`, then that of
// set_label_colors when `includeSet`; each an object with "name", "title",
// "description", "inputSchema" and "annotations".
std::vector<QJsonObject> labelColorTools(bool includeGet, bool includeSet);

// A colour or preset as written: trimmed, lowercased, each run of white
// space or "_" made "-", "gray" made "grey" ("Soft Gray" is "soft-grey").
QString normalizedColorName(QStringView text);
// The key of the label named by `text`, by its key or its Gmail name in any
// case ("1 to respond" and "respond" give "respond"); none otherwise.
std::optional<QString> labelKey(QStringView text);

// Reads set_label_colors' arguments into a change (a preset, labels by key
// each with a colour name or none for "default", or both), or gives the
// message that tells the agent what to send instead. Anything but an object
// counts as no arguments.
std::expected<GmailLabelColorsChange, QString> parseLabelColorsChange(const QJsonValue& arguments);

// "vivid preset: bright colors with white text, the default" and the like;
// a preset the tools don't know is named in quotes.
QString presetWords(const QString& preset);
// "white text", "black text", or "text " and the value.
QString textColorWords(const QString& textColor);
// One line per label the colours hold ("- 1 To respond: red (#fb4c2f, white
// text)"): the ten in their order, then any other key in string order.
QStringList labelColorLines(const GmailLabelColors& colors);

// The answer of get_label_colors for the mirror as the service reports it.
QString labelColorsText(const GmailMirror& mirror);
// The answer of set_label_colors for the mirror the service gives back after
// the change, with what changed in each Gmail account.
QString labelColorsChangedText(const GmailMirror& mirror);

} // namespace brx::triage
