/*
 * Turns the updater's ready version into what a card shows: whether it stands, its words and its
 * measures. The model keeps no copy of the version; shown() and words() ask the updater when read,
 * and the updater's own signal, passed on as changed, makes the bindings read them again. Pressing
 * the button goes back to that same updater.
 */
#include "panel/UpdateNotice.h"

#include "ui/AppUpdater.h"
#include "ui/Theme.h"

namespace brx {

list::UpdateNoticeWords list::updateNoticeWords(const QString& version) {
    return {QStringLiteral("Brenvix ") + version + QStringLiteral(" is ready"),
            QStringLiteral("Takes a few seconds, and you're back where you were."), QStringLiteral("Update"),
            QStringLiteral("See what's new in Brenvix ") + version + QStringLiteral(", and install it")};
}

UpdateNoticeModel::UpdateNoticeModel(AppModel& model, QObject* parent)
    : UpdateNoticeModel(model, AppUpdater::shared(), parent) {}

// The app model and the updater are held by reference, so both must outlive this object.
UpdateNoticeModel::UpdateNoticeModel(AppModel& model, AppUpdater& updater, QObject* parent)
    : QObject(parent), model_(model), updater_(updater) {
    connect(&updater_, &AppUpdater::readyVersionChanged, this, &UpdateNoticeModel::changed);
}

bool UpdateNoticeModel::shown() const { return updater_.readyVersion().has_value(); }

list::UpdateNoticeWords UpdateNoticeModel::words() const {
    // With no version ready the optional is empty, so it is dereferenced only after shown();
    // otherwise the four texts are empty.
    return shown() ? list::updateNoticeWords(*updater_.readyVersion()) : list::UpdateNoticeWords{};
}

// The property is CONSTANT, so bindings do not read the map again: values that could vary would
// need a notify signal.
QVariantMap UpdateNoticeModel::look() const {
    return {{QStringLiteral("padding"), 12},         {QStringLiteral("radius"), 14},
            {QStringLiteral("spacing"), 8},          {QStringLiteral("textSpacing"), 2},
            {QStringLiteral("gap"), 4},              {QStringLiteral("fillOpacity"), 0.08},
            {QStringLiteral("border"), 0.8},         {QStringLiteral("borderOpacity"), 0.25},
            {QStringLiteral("titleFont"), int(ThemeFont::bodyStrong)},
            {QStringLiteral("detailFont"), int(ThemeFont::caption)}};
}

void UpdateNoticeModel::update() {
    // A notice gone (fading out) starts nothing.
    if (shown())
        updater_.checkForUpdates();
}

} // namespace brx
