/*
 * Keeps the look of one target's prep controls current and turns presses into actions. refresh()
 * computes the look under tracking, so a change to a model field read there leads to another
 * refresh and a changed signal. Presses act on the look last drawn: an agent goes to startPrep,
 * the steps entry to the person's editor or to a sheet this object owns.
 */
#include "people/PrepControlsView.h"

#include "foundation/Observation.h"
#include "people/Prep.h"
#include "people/PrepStart.h"
#include "people/PrepStepsEditorView.h"

namespace brx {

PrepControlsModel::PrepControlsModel(AppModel& model, PrepTarget target, std::optional<QString> title,
                                     QObject* parent)
    : QObject(parent), model_(model), target_(std::move(target)), title_(std::move(title)) {
    refresh();
}

PrepControlsModel::~PrepControlsModel() = default;

void PrepControlsModel::refresh() {
    // Each pass replaces the tracking, so the fields watched are those the latest look read.
    tracking_ = withTracking([&] { look_ = prep::prepControlsLook(model_, target_, title_); },
                             [this] { refreshSoon_.ask(); });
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
    // While a prep runs the lead is a label without an agent, and a press does nothing.
    if (look_.lead.isLabel || !look_.lead.agent) return;
    prep::startPrep(model_, target_, *look_.lead.agent, false);
}

void PrepControlsModel::runExtra(const QString& title) {
    for (const prep::PrepControlsLook::Extra& extra : look_.extras) {
        if (extra.title != title) continue;
        if (extra.agent) {
            // Copied out first, and the loop ends after the call: starting a prep changes the
            // model, and a refresh replaces the extras this reference points into.
            const CodingAgent agent = *extra.agent;
            prep::startPrep(model_, target_, agent, false);
        } else if (!prep::editPrepSteps(model_, target_) && !sheet_) {
            sheet_ = new PrepStepsSheetModel(model_, target_, this);
            emit sheetChanged();
        }
        return;
    }
}

void PrepControlsModel::closeSheet() {
    if (!sheet_) return;
    // The property is cleared and announced before the sheet goes, so bindings let go of it first;
    // deleteLater keeps it alive until the event loop runs again.
    PrepStepsSheetModel* gone = sheet_;
    sheet_ = nullptr;
    emit sheetChanged();
    gone->deleteLater();
}

} // namespace brx
