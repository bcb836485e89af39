#pragma once

// The plain text an agent reads back from search_context: a header with the
// count and what was searched for, one line per result as far as they fit,
// how many were left out, and a closing line about sources that timed out,
// need reconnecting or could not be searched. The list of people or
// companies an ambiguous name stood for serves the dossier too.

#include "context/ContextEntities.h"
#include "context/ContextFederation.h"
#include "context/ContextScores.h"
#include "context/ContextTools.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::context {

// The most characters of an answer's lines, and of a result's snippet.
inline constexpr qsizetype kSearchAnswerBudget = 5940;
inline constexpr qsizetype kSearchSnippetCharacters = 200;

// The people, companies or deals `name` could be, one line each, under the
// line that asks the agent to pick one.
QString candidatesList(const std::vector<ContextEntity>& candidates, const QString& name, ContextEntity::Kind kind);

// "Sources: Timed out: …. <reconnect texts>. Couldn't search: …."; none when
// every source answered.
std::optional<QString> sourceNoticeLine(const ContextSearchOutcome& outcome);

// The whole answer of a search for the request the agent sent.
QString searchAnswerText(const ContextSearchOutcome& outcome, const ContextSearchRequest& request);

} // namespace brx::context
