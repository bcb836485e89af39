#pragma once

// The first-card and ready pages of the first run: the first reply that
// needs the user, and the summing-up of what the user told the app.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ReadingProgress.h"
#include "state/Preferences.h"
#include "windows/FirstMorning.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingSample.h"
#include "windows/WorkRole.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
namespace capture {
class QuickFirstCardModel;
} // namespace capture
} // namespace brx

namespace brx::windows {

// The first card: the first real reply fit to show once Gmail is connected,
// else the first sample card.
std::optional<Loop> firstCard(const OnboardingFlow& flow);
QString firstCardTitle(bool hasCard);
QString firstCardDetail(bool hasCard, bool gmailConnected);

// The morning preview's note while nothing real needs the user.
struct ReadyNote {
    QString text;
    bool reading = false;
    bool operator==(const ReadyNote&) const = default;
};
ReadyNote readyNote(std::size_t realCount, const std::optional<ReadingProgress>& progress);

QString readyTitle(const QString& firstName);

// "Drafts short and warm, in a founder's voice, signed Dana".
QString draftsSentence(const VoiceChoice& voice, std::optional<WorkRole> role, const QString& firstName);
// How choosy the mail triage is, by its threshold.
QString triageSentence(double threshold);
// The end of the plan row: how the plan arrives, if by notification.
QString notificationEnding(std::optional<bool> notificationsOn, bool anythingConnected);

// One row of the ready page's summary: a symbol, its colour's role ("sea",
// "dusk", "seaglass") and the sentence.
struct SummaryRow {
    QString symbol;
    QString tint;
    QString text;
    bool operator==(const SummaryRow&) const = default;
};

// What the summary is made of.
struct ReadyFacts {
    VoiceChoice voice;
    std::optional<WorkRole> role;
    QString firstName;
    // The people put first, as the people page names them.
    QString priorityNames;
    bool inboxShown = false;
    double triageThreshold = 0.6;
    QString morningTime;
    DayNumbers workDays;
    std::optional<bool> notificationsOn;
    bool middayCheckIn = false;
    QString windDownTime;
    TextList connected;
};
ReadyFacts readyFacts(const OnboardingFlow& flow);
std::vector<SummaryRow> readyRows(const ReadyFacts& facts);

// The first-card page.
class FirstCardPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY changed)
    Q_PROPERTY(QString cardId READ cardId NOTIFY changed)
    Q_PROPERTY(QString counterpart READ counterpart NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString draft READ draft NOTIFY changed)
    Q_PROPERTY(QString readingLine READ readingLine NOTIFY changed)
    Q_PROPERTY(QString readingSymbol READ readingSymbol NOTIFY changed)
    Q_PROPERTY(bool readingFound READ readingFound NOTIFY changed)
    // The card's view while there is a card, else null.
    Q_PROPERTY(QObject* card READ cardView NOTIFY changed)
    // Layout numbers (points, milliseconds): spacing, fade, quickFade.
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)

  public:
    explicit FirstCardPage(QObject* parent = nullptr);
    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    QString title() const { return firstCardTitle(card_.has_value()); }
    QString detail() const;
    bool hasCard() const { return card_.has_value(); }
    QString cardId() const { return card_ ? card_->id : QString(); }
    QString counterpart() const { return card_ ? card_->counterpart : QString(); }
    QString cardTitle() const { return card_ ? card_->title : QString(); }
    QString draft() const { return card_ && card_->draft ? *card_->draft : QString(); }
    QString readingLine() const { return reading_.text; }
    QString readingSymbol() const { return reading_.symbol; }
    bool readingFound() const { return reading_.found; }
    QObject* cardView() const;
    static QVariantMap metrics();

  signals:
    void flowChanged();
    void changed();

  private:
    void refresh();
    QPointer<OnboardingFlow> flow_;
    std::optional<Loop> card_;
    QPointer<capture::QuickFirstCardModel> cardView_;
    // The card's view before the last change, kept while the page fades it
    // out; let go at the next change.
    QPointer<capture::QuickFirstCardModel> leavingView_;
    ReadingLine reading_;
};

// The ready page.
class ReadyPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    Q_PROPERTY(brx::windows::FirstMorningCards* cards READ cards CONSTANT)
    Q_PROPERTY(bool sample READ sample NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Layout numbers (points): spacing, boxRadius, boxPaddingX,
    // dividerInset; each summary row's symbolWidth, gap, padding and
    // compactPadding.
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)

  public:
    explicit ReadyPage(QObject* parent = nullptr);
    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    QString title() const { return title_; }
    static QString detail() {
        return QStringLiteral("Here's what you told it, and what it'll do. Change any of it in Settings.");
    }
    QString greeting() const { return greeting_; }
    QString when() const { return when_; }
    FirstMorningCards* cards() { return &cards_; }
    bool sample() const { return sample_; }
    int total() const { return total_; }
    QString note() const { return note_; }
    bool reading() const { return reading_; }
    QVariantList rows() const { return rows_; }
    static QVariantMap metrics();

  signals:
    void flowChanged();
    void changed();

  private:
    void refresh();
    QPointer<OnboardingFlow> flow_;
    QString title_, greeting_, when_, note_;
    bool sample_ = true, reading_ = false;
    int total_ = 0;
    QVariantList rows_;
    FirstMorningCards cards_;
};

} // namespace brx::windows
