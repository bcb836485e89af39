#pragma once

// The Heads-up home (HeadsUpPage.qml): turns the where-you-are panel on and
// off, chooses when it speaks, shows for five apps what it would say there
// now, previews the panel for one, brings it back in an app where the user
// kept closing it, and sets whether the panel hangs from the top of the
// screen. All of it runs on the main thread.

#include "capture/HeadsUpMemory.h"
#include "foundation/SoonOnce.h"
#include "model/LoopEnums.h"
#include "state/SettingsRecords.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class UserDefaults;
struct Loop;
struct Preferences;
} // namespace brx

namespace brx::windows {

class PageLookView;
Q_MOC_INCLUDE("windows/pages/PageBlocks.h")

// One choice of "When to speak"; none stands for "Off".
struct HeadsUpChoiceRow {
    std::optional<HeadsUpWhen> choice{};
    QString title{};
    QString caption{};
    bool selected = false;
};
std::vector<HeadsUpChoiceRow> headsUpChoiceRows(const Preferences& prefs, bool keepsMeetingsOnly);

// One app of the preview list.
struct HeadsUpPreviewRow {
    LoopSource source = LoopSource::gmail;
    QString name{};
    QString line{};
    enum class Button { none, preview, bringBack };
    Button button = Button::none;
    QString buttonTitle{};
    QString toolTip{};
};
// The five apps, in the live form (with their buttons) or as the example.
std::vector<HeadsUpPreviewRow> headsUpPreviewRows(AppModel& model, const IgnoredInARow& ignored, bool live);

class HeadsUpPageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame with the model")
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    Q_PROPERTY(bool isOn READ isOn NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString turnOnTitle READ turnOnTitle CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString explanationMore READ explanationMore CONSTANT)
    Q_PROPERTY(QString whenHeading READ whenHeading CONSTANT)
    Q_PROPERTY(QString appsHeading READ appsHeading CONSTANT)
    Q_PROPERTY(QString notchTitle READ notchTitle CONSTANT)
    // The more menu: "Show an example", a divider, "Turn off Heads-up".
    Q_PROPERTY(QVariantList menuItems READ menuItems CONSTANT)
    // Each {title, caption, selected, glyph}.
    Q_PROPERTY(QVariantList choiceRows READ choiceRows NOTIFY changed)
    // Each {logo, logoInk, name, line, button, toolTip}.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY changed)
    Q_PROPERTY(QVariantList exampleRows READ exampleRows NOTIFY changed)
    Q_PROPERTY(bool fromNotch READ fromNotch NOTIFY changed)
    Q_PROPERTY(double nameWidth READ nameWidth CONSTANT)
    Q_PROPERTY(double logoSize READ logoSize CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)

  public:
    HeadsUpPageView(AppModel& model, QObject* parent = nullptr);
    ~HeadsUpPageView() override;

    PageLookView* look() const { return look_; }
    bool isOn() const { return isOn_; }
    static QString title() { return QStringLiteral("Heads-up"); }
    static QString turnOnTitle() { return QStringLiteral("Turn on Heads-up"); }
    static QString explanation();
    static QString explanationMore();
    static QString whenHeading() { return QStringLiteral("When to speak"); }
    static QString appsHeading() { return QStringLiteral("If you opened them now"); }
    static QString notchTitle() { return QStringLiteral("Hang from the top of the screen"); }
    static QVariantList menuItems();
    QVariantList choiceRows() const;
    QVariantList previewRows() const;
    QVariantList exampleRows() const;
    bool fromNotch() const { return fromNotch_; }
    static double nameWidth() { return 64; }
    static double logoSize() { return 20; }
    static double rowSpacing() { return 12; }

    const std::vector<HeadsUpChoiceRow>& choices() const { return choices_; }
    const std::vector<HeadsUpPreviewRow>& previews() const { return live_; }
    bool keepsMeetingsOnly() const { return keepsMeetingsOnly_; }

    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void turnOff();
    // The Gmail preview with the demo day's samples (showGmailWhereYouAre).
    Q_INVOKABLE void showExample();
    // The "When to speak" row at `index`.
    Q_INVOKABLE void choose(int index);
    // A preview row's button: a preview, or bringing Heads-up back.
    Q_INVOKABLE void pressRow(int index);
    Q_INVOKABLE void setFromNotch(bool on);
    Q_INVOKABLE void chooseMenu(int index);
    Q_INVOKABLE void back();

    // Shows the panel titled `title` with `cards` as a preview whose actions
    // change nothing; hides it with none.
    std::function<void(const std::optional<QString>& title, const std::vector<Loop>& cards)> panel;

    // Where the ignored-in-a-row table is read and stored; the default is
    // the heads-up's own memory.
    std::function<IgnoredInARow()> loadIgnored;
    std::function<void(const IgnoredInARow&)> saveIgnored;
    // Reads the table and the settings again.
    void reload() { recompute(); }

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    PageLookView* look_;
    bool isOn_ = false;
    bool fromNotch_ = true;
    bool keepsMeetingsOnly_ = false;
    std::vector<HeadsUpChoiceRow> choices_;
    std::vector<HeadsUpPreviewRow> live_;
    std::vector<HeadsUpPreviewRow> example_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
