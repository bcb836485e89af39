#include "panel/PolicyNotice.h"

#include "data/DataSharing.h"

#include <QGuiApplication>
#include <QWindow>

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "panel/UpdatedNote.h"
#include "ui/ShowMainWindow.h"
#include "ui/Theme.h"

namespace brx {

namespace {

// The version that added search and chat: an agreement at it needs no word
// on turning them off, and one just before it agrees with a plain "Agree".
constexpr qint64 kSearchVersion = 9;

} // namespace

PolicyNoticeModel::PolicyNoticeModel(AppModel& model, QObject* parent)
    : QObject(parent), openSettings([] { openKeptWindow(QString::fromLatin1(shell::kSettingsWindow)); }),
      model_(model) {
    // The agreement lives in the settings; the notice's week runs out with
    // the clock.
    connect(&coreState(model), &CoreState::prefsChanged, this, &PolicyNoticeModel::changed);
    connect(&coreState(model), &CoreState::shownNowChanged, this, &PolicyNoticeModel::changed);
}

bool PolicyNoticeModel::shown() const { return data::policyNoticeDue(model_); }

QStringList PolicyNoticeModel::changes() const {
    const qint64 agreed = data::agreedDataSharingVersion(model_);
    return agreed > 0 ? data::dataSharingChanges(agreed) : QStringList();
}

QString PolicyNoticeModel::searchLine() const {
    if (data::agreedDataSharingVersion(model_) >= kSearchVersion)
        return {};
    return searchOffLine();
}

QString PolicyNoticeModel::agreeTitle() const {
    return data::agreedDataSharingVersion(model_) == kSearchVersion - 1 ? QStringLiteral("Agree")
                                                                       : QStringLiteral("Agree and turn on");
}

QString PolicyNoticeModel::agreeHelp() const {
    return data::agreedDataSharingVersion(model_) == kSearchVersion - 1
               ? QStringLiteral("Agree to the updated Terms and Privacy Policy")
               : QStringLiteral("Agree to the updated Terms and Privacy Policy, and turn on what's new");
}

QString PolicyNoticeModel::notNowHelp() const {
    return data::agreedDataSharingVersion(model_) >= kSearchVersion
               ? QStringLiteral("Keep things as they are; Brenvix asks again in a week")
               : QStringLiteral("Brenvix asks again in a week; search and chat stay on");
}

QVariantMap PolicyNoticeModel::look() {
    return {{QStringLiteral("spacing"), 8},          {QStringLiteral("padding"), 12},
            {QStringLiteral("radius"), 14},          {QStringLiteral("fillOpacity"), 0.08},
            {QStringLiteral("borderOpacity"), 0.25}, {QStringLiteral("border"), 0.8},
            {QStringLiteral("buttonSpacing"), 4},    {QStringLiteral("labelSpacing"), 6},
            {QStringLiteral("titleFont"), int(ThemeFont::bodyStrong)},
            {QStringLiteral("lineFont"), int(ThemeFont::caption)}};
}

// The notice's buttons answer only while it is due: a notice already agreed
// to, or put off, that is still fading out records nothing more.
void PolicyNoticeModel::agree() {
    if (shown())
        data::agreeToDataSharing(model_);
}

void PolicyNoticeModel::review() {
    if (shown())
        list::reviewDataSharing(model_, openSettings);
}

void PolicyNoticeModel::notNow() {
    if (shown())
        data::askAgainInAWeek(model_);
}

void PolicyNoticeModel::markShownOnScreen(QWindow* window) { markPolicyNoticeShownIn(model_, window); }

void markPolicyNoticeShownIn(AppModel& model, QWindow* window) {
    if (!window || !window->isVisible() || !window->isExposed() ||
        QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return;
    data::markPolicyNoticeShown(model);
}

} // namespace brx
