#pragma once

// The note of a hand-off in the item panel, in place of the reply: whom the
// item goes to, "Back to your reply", and the note itself, stored in the
// model at every edit. It can be edited while the item is open only.
//   HandOffNoteEditor { view: panel.handOffNote }

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class HandOffNoteView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one item")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString header READ header CONSTANT)
    // The receiver's chip: the full name, and a tooltip with the address.
    Q_PROPERTY(QString personName READ personName NOTIFY changed)
    Q_PROPERTY(QString personHelp READ personHelp NOTIFY changed)
    Q_PROPERTY(QString backTitle READ backTitle CONSTANT)
    Q_PROPERTY(QString backHelp READ backHelp CONSTANT)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY changed)
    // The note as the model holds it; a write stores a differing text.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString noteHelp READ noteHelp NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    // Layout: rows 12 apart, the header's items 8 apart, the avatar 18 and
    // 6 from the name; the chip's paddings; the note at most 640 wide,
    // 32 at least from the leading side, padded 9 across and 10 down on a
    // 16-radius rectangle, its text 5 further in from the sides and 4
    // further up from the bottom; the text steps (Theme.glassFont), which
    // follow the user's text size.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(double avatarSize READ avatarSize CONSTANT)
    Q_PROPERTY(double chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(double chipLead READ chipLead CONSTANT)
    Q_PROPERTY(double chipTrail READ chipTrail CONSTANT)
    Q_PROPERTY(double chipPadY READ chipPadY CONSTANT)
    Q_PROPERTY(double noteMaxWidth READ noteMaxWidth CONSTANT)
    Q_PROPERTY(double noteLead READ noteLead CONSTANT)
    Q_PROPERTY(double notePadX READ notePadX CONSTANT)
    Q_PROPERTY(double notePadY READ notePadY CONSTANT)
    Q_PROPERTY(double noteRadius READ noteRadius CONSTANT)
    Q_PROPERTY(double noteInsetX READ noteInsetX CONSTANT)
    Q_PROPERTY(double noteInsetBottom READ noteInsetBottom CONSTANT)
    Q_PROPERTY(int labelType READ labelType CONSTANT)
    Q_PROPERTY(int noteType READ noteType CONSTANT)

  public:
    HandOffNoteView(AppModel& model, QString loopId, QObject* parent = nullptr);

    void setLoopId(const QString& id);

    bool shown() const { return shown_.shown; }
    static QString header() { return QStringLiteral("Hand it to"); }
    QString personName() const { return shown_.personName; }
    QString personHelp() const { return shown_.personHelp; }
    static QString backTitle() { return QStringLiteral("Back to your reply"); }
    static QString backHelp() { return QStringLiteral("Keep it yourself: back to your reply. Nothing is sent."); }
    bool backEnabled() const { return shown_.backEnabled; }
    QString text() const { return shown_.text; }
    void setText(const QString& text);
    bool editable() const { return shown_.editable; }
    QString noteHelp() const { return shown_.noteHelp; }
    QString accessibleName() const { return shown_.accessibleName; }
    static double spacing() { return 12; }
    static double headerSpacing() { return 8; }
    static double avatarSize() { return 18; }
    static double chipSpacing() { return 6; }
    static double chipLead() { return 5; }
    static double chipTrail() { return 11; }
    static double chipPadY() { return 4; }
    static double noteMaxWidth() { return 640; }
    static double noteLead() { return 32; }
    static double notePadX() { return 9; }
    static double notePadY() { return 10; }
    static double noteRadius() { return 16; }
    static double noteInsetX() { return 5; }
    static double noteInsetBottom() { return 4; }
    static int labelType();
    static int noteType();

    // "Back to your reply": the note goes, nothing is sent; nothing while
    // the item is being sent.
    Q_INVOKABLE void back();

  signals:
    void changed();

  private:
    struct Shown {
        bool shown = false;
        QString personName, personHelp;
        bool backEnabled = false;
        QString text;
        bool editable = false;
        QString noteHelp, accessibleName;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    void refresh();

    AppModel& model_;
    QString loopId_;
    Shown shown_;
};

} // namespace brx
