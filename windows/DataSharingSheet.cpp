/*
 * Works out the consent sheet's texts and buttons from the model each time they are read, and
 * keeps no copy of the agreement. layout() reduces the agreement and its version to one of three
 * states, and the buttons, the dated line and the effect of a press all follow from that state. A
 * press changes the agreement through the data functions and then emits closed. The preferences'
 * change signal is passed on as changed, which makes the views read everything again.
 */
#include "windows/DataSharingSheet.h"

#include "data/DataSharing.h"
#include "data/Disclosure.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"
#include "ui/Symbols.h"

#include <QLocale>
#include <QUrl>
#include <optional>

namespace brx::windows {

namespace {
// An agreement at 9 or above counts as current; one at 8 gives "agreedOlder" and brings the Agree
// button back.
constexpr qint64 kCurrentVersion = 9;

// The id and role are matched as text by press, pressDefault and pressCancel, so a renamed one
// must change there too.
QVariantMap button(const char* id, const char* title, const char* help, const char* role, bool prominent,
                   bool spaceBefore) {
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("help"), QString::fromUtf8(help)},
            {QStringLiteral("role"), QString::fromLatin1(role)},
            {QStringLiteral("prominent"), prominent},
            {QStringLiteral("spaceBefore"), spaceBefore}};
}
} // namespace

// The model is held by reference and must outlive the sheet. openPage starts with the browser
// version and can be replaced, but it must always hold a function, because openPolicy calls it
// without a check.
DataSharingSheet::DataSharingSheet(AppModel& model, QObject* parent)
    : QObject(parent), openPage([](const QString& url) { (void)openLink(Url(url)); }), model_(model) {
    connect(&coreState(model), &CoreState::prefsChanged, this, &DataSharingSheet::changed);
}

QString DataSharingSheet::layout() const {
    if (!data::dataSharingAgreed(model_))
        return QStringLiteral("notAgreed");
    return data::agreedDataSharingVersion(model_) >= kCurrentVersion ? QStringLiteral("agreed")
                                                                     : QStringLiteral("agreedOlder");
}

QString DataSharingSheet::policyLink() const {
    // Only the host is kept, so a port or path in the base address is dropped. Text without a
    // scheme parses as a path with no host and gives an empty link.
    const QString host = QUrl(sourcesState(model_).brenvixServer.base.text).host();
    return host.isEmpty() ? QString() : host + QStringLiteral("/privacy");
}

QStringList DataSharingSheet::changes() const {
    const qint64 agreed = data::agreedDataSharingVersion(model_);
    // A version of 0 or below means there is no earlier agreement to compare with, so no changes
    // are listed.
    return agreed > 0 ? data::dataSharingChanges(agreed) : QStringList();
}

QVariantList DataSharingSheet::lines() const {
    QVariantList out;
    for (const data::DisclosureLine& line : data::disclosureLines())
        out << QVariantMap{{QStringLiteral("symbol"), symbolGlyph(line.symbol)},
                           {QStringLiteral("title"), line.title},
                           {QStringLiteral("detail"), line.detail}};
    return out;
}

QString DataSharingSheet::agreedLine() const {
    const std::optional<Timestamp> at = coreState(model_).prefs().dataSharingAgreedAt;
    // Both tests are needed: an agreement to an older version may have a date too, but its layout
    // shows no dated line.
    if (!at || layout() != QStringLiteral("agreed"))
        return {};
    // The system's time zone decides the day shown, so a moment near midnight can carry a
    // different date than it has in UTC.
    return QStringLiteral("Agreed ") + zonedSkeletonText(*at, QStringLiteral("yMMMd"), QLocale(), systemZone());
}

// The order here is the order on screen, and one button in each layout takes the flexible space.
// In "agreed" it stands before Withdraw and pushes both buttons along; in "agreedOlder" it stands
// before Not now, which leaves Withdraw apart from the other two.
QVariantList DataSharingSheet::buttons() const {
    const QString state = layout();
    if (state == QStringLiteral("agreed"))
        return {button("withdraw", "Withdraw", "No more drafts, AI sorting or meeting notes until you agree again", "",
                       false, true),
                button("done", "Done", "Close, keeping your agreement (Return)", "default", false, false)};
    if (state == QStringLiteral("agreedOlder"))
        return {button("withdraw", "Withdraw", "No more drafts, AI sorting or meeting notes until you agree again", "",
                       false, false),
                button("notNow", "Not now", "Keep things as they are; Brenvix asks again in a week (esc)", "cancel",
                       false, true),
                button("agree", "Agree",
                       "Agree to the updated Terms and Privacy Policy, and turn on what's new (Return)", "default", true,
                       false)};
    return {button("notNow", "Not now", "Close without agreeing; drafts and AI sorting stay off until you do (esc)",
                   "cancel", false, true),
            button("agree", "Agree", "Turn on drafts, AI sorting and meeting notes as described (Return)", "default",
                   true, false)};
}

QVariantMap DataSharingSheet::look() {
    return {{QStringLiteral("width"), 520},         {QStringLiteral("padding"), 24},
            {QStringLiteral("spacing"), 16},        {QStringLiteral("headingSpacing"), 6},
            {QStringLiteral("changesSpacing"), 4},  {QStringLiteral("linesSpacing"), 10},
            {QStringLiteral("disclosureHeight"), 420}, {QStringLiteral("trailingPadding"), 14},
            {QStringLiteral("buttonSpacing"), 8},   {QStringLiteral("symbolFrame"), 26},
            {QStringLiteral("symbolSize"), 12},     {QStringLiteral("symbolWashOpacity"), 0.12},
            {QStringLiteral("headingSize"), 18},    {QStringLiteral("textSize"), 13},
            {QStringLiteral("detailSize"), 12.5},   {QStringLiteral("lineTextSpacing"), 2}};
}

// An effect runs only in a state that allows it. "withdraw" while not agreed, "agree" while
// already current, and unknown ids return without closing. "done" changes nothing and closes;
// "notNow" closes too, but puts off the next question only in "agreedOlder".
void DataSharingSheet::press(const QString& id) {
    const QString state = layout();
    if (id == QStringLiteral("withdraw") && state != QStringLiteral("notAgreed"))
        data::withdrawDataSharing(model_);
    else if (id == QStringLiteral("agree") && state != QStringLiteral("agreed"))
        data::agreeToDataSharing(model_);
    else if (id == QStringLiteral("notNow") && state == QStringLiteral("agreedOlder"))
        data::askAgainInAWeek(model_);
    else if (id != QStringLiteral("done") && id != QStringLiteral("notNow"))
        return;
    emit closed();
}

// Finding the button by role keeps Return in step with the layout: it presses Done in "agreed" and
// Agree in the other two.
void DataSharingSheet::pressDefault() {
    for (const QVariant& b : buttons())
        if (b.toMap().value(QStringLiteral("role")) == QStringLiteral("default"))
            return press(b.toMap().value(QStringLiteral("id")).toString());
}

// The "agreed" layout has no cancel button, so there the loop finds nothing and the sheet stays
// open.
void DataSharingSheet::pressCancel() {
    for (const QVariant& b : buttons())
        if (b.toMap().value(QStringLiteral("role")) == QStringLiteral("cancel"))
            return press(b.toMap().value(QStringLiteral("id")).toString());
}

void DataSharingSheet::openPolicy() {
    const QString link = policyLink();
    // The link carries no scheme, so https is put in front whatever scheme the base address uses.
    if (!link.isEmpty())
        openPage(QStringLiteral("https://") + link);
}

} // namespace brx::windows
