#pragma once

// The answer of get_context: a Markdown dossier of one person, company or
// deal, drawn from the context index (the entity, its neighbours, its latest
// and most recent items) and from the user's own list (the ledger lines).
// Besides the dossier: the fixed answers for an empty name, an unknown deal
// and a name nobody knows, and the list of candidates for an ambiguous name.
// Every text from the user's data is made safe to quote before it lands.

#include "context/ContextEntities.h"
#include "context/ContextRecords.h"
#include "context/ContextScores.h"
#include "context/LedgerLines.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::context {

// The most recent items, and the people of a company or deal with their
// latest item, a dossier shows.
inline constexpr int kDossierRecentItems = 8;
inline constexpr std::size_t kDossierPeople = 6;
// How long the dossier waits for the newest mail with a person.
inline constexpr double kDossierLookupSeconds = 2.5;

struct ContextView {
    std::optional<ContextEntity> entity;
    std::vector<ContextEntity> candidates;
    QString markdown;
};

// What one dossier is written from, as gathered from the index and the list.
struct DossierParts {
    QString trimmedName;
    ContextEntity::Kind kind = ContextEntity::Kind::person;
    std::optional<ContextEntity> entity;
    // The entity's first address, else the one typed.
    std::optional<QString> address;
    std::optional<ContextNeighbours> neighbours;
    std::vector<ContextHit> recent;
    // A company's or deal's people, each with its latest item.
    std::vector<std::pair<ContextEntity, std::optional<ContextHit>>> people;
    // Whom the user's list was read for, and what it holds.
    std::optional<Person> person;
    std::optional<ContextLedgerLines> ledger;
};

// The hit as a result of the index.
ContextResult resultOfHit(const ContextHit& hit);

// "Gmail, 2026-11-01: “title” [key]" (the source only `withSource`), the
// title cut at 100 characters.
QString shortLine(const ContextResult& result, bool withSource);

// The dossier's Markdown, or the sentence saying nothing is known of the
// name when there is neither an entity nor anything on the list.
QString dossierMarkdown(const DossierParts& parts);

// The view for `name` of `kind`: resolves it in the model's index, looks
// for a person's newest mail in Gmail (its thread written to the index),
// reads the entity's neighbours and items, and the user's list through
// `ledger` (main thread). Never fails.
QCoro::Task<ContextView> contextView(ModelPointer model, QString name, ContextEntity::Kind kind,
                                     LedgerReader ledger);

} // namespace brx::context
