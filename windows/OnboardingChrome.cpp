/*
 * Supplies what surrounds the pages of the welcome window: the page's QML file, the size, the
 * light of the scene, the clock, the setup sheet and the footer's keys. OnboardingFrame derives
 * its values from the flow on each read and follows the flow's changes to open or close the sheet.
 * Apart from it, takeFooterKeys puts an event filter on the window that offers key presses to a
 * callback first.
 */
#include "windows/OnboardingChrome.h"

#include "data/DataSharing.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/LocalTime.h"
#include "model/records/SetupSheet.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace brx::windows {

// Writes a time of today in the zone of `now`: 7 and 30 give half past seven on that date, in the
// locale's form. When localMoment finds no such moment, the present time is written instead.
QString clockText(int hour, int minute, const QDateTime& now) {
    const QTimeZone zone = now.timeZone();
    const Timestamp present = Timestamp::fromUnixSeconds(double(now.toMSecsSinceEpoch()) / 1000.0);
    const std::optional<Timestamp> at = localMoment(localDate(present, zone), QTime(hour, minute), zone);
    return timeOfDayText(at.value_or(present), QLocale(), zone);
}

} // namespace brx::windows

namespace brx::windows {

QString pageFile(OnboardingPage page) {
    QString name = pageName(page);
    // The name must not be empty here; "role" would give OnboardingRolePage.qml.
    name[0] = name[0].toUpper();
    return QStringLiteral("Onboarding%1Page.qml").arg(name);
}

QSize welcomeWindowSize(bool glass) { return glass ? QSize(600, 708) : QSize(560, 700); }

OnboardingFrame::OnboardingFrame(QObject* parent) : OnboardingPageView(parent) {}

void OnboardingFrame::followMore(OnboardingFlow& flow) {
    follow(&coreState(flow.model()), &CoreState::shownNowChanged, &OnboardingFrame::nowChanged);
    connect(&flow, &OnboardingFlow::changed, this, &OnboardingFrame::followSetup);
    // The connection reports later changes only, so a sheet that is already set is picked up by
    // this direct call.
    followSetup();
    emit nowChanged();
}

QString OnboardingFrame::currentPageFile() const { return flow() ? pageFile(flow()->step()) : QString(); }

double OnboardingFrame::sunRise() const { return flow() ? flow()->progress() * 0.72 : 0.0; }
// The power below one brightens early: at progress 0.5 this is about 0.62, while sunRise is 0.36.
double OnboardingFrame::daylight() const { return flow() ? std::pow(flow()->progress(), 0.7) : 0.0; }
double OnboardingFrame::shoreDaylight() const { return flow() && flow()->glass() ? 1.0 : daylight(); }
bool OnboardingFrame::beach() const { return flow() && flow()->step() != OnboardingPage::welcome; }

QDateTime OnboardingFrame::now() const {
    if (!flow())
        return {};
    const Timestamp now = coreState(flow()->model()).shownNow();
    return QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000.0));
}

QString setupSheetTitle(const QString& sheet) {
    return sheet == u"sharing" ? QStringLiteral("What Brenvix reads, and where it goes") : QString();
}

QString setupSheetText(const AppModel& model, const QString& sheet) {
    if (sheet != u"sharing")
        return {};
    return data::dataSharingAgreed(model)
               ? QStringLiteral("You agreed to let Brenvix send what it reads to its service and AI providers, to "
                                "sort your messages and draft replies.")
               : QStringLiteral("To sort your messages and draft replies, Brenvix sends what it reads to its service "
                                "and AI providers. Nothing is sent until you agree.");
}

QString OnboardingFrame::setupTitle() const { return flow() ? setupSheetTitle(flow()->setup()) : QString(); }

QString OnboardingFrame::setupText() const { return flow() ? setupSheetText(flow()->model(), flow()->setup()) : QString(); }

void OnboardingFrame::followSetup() {
    const QString sheet = flow() ? flow()->setup() : QString();
    // The flow's changed signal also comes for other reasons; without this test each one would
    // open the same sheet again.
    if (sheet == guideFor_)
        return;
    // Stored before presenting, so that a change raised meanwhile returns at the test above. Text
    // that names no SetupSheet closes the presenter.
    guideFor_ = sheet;
    const std::optional<SetupSheet> kind = enumFromText<SetupSheet>(sheet);
    if (kind && flow())
        presenter_.open(flow()->model(), *kind);
    else
        presenter_.close();
    emit changed();
}

bool menuHasFocus(const QWindow& window) {
    const auto* quick = qobject_cast<const QQuickWindow*>(&window);
    // Walks from the focused item up through its parents, looking for a popup's own item or for a
    // control whose popup is open. A window that is not a Quick window has no such item and gives
    // false.
    for (const QQuickItem* item = quick ? quick->activeFocusItem() : nullptr; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
        if (const auto* popup = item->property("popup").value<QObject*>(); popup && popup->property("visible").toBool())
            return true;
    }
    return false;
}

namespace {

class FooterKeys : public QObject {
  public:
    // The window is the filter's parent and deletes it, so the reference to the window holds for
    // the filter's life.
    FooterKeys(QWindow& window, std::function<bool(const QKeyEvent&)> press)
        : QObject(&window), window_(window), press_(std::move(press)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The menu test comes before the callback, so an open menu keeps its Return and Escape.
        // True stops the event before the window sees it.
        if (event->type() == QEvent::KeyPress && watched == &window_ && !menuHasFocus(window_) &&
            press_(*static_cast<const QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    QWindow& window_;
    std::function<bool(const QKeyEvent&)> press_;
};

} // namespace

// Each call adds one more filter, so call it once for a window.
void takeFooterKeys(QWindow& window, std::function<bool(const QKeyEvent&)> press) {
    window.installEventFilter(new FooterKeys(window, std::move(press)));
}

} // namespace brx::windows
