#pragma once

// The settings window of the full look: a row of four tabs (General,
// Accounts, Agents, Advanced), each holding one page of a fixed size. The tab
// shown is the model's `settingsTab`, which any part of the app sets before
// it opens the window; it holds for the run and is not saved. While the
// window is shown, every change of the settings is saved through the one
// coalesced save (model/SettingsSave.h); closing the window or leaving it
// writes what is pending. Opening it saves nothing.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QWindow;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// Which look's settings a section model serves, where the two differ.
enum class SettingsLook { full, simple };

// One tab: its title beside its symbol, the tag stored in `settingsTab`, the
// page view it holds and the page's size in points.
struct SettingsTab {
    QString title;
    QString symbol;
    QString tag;
    QString page;
    int width = 0;
    int height = 0;
};

// The four tabs, in order.
const std::vector<SettingsTab>& settingsTabs();
// The place of the tab shown for the stored tag: "fixes" shows the Agents
// tab; a tag of no tab shows General.
int settingsTabIndex(const QString& stored);

// Writes a pending save of the settings (model/SettingsSave.h) whenever
// `window` hides or loses the focus; for every window whose views change the
// settings.
void flushSettingsWhenLeft(QWindow& window, AppModel& model);

class SettingsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry with the model")
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(QString currentPage READ currentPage NOTIFY currentChanged)
    Q_PROPERTY(int pageWidth READ pageWidth NOTIFY currentChanged)
    Q_PROPERTY(int pageHeight READ pageHeight NOTIFY currentChanged)
    Q_PROPERTY(int windowWidth READ pageWidth NOTIFY currentChanged)
    Q_PROPERTY(int windowHeight READ windowHeight NOTIFY currentChanged)
    Q_PROPERTY(int tabBarHeight READ tabBarHeight CONSTANT)
    Q_PROPERTY(int tabWidth READ tabWidth CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)
    // The model, for the sections of other areas that take it as an object.
    Q_PROPERTY(QObject* appModel READ appModel CONSTANT)
    // Whether this is the simple look's window (its pages draw a few groups
    // in that look's way).
    Q_PROPERTY(bool simpleLook READ simpleLook CONSTANT)
    // Whether the window is on the screen (a page told of each showing
    // follows it).
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

  public:
    explicit SettingsView(AppModel& model, QObject* parent = nullptr);
    // A window of the tabs `tabs` (the simple look's, say), in the order and
    // with the tags of `settingsTabs`.
    SettingsView(AppModel& model, const std::vector<SettingsTab>& tabs, SettingsLook look,
                 QObject* parent = nullptr);
    ~SettingsView() override;

    // Each tab as {title, symbol, glyph, tag, page}.
    QVariantList tabs() const;
    int currentIndex() const;
    QString currentPage() const;
    int pageWidth() const;
    int pageHeight() const;
    int windowHeight() const { return tabBarHeight() + pageHeight(); }
    int tabBarHeight() const { return 52; }
    int tabWidth() const { return 96; }
    int margin() const { return 24; }

    // The user clicked the tab at `index`: its tag is stored, and nothing
    // else happens.
    Q_INVOKABLE void choose(int index);
    // Follows `window`: while it is shown, changes of the settings are saved;
    // hiding it or its losing the focus writes a pending save at once.
    void follow(QWindow& window);
    // Whether the window is shown (the save observer lives as long).
    void setShown(bool shown);
    bool shown() const { return shown_; }
    // The model the pages read and change.
    AppModel& model() const { return model_; }
    QObject* appModel() const;
    SettingsLook look() const { return look_; }
    bool simpleLook() const { return look_ == SettingsLook::simple; }

  signals:
    void currentChanged();
    void shownChanged();

  private:
    const SettingsTab& tab() const;

    AppModel& model_;
    const std::vector<SettingsTab>& tabs_;
    SettingsLook look_;
    bool shown_ = false;
    QMetaObject::Connection saving_;
};

} // namespace brx::windows
