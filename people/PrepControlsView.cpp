#include "people/PrepControlsView.h"

#include "foundation/Observation.h"
#include "model/AppModel.h"
#include "people/Prep.h"
#include "people/PrepStart.h"

namespace brx {

PrepControlsModel::PrepControlsModel(AppModel& model, PrepTarget target, std::optional<QString> title,
                                     QObject* parent)
    : QObject(parent), model_(model), target_(std::move(target)), title_(std::move(title)) {
    refresh();
}

PrepControlsModel::~PrepControlsModel() = default;

void PrepControlsModel::refresh() {
    tracking_ = withTracking([&] { look_ = prep::prepControlsLook(model_, target_, title_); },
                             [this] { refreshSoon_.ask(); });
    // Still missing: the prep steps editor and sheet; until they are drawn
    // "Edit prep steps…" is left out, as it would open nothing.
    if (!look_.extras.empty() && !look_.extras.back().agent) look_.extras.pop_back();
    emit changed();
}

QVariantList PrepControlsModel::extras() const {
    QVariantList out;
    for (const prep::PrepControlsLook::Extra& extra : look_.extras)
        out << QVariantMap{{QStringLiteral("title"), extra.title},
                           {QStringLiteral("symbol"), extra.symbol},
                           {QStringLiteral("help"), extra.help},
                           {QStringLiteral("choices"), QStringList()}};
    return out;
}

void PrepControlsModel::shown() { prep::notePrepOffered(model_, target_); }

void PrepControlsModel::runLead() {
    if (look_.lead.isLabel || !look_.lead.agent) return;
    prep::startPrep(model_, target_, *look_.lead.agent, false);
}

void PrepControlsModel::runExtra(const QString& title) {
    for (const prep::PrepControlsLook::Extra& extra : look_.extras) {
        if (extra.title != title) continue;
        if (extra.agent) {
            const CodingAgent agent = *extra.agent;
            prep::startPrep(model_, target_, agent, false);
        } else if (!prep::editPrepSteps(model_, target_)) {
            emit stepsSheetAsked();
        }
        return;
    }
}

} // namespace brx
