#pragma once

// The phone capture key sheet: it asks the service for a capture key and
// then shows how to build the phone's Shortcut that sends each dictated line
// with it. The key lives only in this object while the sheet is open; QML
// sees it shortened, and copying puts the whole "Bearer …" value on the
// clipboard marked as a secret. One key is made at a time in the whole app
// (capture::PhoneKeyState): a sheet opened again while one is being made
// shows "Making…" and takes that answer.

#include "model/ModelParts.h"
#include "windows/SettingsView.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
namespace capture {
struct CaptureKeyOutcome;
} // namespace capture
} // namespace brx

namespace brx::windows {

// The sentence under the key button for a failed key request; none for a
// key made. `host` is the service's host name.
std::optional<QString> captureKeyProblem(const capture::CaptureKeyOutcome& outcome, const QString& host);
// What the key row shows of the key: "Bearer " and its first and last four
// characters around an ellipsis (only the ellipsis for a short key).
QString shortenedCaptureValue(const QString& key);
// A step text as styled text: each stretch between "**" in bold, the
// asterisks dropped, everything else escaped.
QString boldMarkup(const QString& text);

class PhoneCaptureSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Your phone section")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY changed)
    Q_PROPERTY(bool making READ making NOTIFY changed)
    Q_PROPERTY(QString keyButtonTitle READ keyButtonTitle NOTIFY changed)
    Q_PROPERTY(QString keyButtonHelp READ keyButtonHelp CONSTANT)
    Q_PROPERTY(QString oldKeyNote READ oldKeyNote NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
    Q_PROPERTY(QVariantList copyRows READ copyRows NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString doneTitle READ doneTitle CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int stepSpacing READ stepSpacing CONSTANT)
    Q_PROPERTY(int copyIndent READ copyIndent CONSTANT)
    Q_PROPERTY(int copyLabelWidth READ copyLabelWidth CONSTANT)
    Q_PROPERTY(int partGap READ partGap CONSTANT)
    Q_PROPERTY(int stepCircle READ stepCircle CONSTANT)
    Q_PROPERTY(double stepNumberSize READ stepNumberSize CONSTANT)
    Q_PROPERTY(double stepWash READ stepWash CONSTANT)
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double valueSize READ valueSize CONSTANT)
    Q_PROPERTY(int valueRadius READ valueRadius CONSTANT)

  public:
    // `look` is the settings window's: the two looks name a different
    // colleague in the example.
    explicit PhoneCaptureSheet(AppModel& model, QObject* parent = nullptr, SettingsLook look = SettingsLook::full);

    QString title() const { return QStringLiteral("Add from your iPhone with Siri"); }
    QString intro() const;
    bool hasKey() const { return key_.has_value(); }
    bool making() const { return making_; }
    QString keyButtonTitle() const;
    QString keyButtonHelp() const;
    // Shown beside the key button while phone capture is on; else empty.
    QString oldKeyNote() const;
    QString problem() const { return problem_.value_or(QString()); }
    // Each step and copy row in order: {number, markup} for a step, with
    // `copy` set to the copy row's index for a copy row (else -1).
    QVariantList steps() const;
    // {label, value (shortened for the key), help, button}.
    QVariantList copyRows() const;
    QString note() const;
    QString doneTitle() const { return QStringLiteral("Done"); }
    int width() const { return 520; }
    int margin() const { return 16; }
    int spacing() const { return 12; }
    int stepSpacing() const { return 10; }
    int copyIndent() const { return 26; }
    int copyLabelWidth() const { return 52; }
    int partGap() const { return 8; }
    int stepCircle() const { return 18; }
    double stepNumberSize() const { return 11; }
    double stepWash() const { return 0.13; }
    double titleSize() const { return 17; }
    double valueSize() const { return 11.5; }
    int valueRadius() const { return 6; }

    // The capture address the Shortcut posts to.
    QString captureAddress() const;
    // The label of the copy row copied last; empty when none.
    QString copied() const { return copied_; }

    // The key button: asks for a key unless one is being made.
    Q_INVOKABLE void makeKey();
    // A copy row's button: its whole value onto the clipboard.
    Q_INVOKABLE void copy(int row);
    // The sheet closed: the key goes, and no answer still coming is taken.
    void forget();
    // For the gallery: the sheet as after a key request that ended so.
    void showOutcome(const capture::CaptureKeyOutcome& outcome);

  signals:
    void changed();

  private:
    void take(const capture::CaptureKeyOutcome& outcome);

    ModelPointer model_;
    SettingsLook look_ = SettingsLook::full;
    std::optional<QString> key_;
    bool making_ = false;
    std::optional<QString> problem_;
    QString copied_;
};

} // namespace brx::windows
