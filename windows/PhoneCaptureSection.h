#pragma once

// The accounts page's "Your phone" section: the ways to add to the list away
// from this computer (Siri and a Shortcut, a Slack message or an email to
// oneself), the switch to post to one's own Slack DM while away, and the
// morning summary's channel. Everything is read from the model each time it
// changes; the only state is whether the key sheet is open.

#include "foundation/SoonOnce.h"
#include "model/ModelParts.h"
#include "state/SettingsRecords.h"
#include "windows/AccountRow.h"
#include "windows/PhoneCaptureSheet.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// What the section is drawn from.
struct PhoneFacts {
    bool captureOn = false;
    bool session = false;
    bool demo = false;
    bool slackToken = false;
    bool slackConnected = false;
    bool gmailConnected = false;
    bool away = false;
    // The organisation's value for "SlackWhenAway", when it sets one.
    std::optional<bool> managedAway;
    std::optional<MorningSummaryChannel> summary;
    // The old key of a switched-off capture still works at the service.
    bool dropPending = false;
    // The service's host name, for the line while that key is dropped.
    QString host;
};
PhoneFacts phoneFacts(AppModel& model);

// One row of the section.
struct PhoneRow {
    QString symbol;
    QString logo;
    QString title;
    ConnectionState state;
    bool operator==(const PhoneRow&) const = default;
};

// One option of the morning summary picker.
struct SummaryOption {
    QString title;
    MorningSummaryChannel channel;
    bool operator==(const SummaryOption&) const = default;
};

// The morning summary's options: Off, then Slack while Slack is connected or
// stored, then email while a Google account is connected or stored (named
// "In Slack" and "By email" in the full look, "Slack" and "Email" in the
// simple one).
std::vector<SummaryOption> morningSummaryOptions(const PhoneFacts& facts, SettingsLook look);

// The section as the facts make it.
struct PhoneSectionFace {
    std::vector<PhoneRow> rows;
    bool setUpEnabled = false;
    bool awayEnabled = false;
    bool awayOn = false;
    QString awayHelp;
    bool managedNoteShown = false;
    QString awayNote;
    std::vector<SummaryOption> summaryOptions;
    int summaryIndex = 0;
    bool summaryEnabled = false;
    QString summaryHelp;
};
// In the simple look the summary and the away switch sit on the General tab:
// their options and help send the user to Accounts.
PhoneSectionFace phoneSectionFace(const PhoneFacts& facts, SettingsLook look = SettingsLook::full);

class PhoneCaptureSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString headerHelp READ headerHelp CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool captureOn READ captureOn NOTIFY changed)
    // The simple look has the summary picker and the away switch on its
    // General tab, not here.
    Q_PROPERTY(bool daySettingsShown READ daySettingsShown NOTIFY changed)
    Q_PROPERTY(QString setUpTitle READ setUpTitle CONSTANT)
    Q_PROPERTY(QString setUpHelp READ setUpHelp CONSTANT)
    Q_PROPERTY(bool setUpEnabled READ setUpEnabled NOTIFY changed)
    Q_PROPERTY(QString showStepsTitle READ showStepsTitle CONSTANT)
    Q_PROPERTY(QString showStepsHelp READ showStepsHelp CONSTANT)
    Q_PROPERTY(QString turnOffTitle READ turnOffTitle CONSTANT)
    Q_PROPERTY(QString turnOffHelp READ turnOffHelp CONSTANT)
    Q_PROPERTY(QString awayTitle READ awayTitle CONSTANT)
    Q_PROPERTY(bool awayOn READ awayOn NOTIFY changed)
    Q_PROPERTY(bool awayEnabled READ awayEnabled NOTIFY changed)
    Q_PROPERTY(QString awayHelp READ awayHelp NOTIFY changed)
    Q_PROPERTY(QString managedNote READ managedNote NOTIFY changed)
    Q_PROPERTY(QString awayNote READ awayNote NOTIFY changed)
    Q_PROPERTY(QString summaryTitle READ summaryTitle CONSTANT)
    Q_PROPERTY(QVariantList summaryOptions READ summaryOptions NOTIFY changed)
    Q_PROPERTY(int summaryIndex READ summaryIndex NOTIFY changed)
    Q_PROPERTY(bool summaryEnabled READ summaryEnabled NOTIFY changed)
    Q_PROPERTY(QString summaryHelp READ summaryHelp NOTIFY changed)
    // The sheet of the last opening: kept after it closes (its key
    // forgotten), so that what drew it never reads a sheet that went.
    Q_PROPERTY(PhoneCaptureSheet* sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(int buttonGap READ buttonGap CONSTANT)
    Q_PROPERTY(int lineSpacing READ lineSpacing CONSTANT)

  public:
    explicit PhoneCaptureSection(QObject* parent = nullptr);

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);
    // The look drawn: the window's, unless a test or the gallery sets one.
    void setLook(SettingsLook look);
    SettingsLook look() const;
    bool daySettingsShown() const { return look() == SettingsLook::full; }

    QString header() const { return QStringLiteral("Your phone"); }
    QString headerHelp() const;
    // {symbol, logo, title, kind, detail, fullDetail} per row.
    QVariantList rows() const;
    bool captureOn() const { return facts_.captureOn; }
    QString setUpTitle() const { return QStringLiteral("Set up\u2026"); }
    QString setUpHelp() const;
    bool setUpEnabled() const { return face_.setUpEnabled; }
    QString showStepsTitle() const { return QStringLiteral("Show steps\u2026"); }
    QString showStepsHelp() const { return QStringLiteral("See how the Shortcut is set up, with a new key"); }
    QString turnOffTitle() const { return QStringLiteral("Turn off"); }
    QString turnOffHelp() const;
    QString awayTitle() const { return QStringLiteral("Slack when you're away"); }
    bool awayOn() const { return face_.awayOn; }
    bool awayEnabled() const { return face_.awayEnabled; }
    QString awayHelp() const { return face_.awayHelp; }
    QString managedNote() const;
    QString awayNote() const { return face_.awayNote; }
    QString summaryTitle() const { return QStringLiteral("Morning summary"); }
    // {title} per option.
    QVariantList summaryOptions() const;
    int summaryIndex() const { return face_.summaryIndex; }
    bool summaryEnabled() const { return face_.summaryEnabled; }
    QString summaryHelp() const { return face_.summaryHelp; }
    PhoneCaptureSheet* sheet() const { return sheet_; }
    bool sheetOpen() const { return sheetOpen_; }
    int rowSpacing() const { return 10; }
    int buttonGap() const { return 6; }
    int lineSpacing() const { return 1; }
    const PhoneSectionFace& face() const { return face_; }

    // "Set up…" and "Show steps…": the key sheet, opened fresh.
    Q_INVOKABLE void openSheet();
    Q_INVOKABLE void closeSheet();
    // "Turn off": phone capture off at once, the old key dropped at the
    // service in the background.
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void setAway(bool on);
    // The picker's option `index`.
    Q_INVOKABLE void chooseSummary(int index);
    // Reads the model again now.
    void refresh();

  signals:
    void changed();
    void sheetChanged();

  private:
    void follow(AppModel* model);

    SettingsView* view_ = nullptr;
    std::optional<SettingsLook> look_;
    ModelPointer model_;
    PhoneFacts facts_;
    PhoneSectionFace face_;
    PhoneCaptureSheet* sheet_ = nullptr;
    bool sheetOpen_ = false;
    std::vector<QMetaObject::Connection> watching_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
