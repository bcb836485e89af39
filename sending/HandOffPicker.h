#pragma once

// The "Hand it to" picker of an item: at most five people to hand it to,
// colleagues first, and Cancel ("Keep it yourself"). On the list card a
// person takes the quick road through Gmail's compose page; in the item
// panel a person starts a note to them, nothing goes until Send.
//   HandOffPicker { view: card.handOffPicker }

#include "model/records/Person.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace sending {

// One person chip: its label (the full name, with the address's domain
// after " · " for someone outside the user's company domains or whose name
// another candidate shares, so that a look-alike shows) and its tooltip.
struct HandOffChip {
    Person person;
    QString label;
    QString help;
    friend bool operator==(const HandOffChip&, const HandOffChip&) = default;
};

// The chips of the item's picker, in the order of handOffCandidates.
std::vector<HandOffChip> handOffChips(const AppModel& model, const Loop& loop, bool inPanel);
// The panel's tooltip of a chip for `address`: what writing a note to them
// does for a mail or a Slack item ("them" once the address is not among
// the item's five candidates).
QString handOffToHelp(const AppModel& model, const QString& address, const Loop& loop);

} // namespace sending

class HandOffPickerView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one item")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Each chip: {label, name, help}; `name` draws the avatar. The last
    // chips stay while the picker is closed, for a view that fades it out.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString cancelHelp READ cancelHelp CONSTANT)
    // Layout: rows 8 apart, padded 10 on a 10-radius wash; chips flow 6
    // apart with an 18-pixel avatar 6 from the name; the header's letter
    // spacing and text sizes.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double flowSpacing READ flowSpacing CONSTANT)
    Q_PROPERTY(double avatarSize READ avatarSize CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double headerLetterSpacing READ headerLetterSpacing CONSTANT)
    Q_PROPERTY(double headerSize READ headerSize CONSTANT)
    Q_PROPERTY(double chipTextSize READ chipTextSize CONSTANT)

  public:
    HandOffPickerView(AppModel& model, QString loopId, bool inPanel, QObject* parent = nullptr);

    // The item the picker is for; the people offered for the one before go.
    void setLoopId(const QString& id);

    bool shown() const { return shown_; }
    QVariantList chips() const;
    static QString header() { return QStringLiteral("Hand it to"); }
    static QString cancelTitle() { return QStringLiteral("Cancel"); }
    static QString cancelHelp() { return QStringLiteral("Keep it yourself"); }
    static double spacing() { return 8; }
    static double padding() { return 10; }
    static double radius() { return 10; }
    static double flowSpacing() { return 6; }
    static double avatarSize() { return 18; }
    static double chipSpacing() { return 6; }
    static double headerLetterSpacing() { return 0.4; }
    static double headerSize() { return 10.5; }
    static double chipTextSize() { return 13; }

    // The chip `index` as it was drawn: in the panel, a note to that person;
    // on the card, the compose page opens and the card closes as handed.
    Q_INVOKABLE void choose(int index);
    // Cancel and Escape: the picker closes, nothing changes.
    Q_INVOKABLE void cancel();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    bool inPanel_;
    bool shown_ = false;
    std::vector<sending::HandOffChip> chips_;
};

} // namespace brx
