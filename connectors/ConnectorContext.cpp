/*
 * Gathers what the connected services say about a card's person into one text. connectorContext
 * first looks in a cache shared through the sources state, then starts the to-do, Drive and
 * added-app asks together and joins their answers in a fixed order. The result, even an empty one,
 * goes back into that cache.
 */
#include "connectors/ConnectorContext.h"

#include "connectors/CustomConnectorAsks.h"
#include "connectors/RecipeSearch.h"
#include "data/DataSharing.h"
#include "foundation/TextCharacters.h"
#include "google/DriveClient.h"
#include "google/DriveSearch.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/DriveFile.h"
#include "model/records/FirstName.h"

#include <QPointer>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The person's key in the cache: their address, else their name, in lower
// case.
QString personKey(const Loop& card) {
    // An empty address counts as none. The reference keeps the temporary from value_or alive to
    // the end of the function.
    const QString& address = card.counterpartEmail.value_or(QString());
    return (address.isEmpty() ? card.counterpart : address).toLower();
}

// Stands in for an ask that is not made, so the caller can await the same type of task either way.
QCoro::Task<std::optional<QString>> nothing() { co_return std::nullopt; }

} // namespace

QCoro::Task<std::optional<QString>> connectors::driveFilesSharedWith(AppModel& model,
                                                                     std::optional<QString> address) {
    if (!address || sourcesState(model).driveAccounts().empty()) co_return std::nullopt;
    QCoro::Task<std::vector<DriveFile>> finding =
        google::findDriveFiles(model, DriveClient::sharedWithQuery(address->toLower()), kMostSharedFiles);
    const std::vector<DriveFile> files = co_await std::move(finding);
    if (files.empty())
        co_return std::nullopt;
    QStringList lines;
    for (const QString& line : DriveFile::promptLines(files))
        lines.append(QStringLiteral("- ") + line);
    co_return QStringLiteral("Shared with them in Google Drive:\n") + lines.join(u'\n');
}

QCoro::Task<std::optional<QString>> connectors::connectorContext(AppModel& model, Loop card) {
    const QString first = firstName(card.counterpart, card.counterpartEmail.value_or(QString()));
    if (characterCount(first) < 2 || !data::dataSharingAgreed(model) || card.isDemo)
        co_return std::nullopt;
    const QString key = personKey(card);
    // An answer kept at 1000 is used up to 1599 and asked for anew at 1600.
    if (const auto kept = sourcesState(model).connectorContextCache.find(key);
        kept != sourcesState(model).connectorContextCache.end() &&
        coreState(model).exactNow - kept->second.at < kConnectorContextSeconds)
        co_return kept->second.text;

    // The three asks run side by side (each starts at once) and are
    // awaited in turn.
    ModelPointer self(&model);
    QCoro::Task<std::vector<QString>> todos = searchRecipeConnectors(model, first);
    QCoro::Task<std::optional<QString>> drive = driveFilesSharedWith(model, card.counterpartEmail);
    // A counterpart containing "@" is an address rather than a name, so the added apps are not
    // asked about it.
    QCoro::Task<std::optional<QString>> apps =
        card.counterpart.contains(u'@') ? nothing() : askCustomConnectors(model, card.counterpart);
    // The tasks are all awaited before the model is checked, so none is abandoned halfway.
    const std::optional<QString> driveText = co_await std::move(drive);
    const std::optional<QString> appsText = co_await std::move(apps);
    const std::vector<QString> todoTexts = co_await std::move(todos);
    if (!self)
        co_return std::nullopt;

    QStringList blocks;
    if (driveText)
        blocks.append(*driveText);
    if (appsText)
        blocks.append(*appsText);
    for (const QString& text : todoTexts)
        blocks.append(text);
    const std::optional<QString> text =
        blocks.isEmpty() ? std::nullopt : std::optional<QString>(blocks.join(u'\n'));
    // Stamped with the time the answers came in, not when they were asked for. An expired entry
    // for the same person is replaced.
    sourcesState(*self).connectorContextCache.insert_or_assign(
        key, ConnectorContext{coreState(*self).exactNow, text});
    co_return text;
}

} // namespace brx
