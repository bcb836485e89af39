#pragma once

// The parts under a meeting's recap card: its Slack post (the offer to post
// it too, the channel, the editor and the preview), the promises the user
// made in the meeting with the plans a coding agent would start from, and
// what the user waits on from the others. The view state (the editor, the
// unfolded plans) lives here while the parts are on screen; every change of
// data goes through the recap card's own operations.

#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PillHold.h"
#include "model/records/CodingAgent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

class AppModel;
class LoopCardView;
Q_MOC_INCLUDE("card/CardView.h")

namespace list {

// The name every text gives the agent the plans open in.
QString planAgentName(const std::optional<CodingAgent>& agent);

// The Slack section shows for a card whose post has a text (blank or not)
// while the card is open, or while its post is ready to go.
bool showsRecapSlack(const Loop& recap);

// The caption under a promise: its repeat ("Every month"), then "Plan ready
// for <agent>" for one that can start, or "In <agent>" once work started,
// joined by " · ".
QString recapStepCaption(const std::optional<QString>& repeats, bool started, bool startable,
                         const QString& agentName, const QString& workingName);

// A wait's line: "<name>: <title, first letter lowered> (by <due>)".
QString recapWaitLine(const Loop& wait);

} // namespace list

class MeetingCardPartsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The card the parts are under (the list's cards hand it here).
    Q_PROPERTY(brx::LoopCardView* card READ card WRITE setCard NOTIFY cardChanged)

    Q_PROPERTY(bool open READ open NOTIFY changed)
    // The Slack post.
    Q_PROPERTY(bool showsSlack READ showsSlack NOTIFY changed)
    Q_PROPERTY(bool placed READ placed NOTIFY changed)
    Q_PROPERTY(QString placeLine READ placeLine NOTIFY changed)
    Q_PROPERTY(QString offerLine READ offerLine CONSTANT)
    Q_PROPERTY(QString pickTitle READ pickTitle CONSTANT)
    Q_PROPERTY(QString changeTitle READ changeTitle CONSTANT)
    Q_PROPERTY(QString menuHelp READ menuHelp CONSTANT)
    Q_PROPERTY(QString offSlackTitle READ offSlackTitle CONSTANT)
    Q_PROPERTY(QString offSlackHelp READ offSlackHelp CONSTANT)
    // The channel menu: one map per channel (id, name); none while reading.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    Q_PROPERTY(bool readingChannels READ readingChannels NOTIFY changed)
    Q_PROPERTY(QString readingText READ readingText CONSTANT)
    Q_PROPERTY(bool menuOffersOff READ menuOffersOff NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString editTitle READ editTitle NOTIFY changed)
    Q_PROPERTY(QString editHelp READ editHelp NOTIFY changed)
    Q_PROPERTY(QString postText READ postText NOTIFY postTextChanged)
    Q_PROPERTY(bool showsPreview READ showsPreview NOTIFY changed)
    // The post as styled text: bold and line breaks only.
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    // The promises: one map per promise (id, startable, ticked, symbol,
    // title, caption, planButton, planShown, plan (styled text, every
    // character escaped), planLabel, tickHelp, tickName).
    Q_PROPERTY(QString promisesTitle READ promisesTitle CONSTANT)
    Q_PROPERTY(QVariantList promises READ promises NOTIFY changed)
    Q_PROPERTY(QString promisesNote READ promisesNote NOTIFY changed)
    // The lines of a plan shown before "Show more" offers the whole text.
    Q_PROPERTY(int planLines READ planLines CONSTANT)
    // The waits, one line each.
    Q_PROPERTY(QString waitsTitle READ waitsTitle CONSTANT)
    Q_PROPERTY(QStringList waits READ waits NOTIFY changed)

  public:
    explicit MeetingCardPartsView(QObject* parent = nullptr);
    MeetingCardPartsView(AppModel& model, QString loopId, QObject* parent = nullptr);
    ~MeetingCardPartsView() override;

    LoopCardView* card() const;
    void setCard(LoopCardView* card);

    bool open() const;
    bool showsSlack() const;
    bool placed() const;
    QString placeLine() const;
    QString offerLine() const { return QStringLiteral("Post it on Slack too?"); }
    QString pickTitle() const { return QStringLiteral("Pick a channel"); }
    QString changeTitle() const { return QStringLiteral("Change"); }
    QString menuHelp() const { return QStringLiteral("Where this meeting's recap is posted, this time and next"); }
    QString offSlackTitle() const { return QStringLiteral("Not on Slack"); }
    QString offSlackHelp() const { return QStringLiteral("Email only for this meeting, from now on"); }
    QVariantList channels() const;
    bool readingChannels() const;
    QString readingText() const { return QStringLiteral("Reading your channels…"); }
    bool menuOffersOff() const;
    bool editing() const { return editing_; }
    QString editTitle() const { return editing_ ? QStringLiteral("Done") : QStringLiteral("Edit"); }
    QString editHelp() const {
        return editing_ ? QStringLiteral("Keep your changes to the post") : QStringLiteral("Change what's posted");
    }
    QString postText() const { return postText_; }
    bool showsPreview() const;
    QString preview() const;
    QString promisesTitle() const { return QStringLiteral("You said you'd"); }
    QVariantList promises() const;
    QString promisesNote() const;
    int planLines() const { return 12; }
    QString waitsTitle() const { return QStringLiteral("Waiting on"); }
    QStringList waits() const;

    // "Edit" (the editor opens on the post's text) and "Done" (the text is
    // kept with a save).
    Q_INVOKABLE void toggleEditing();
    // Each change in the editor: the card's post follows it, unsaved.
    Q_INVOKABLE void editPost(const QString& text);
    Q_INVOKABLE void pickChannel(const QString& id, const QString& name);
    Q_INVOKABLE void keepOffSlack();
    Q_INVOKABLE void setTicked(const QString& promiseId, bool ticked);
    Q_INVOKABLE void togglePlan(const QString& promiseId);
    // The channel list, read once while the card is open.
    Q_INVOKABLE void readChannels();

  signals:
    void cardChanged();
    void changed();
    void postTextChanged();

  private:
    const Loop* loop() const;
    void follow();
    void stopEditing();

    ModelPointer model_;
    QString loopId_;
    QPointer<LoopCardView> card_;
    bool editing_ = false;
    QString postText_;
    TextSet plansShown_;
    // The pill and the widget wait while the post is being typed.
    std::optional<PillHold> hold_;
    QList<QMetaObject::Connection> follows_;
};

} // namespace brx
