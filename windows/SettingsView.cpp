/*
 * Backs the settings window: which tab is current, how large its page is and when changed
 * preferences are written. The current tab is not held here: choose() stores a tag in the list
 * state, whose signal returns as currentChanged, and the getters then look the tag up again.
 * Saving hangs on setShown(), which observes preference changes while the window is shown and
 * flushes when it hides. follow() ties this to a real window.
 */
#include "windows/SettingsView.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "ui/Symbols.h"

#include <QWindow>
#include <vector>

namespace brx::windows {

const std::vector<SettingsTab>& settingsTabs() {
    static const std::vector<SettingsTab> tabs{
        {QStringLiteral("General"), QStringLiteral("sun.horizon"), QStringLiteral("general"),
         QStringLiteral("GeneralSettings"), 540, 560},
        {QStringLiteral("Accounts"), QStringLiteral("person.crop.circle"), QStringLiteral("accounts"),
         QStringLiteral("AccountSettings"), 540, 640},
        {QStringLiteral("Agents"), QStringLiteral("terminal"), QStringLiteral("agents"),
         QStringLiteral("AgentSettings"), 540, 600},
        {QStringLiteral("Advanced"), QStringLiteral("slider.horizontal.3"), QStringLiteral("advanced"),
         QStringLiteral("AdvancedSettings"), 540, 560},
    };
    return tabs;
}

// For example "fixes" is read as "agents" and gives 2, while an empty or unknown tag gives 0, so
// the result is always a valid place in settingsTabs().
int settingsTabIndex(const QString& stored) {
    const QString shown = stored == u"fixes" ? QStringLiteral("agents") : stored;
    const std::vector<SettingsTab>& tabs = settingsTabs();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].tag == shown)
            return int(i);
    return 0;
}

void flushSettingsWhenLeft(QWindow& window, AppModel& model) {
    // The connections live as long as the window, which may outlast the model, so the callback
    // holds guarded pointers and checks both before it flushes.
    const ModelPointer alive(&model);
    const auto left = [alive, w = QPointer<QWindow>(&window)] {
        if (alive && w && (!w->isVisible() || !w->isActive()))
            flushSettingsSave(*alive);
    };
    QObject::connect(&window, &QWindow::visibleChanged, &window, left);
    QObject::connect(&window, &QWindow::activeChanged, &window, left);
}

QObject* SettingsView::appModel() const {
    return modelObject(model_);
}

SettingsView::SettingsView(AppModel& model, QObject* parent)
    : SettingsView(model, settingsTabs(), SettingsLook::full, parent) {}

// `tabs` is kept by reference, so the vector must outlive the view; settingsTabs() meets this with
// its static list.
SettingsView::SettingsView(AppModel& model, const std::vector<SettingsTab>& tabs, SettingsLook look, QObject* parent)
    : QObject(parent), model_(model), tabs_(tabs), look_(look) {
    connect(&listState(model_), &ListState::settingsTabChanged, this, &SettingsView::currentChanged);
}

// Takes the hiding path, so a pending save is still written; the model must therefore outlive the
// view.
SettingsView::~SettingsView() { setShown(false); }

QVariantList SettingsView::tabs() const {
    QVariantList out;
    for (const SettingsTab& t : tabs_)
        out.push_back(QVariantMap{{QStringLiteral("title"), t.title},
                                  {QStringLiteral("symbol"), t.symbol},
                                  {QStringLiteral("glyph"), symbolGlyph(t.symbol)},
                                  {QStringLiteral("tag"), t.tag},
                                  {QStringLiteral("page"), t.page}});
    return out;
}

int SettingsView::currentIndex() const {
    return settingsTabIndex(listState(model_).settingsTab());
}

// The index is found in settingsTabs() but used on `tabs_`, which is why a list passed to the
// constructor needs the same tags in the same order.
const SettingsTab& SettingsView::tab() const { return tabs_[std::size_t(currentIndex())]; }

QString SettingsView::currentPage() const { return tab().page; }

int SettingsView::pageWidth() const { return tab().width; }

int SettingsView::pageHeight() const { return tab().height; }

void SettingsView::choose(int index) {
    if (index < 0 || std::size_t(index) >= tabs_.size())
        return;
    listState(model_).setSettingsTab(tabs_[std::size_t(index)].tag);
}

void SettingsView::follow(QWindow& window) {
    connect(&window, &QWindow::visibleChanged, this, &SettingsView::setShown);
    flushSettingsWhenLeft(window, model_);
    // A window that is already visible sends no visibleChanged for it, so its present state is
    // taken over by hand.
    setShown(window.isVisible());
}

void SettingsView::setShown(bool shown) {
    // A repeated "shown" must stop here: a second connection would overwrite `saving_`, and the
    // first could no longer be disconnected.
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown) {
        // Changes from now on; the settings as the window found them are not
        // saved again.
        saving_ =
            connect(&coreState(model_), &CoreState::prefsChanged, this, [this] { saveSettingsSoon(model_); });
    } else {
        disconnect(saving_);
        flushSettingsSave(model_);
    }
    emit shownChanged();
}

} // namespace brx::windows
