#include "panel/UpdatedNote.h"

#include "data/DataSharing.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"
#include "service/ServicePage.h"
#include <QUrl>
#include <functional>
#include <optional>

namespace brx {

std::optional<QUrl> list::whatsNewPage(const Url& serviceAddress) {
    std::optional<QUrl> page = windows::servicePage(serviceAddress, QStringLiteral("whats-new"));
    // The page is ours to open: never over plain http, whatever the address.
    if (page)
        page->setScheme(QStringLiteral("https"));
    return page;
}

bool list::updatedNoteShown(const AppModel& model) {
    return listState(model).justUpdatedTo() && !data::policyNoticeDue(model);
}

void list::openWhatsNew(AppModel& model) {
    if (const std::optional<QUrl> page = whatsNewPage(sourcesState(model).brenvixServer.base))
        openLink(Url(page->toString(QUrl::FullyEncoded)));
    listState(model).setJustUpdatedTo(std::nullopt);
}

void list::putUpdatedNoteAway(AppModel& model) {
    listState(model).setJustUpdatedTo(std::nullopt);
}

void list::reviewDataSharing(AppModel& model, const std::function<void()>& openSettings) {
    listState(model).setSettingsTab(QStringLiteral("accounts"));
    listState(model).setPendingSetup(SetupSheet::sharing);
    // The settings window raises and activates itself as it opens; there is
    // no separate step that brings the whole app forward on this desktop.
    if (openSettings)
        openSettings();
}

UpdatedNoteModel::UpdatedNoteModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    version_ = listState(model).justUpdatedTo().value_or(QString());
    connect(&listState(model), &ListState::justUpdatedToChanged, this, [this] {
        if (const std::optional<QString>& version = listState(model_).justUpdatedTo())
            version_ = *version;
        emit changed();
    });
    // The policy notice reads the settings and runs out with the clock.
    connect(&coreState(model), &CoreState::prefsChanged, this, &UpdatedNoteModel::changed);
    connect(&coreState(model), &CoreState::shownNowChanged, this, &UpdatedNoteModel::changed);
}

bool UpdatedNoteModel::shown() const { return list::updatedNoteShown(model_); }

QString UpdatedNoteModel::title() const {
    return QStringLiteral("Updated to Brenvix ") + version_;
}

QString UpdatedNoteModel::whatsNewHelp() const {
    const std::optional<QUrl> page = list::whatsNewPage(sourcesState(model_).brenvixServer.base);
    return QStringLiteral("See what changed, on ") + (page ? page->host() : QString());
}

// A note already put away (still fading out) opens nothing more.
void UpdatedNoteModel::openWhatsNew() {
    if (shown())
        list::openWhatsNew(model_);
}

void UpdatedNoteModel::putAway() {
    if (shown())
        list::putUpdatedNoteAway(model_);
}

} // namespace brx
