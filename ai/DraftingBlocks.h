#pragma once

// Pieces shared by the drafter's prompt builders: the clip lengths, the
// samples, rules and context parts, and the locale's dates and lists.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QLocale>
#include <QStringList>
#include <QTimeZone>

namespace brx::drafting {

// How many characters of each outside text go to the model.
inline constexpr qsizetype kSampleCharacters = 600;
inline constexpr qsizetype kContextCharacters = 1500;
inline constexpr qsizetype kAboutCharacters = 4000;
inline constexpr qsizetype kMessageCharacters = 4000;
inline constexpr qsizetype kSlackCharacters = 3000;
inline constexpr int kSamplesShown = 3;
inline constexpr int kMessagesShown = 4;

extern const QString kSamplesHeader;
extern const QString kContextHeader;

// An empty line, the header, and the first three samples fenced by "---"
// lines; nothing for no samples.
void appendSamples(QStringList& lines, const TextList& samples, const QString& header = kSamplesHeader);
// An empty line and the rules block; nothing for no rules.
void appendRules(QStringList& lines, const TextList& rules);
// An empty line, the context header and the context fenced by "---" lines.
void appendContext(QStringList& lines, const std::optional<QString>& context);

// A message's date in the locale's abbreviated date and short time style, in
// the time zone.
QString messageDate(Timestamp at, const QTimeZone& zone, const QLocale& locale);
// The names as the locale's conjunction list ("A, B, and C" in US English).
QString andList(const TextList& items, const QLocale& locale);

} // namespace brx::drafting
