#pragma once

// The sample morning and the voice pages of the first run: the up to three
// sample cards of the demo day for the places picked and the role, and the
// voice of drafts, kept as rules the user taught.

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "ui/FollowingRows.h"
#include "windows/OnboardingFlow.h"
#include "windows/WorkRole.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {


// ---- The sample cards

// The sample cards for the picked places and the role: the cards of the
// picked places (all of them when none of those has a card), in the role's
// order of kinds (higher rank first within a kind), the best drafted reply
// moved to the front, the first three kept.
std::vector<Loop> sampleCardsFrom(std::vector<Loop> demo, const QStringList& picked, std::optional<WorkRole> role);
// The flow's sample cards, built afresh from the demo day of today.
std::vector<Loop> sampleCards(const OnboardingFlow& flow);
// The cards still waiting: without the first once the sample was sent.
std::vector<Loop> cardsLeft(std::vector<Loop> cards, bool sent);
// The sample card this run sent or marked done, if any.
std::optional<QString> sentSampleCard(const OnboardingFlow& flow);
// Whether the places picked narrowed the demo cards (or every place was
// picked): the page then speaks of the places picked.
bool sampleFromPickedPlaces(const std::vector<Loop>& demo, const QStringList& picked);
// The role as the sample page and the ready page speak of it ("a founder's");
// none for other and no role.
std::optional<QString> rolePhrase(std::optional<WorkRole> role);
// The first name in the settings, trimmed of white space and new lines.
QString storedFirstName(const AppModel& model);
QString samplePageTitle(std::optional<WorkRole> role, bool sent);
QString samplePageDetail(bool sent, bool fromPickedPlaces);
// The lead card's button and its help: a reply is sent, anything else done.
QString sampleSendTitle(const Loop& card);
QString sampleSendHelp(const Loop& card);
// The user sent (or marked done) the lead sample card: the flow remembers it
// and the model's copy of the card closes; nothing goes anywhere.
void sendSampleCard(OnboardingFlow& flow);

// ---- The voice of drafts

struct VoiceChoice {
    enum class Length { brief, usual, fuller };
    enum class Tone { warm, direct, polished };
    Length length = Length::usual;
    std::optional<Tone> tone;

    // Reads the choice from the rules the user taught (an absent list reads
    // as empty); each sentence compared whole.
    static VoiceChoice fromTaught(const std::optional<TextList>& taught);
    // The five rule sentences: short, fuller, warm, direct, polished.
    static const TextList& allRules();
    // The choice's sentences, length first.
    TextList rules() const;
    QString lengthKey() const;
    // Empty for no tone.
    QString toneKey() const;
    // The lower-case words of the choice ("short", "warm"); usual and no tone
    // give none.
    TextList words() const;
    // The reply to the sample sender (DraftPreview.h) in this voice, signed
    // with the trimmed first name, or "Ilka" without one.
    QString sampleReply(const QString& firstName) const;
    // The choice after a pill: a length key sets the length; a tone key sets
    // the tone, or clears it when it is the tone chosen. Other keys change
    // nothing.
    VoiceChoice withLength(const QString& key) const;
    VoiceChoice withTone(const QString& key) const;

    bool operator==(const VoiceChoice&) const = default;
};

// The voice read afresh from the model's writing memory.
VoiceChoice currentVoice(const AppModel& model);
// Writes the choice into the writing memory: the other voice sentences out,
// the choice's in (length first), then one save. Other rules stay.
void applyVoice(AppModel& model, const VoiceChoice& choice);
// Nothing chosen on the voice page yet: usual length and no tone.
bool voiceIsPlain(const AppModel& model);

// ---- The views' controllers

// One sample card as a row of the sample morning.
struct SampleCardRow {
    QString id;
    QString counterpart;
    QString title;
    QString symbol;
    // The source's logo, which the face shows in the glass look.
    QString logo;
    bool logoInk = false;
    bool operator==(const SampleCardRow&) const = default;
};
// The row of a card: the face shows the kind's symbol for a coding agent.
SampleCardRow sampleCardRow(const Loop& card);

