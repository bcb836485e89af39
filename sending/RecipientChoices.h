#pragma once

// The choices under a mail reply on a card: the chips of who the reply goes
// to, each of which takes its person off the reply or puts them back, and
// the two whole-reply switches (the sender only or everyone again; an
// introducer on Bcc or on the reply). What they show and what each press
// does is decided here; the views only draw it.

#include "foundation/Codec.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace sending {

// One chip: a sender chip can't be taken off; a person chip carries the
// button that takes its person off (or puts them back).
struct RecipientChip {
    QString text;
    // The address, shown when the pointer rests on the chip.
    QString help;
    bool removable = false;
    bool takenOff = false;
    // The button's symbol name, tooltip and accessible name.
    QString symbol;
    QString buttonHelp;
    QString buttonName;
    // The address as stored, which the button passes on.
    QString email;
};

struct RecipientChipRow {
    QString label;
    std::vector<RecipientChip> chips;
};

struct RecipientChipRows {
    // An introduction: the sender is on Bcc, not in To.
    bool senderOnBcc = false;
    // Room for "Bcc" on an introduction, for "To" and "Cc" otherwise.
    double labelWidth = 18;
    std::vector<RecipientChipRow> rows;
};

// The "To" row (the sender first unless the reply answers an introduction,
// then the To people), the "Cc" row when anyone is on Cc, and for an
// introduction the "Bcc" row of the sender. People taken off stay, struck.
RecipientChipRows recipientChipRows(const Loop& loop, const AppModel& model);

// Takes the chip's person off the reply, or puts them back.
void pressRecipientChip(AppModel& model, const Loop& loop, const RecipientChip& chip);

// One switch button: its title and tooltip, and the value a press sets.
struct ReplySwitch {
    QString title;
    QString help;
    bool value = false;
};

// The switches; none unless the card offers reply choices.
struct ReplySwitches {
    // The introducer on Bcc or on the reply: only while the card offers the
    // choice and the reply goes to more than the sender.
    std::optional<ReplySwitch> bcc;
    ReplySwitch replyAll;
};
std::optional<ReplySwitches> replySwitches(const Loop& loop, const AppModel& model);

} // namespace sending

// What the two views below share: the model and the card they show, and
// one signal after each change of the list or of the user's accounts, when
// they compute again.
class CardRecipientsView : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

  public:
    CardRecipientsView(AppModel& model, QString loopId, QObject* parent);

  signals:
    void changed();

  protected:
    // The card as stored now, or none.
    const Loop* card() const;
    // Computes what the view shows from the card; called at once by each
    // view's constructor and after each change of the list.
    virtual void refresh() = 0;

    AppModel& model_;
    QString loopId_;
};

// The chips of one card for the view ReplyRecipients; redrawn whenever the
// list changes.
class ReplyRecipientsView : public CardRecipientsView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one card")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(double labelWidth READ labelWidth NOTIFY changed)
    // The layout's gaps and paddings, in pixels.
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double labelGap READ labelGap CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double buttonGap READ buttonGap CONSTANT)
    Q_PROPERTY(double chipLead READ chipLead CONSTANT)
    Q_PROPERTY(double chipTrail READ chipTrail CONSTANT)
    Q_PROPERTY(double chipPadY READ chipPadY CONSTANT)
    Q_PROPERTY(double buttonSize READ buttonSize CONSTANT)
    Q_PROPERTY(double glyphSize READ glyphSize CONSTANT)
    Q_PROPERTY(double chipTextSize READ chipTextSize CONSTANT)
    // The chip's capsule: the primary ink at this opacity, fainter for a
    // person taken off.
    Q_PROPERTY(double fillOpacity READ fillOpacity CONSTANT)
    Q_PROPERTY(double takenOffFillOpacity READ takenOffFillOpacity CONSTANT)

  public:
    ReplyRecipientsView(AppModel& model, QString loopId, QObject* parent = nullptr);

    // Each row: {label, chips}; each chip: {text, help, removable, takenOff,
    // glyph, buttonHelp, buttonName}.
    QVariantList rows() const;
    double labelWidth() const { return shown_.labelWidth; }
    static double rowSpacing() { return 5; }
    static double labelGap() { return 6; }
    static double chipSpacing() { return 5; }
    static double buttonGap() { return 4; }
    // A sender chip pads both sides alike with the lead.
    static double chipLead() { return 8; }
    static double chipTrail() { return 4; }
    static double chipPadY() { return 3; }
    static double buttonSize() { return 14; }
    static double glyphSize() { return 8.5; }
    static double chipTextSize() { return 11.5; }
    static double fillOpacity() { return 0.06; }
    static double takenOffFillOpacity() { return 0.03; }

    // The button of chip `chip` of row `row` was pressed.
    Q_INVOKABLE void press(int row, int chip);

  signals:
    // The sender is about to move between the To row and the Bcc row: told
    // while the view still shows the rows before, for it to fade them out.
    void senderWillMove();

  private:
    void refresh() override;

    sending::RecipientChipRows shown_;
};

// The switches of one card for the view ReplyAllSwitch.
class ReplyAllSwitchView : public CardRecipientsView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one card")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool offersBcc READ offersBcc NOTIFY changed)
    Q_PROPERTY(QString bccTitle READ bccTitle NOTIFY changed)
    Q_PROPERTY(QString bccHelp READ bccHelp NOTIFY changed)
    Q_PROPERTY(QString replyAllTitle READ replyAllTitle NOTIFY changed)
    Q_PROPERTY(QString replyAllHelp READ replyAllHelp NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    ReplyAllSwitchView(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool shown() const { return switches_.has_value(); }
    bool offersBcc() const { return switches_ && switches_->bcc; }
    QString bccTitle() const { return offersBcc() ? switches_->bcc->title : QString(); }
    QString bccHelp() const { return offersBcc() ? switches_->bcc->help : QString(); }
    QString replyAllTitle() const { return switches_ ? switches_->replyAll.title : QString(); }
    QString replyAllHelp() const { return switches_ ? switches_->replyAll.help : QString(); }
    static double spacing() { return 12; }

    Q_INVOKABLE void pressBcc();
    Q_INVOKABLE void pressReplyAll();

  private:
    void refresh() override;

    std::optional<sending::ReplySwitches> switches_;
};

} // namespace brx