// The sample cards after the lead card, as a list model that follows the
// cards with row signals.
class SampleCardList : public FollowingRows<SampleCardRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sample page")

  public:
    enum Role { IdRole = Qt::UserRole + 1, CounterpartRole, TitleRole, SymbolRole, LogoRole, LogoInkRole };
    using FollowingRows::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The sample page: its words, its lead card and the other cards. The cards
// are made again only when what they are made of changes (the places, the
// role, the name, the send or the day), never on a tick of the clock.
class SamplePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    Q_PROPERTY(bool hasLead READ hasLead NOTIFY changed)
    Q_PROPERTY(QString leadCounterpart READ leadCounterpart NOTIFY changed)
    Q_PROPERTY(QString leadTitle READ leadTitle NOTIFY changed)
    Q_PROPERTY(QString leadSymbol READ leadSymbol NOTIFY changed)
    Q_PROPERTY(QString leadLogo READ leadLogo NOTIFY changed)
    Q_PROPERTY(bool leadLogoInk READ leadLogoInk NOTIFY changed)
    Q_PROPERTY(QString leadDraft READ leadDraft NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY changed)
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(QString sentLabel READ sentLabel CONSTANT)
    Q_PROPERTY(SampleCardList* others READ others CONSTANT)
    // Layout numbers (points, lines, milliseconds): spacing, morningSpacing,
    // leadSpacing, faceSize, faceGap, nameSize, titleSize, tagPaddingX,
    // tagPaddingY, draftSize, draftLines, slide (a share of the width),
    // fade, quickFade.
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)

  public:
    explicit SamplePage(QObject* parent = nullptr);

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    const std::vector<Loop>& cards() const { return cards_; }
    QString title() const;
    QString detail() const;
    bool sent() const;
    bool hasLead() const { return !sent() && !cards_.empty(); }
    QString leadCounterpart() const;
    QString leadTitle() const;
    QString leadSymbol() const;
    QString leadLogo() const;
    bool leadLogoInk() const;
    QString leadDraft() const;
    QString sendTitle() const;
    QString sendHelp() const;
    static QString tag() { return QStringLiteral("Sample"); }
    static QString sentLabel() { return QStringLiteral("Sent. (Not really: it's a sample.)"); }
    SampleCardList* others() { return &others_; }
    static QVariantMap metrics();

    // The lead card's button: the pretend send.
    Q_INVOKABLE void send();
    // How many times the cards were made (for tests and the benchmark).
    int builds() const { return builds_; }

  signals:
    void flowChanged();
    void changed();

  private:
    struct Inputs {
        QStringList picked;
        std::optional<WorkRole> role;
        QString firstName;
        bool sent = false;
        qint64 day = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;
    void refresh();

    QPointer<OnboardingFlow> flow_;
    std::optional<Inputs> made_;
    std::vector<Loop> cards_;
    bool fromPicked_ = false;
    SampleCardList others_;
    int builds_ = 0;
};

// The voice page: its pills and the sample reply, read from the writing
// memory each time it changes.
class VoicePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    Q_PROPERTY(QString lengthLabel READ lengthLabel CONSTANT)
    Q_PROPERTY(QString toneLabel READ toneLabel CONSTANT)
    Q_PROPERTY(QVariantList lengthOptions READ lengthOptions CONSTANT)
    Q_PROPERTY(QVariantList toneOptions READ toneOptions CONSTANT)
    Q_PROPERTY(QString length READ length NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QString reply READ reply NOTIFY changed)
    // Layout numbers (points): spacing, pillSpacing.
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)

  public:
    explicit VoicePage(QObject* parent = nullptr);

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    static QString title() { return QStringLiteral("How should your drafts sound?"); }
    static QString detail();
    static QString lengthLabel() { return QStringLiteral("Length"); }
    static QString toneLabel() { return QStringLiteral("Tone"); }
    static QVariantList lengthOptions();
    static QVariantList toneOptions();
    QString length() const;
    QString tone() const;
    QString reply() const;
    static QVariantMap metrics();

    Q_INVOKABLE void chooseLength(const QString& key);
    Q_INVOKABLE void chooseTone(const QString& key);

  signals:
    void flowChanged();
    void changed();

  private:
    QPointer<OnboardingFlow> flow_;
    QMetaObject::Connection writing_;
    QMetaObject::Connection prefs_;
};

} // namespace brx::windows
