#pragma once

// How a toast is drawn: its status symbol and the colour it takes, the
// text's size, lines and tooltip, which of its two buttons show and their
// help, and the frame's spacing, padding and shadow, floating over a list
// or inside the footer bar. The toast view only draws what this gives.
//   ToastLook { inBar: root.inBar; undoable: root.undoable; ... }

#include "ui/Paper.h"
#include "ui/Theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

namespace list {

// The status symbol's colour: the app's named colours "Seaglass" (done)
// and "Dusk" (needs the user).
enum class ToastTone : std::uint8_t { seaglass, dusk };

struct ToastLookInput {
    bool inBar = false;
    bool needsAttention = false;
    bool canUndo = false;
    bool hasOffer = false;
    // The toast's text, the bar's tooltip when the line may be cut.
    QString text;
};

struct ToastAppearance {
    QString symbol;
    ToastTone tone = ToastTone::seaglass;
    GlassType symbolType = GlassType::fill;
    GlassType textType = GlassType::row;
    int textLines = 2;
    // Empty: no tooltip on the text.
    QString textHelp;
    // The offer's button, before Undo.
    bool showsOffer = false;
    bool showsUndo = false;
    QString undoTitle;
    // The key beside Undo; empty when none shows.
    QString undoKey;
    QString undoHelp;
    GlassType buttonType = GlassType::row;
    int textWeight = 500;   // QFont::Medium
    int buttonWeight = 600; // QFont::DemiBold
    GlassType keyType = GlassType::caption;
    double buttonLead = 2;
    double keySpacing = 5;
    double spacing = 8;
    // The capsule behind a floating toast, its outline and its shadow;
    // none in the bar.
    bool capsule = true;
    double paddingX = 14;
    double paddingY = 8;
    double outline = 0.5;
    double shadowOpacity = 0.14;
    double shadowRadius = 12;
    double shadowY = 4;
};
ToastAppearance toastLook(const ToastLookInput& input);

// The tone's colour in a look: the named colour where it reads as a symbol
// (3:1), else its palette partner, as the kit's chips write on them:
// Seaglass is too pale on light paper (kelp there), Dusk too dark on dark
// paper (coral there).
QColor toastToneColor(ToastTone tone, const Paper::Look& look);

// The key beside Undo is the label's colour at 70 %, where that still reads
// as text: on light paper the sea at 70 % falls below 4.5:1, so there it
// keeps its full strength.
double toastKeyOpacity(const Paper::Look& look);

} // namespace list

class ToastLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool inBar READ inBar WRITE setInBar NOTIFY changed)
    Q_PROPERTY(bool needsAttention READ needsAttention WRITE setNeedsAttention NOTIFY changed)
    Q_PROPERTY(bool undoable READ undoable WRITE setUndoable NOTIFY changed)
    Q_PROPERTY(bool offered READ offered WRITE setOffered NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)

    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QColor symbolColor READ symbolColor NOTIFY changed)
    // Glass text sizes (GlassType's order), for Theme.textSize.
    Q_PROPERTY(int symbolType READ symbolType NOTIFY changed)
    Q_PROPERTY(int textType READ textType NOTIFY changed)
    Q_PROPERTY(int buttonType READ buttonType NOTIFY changed)
    Q_PROPERTY(int keyType READ keyType NOTIFY changed)
    Q_PROPERTY(int textLines READ textLines NOTIFY changed)
    Q_PROPERTY(int textWeight READ textWeight NOTIFY changed)
    Q_PROPERTY(int buttonWeight READ buttonWeight NOTIFY changed)
    Q_PROPERTY(QString textHelp READ textHelp NOTIFY changed)
    Q_PROPERTY(bool showsOffer READ showsOffer NOTIFY changed)
    Q_PROPERTY(bool showsUndo READ showsUndo NOTIFY changed)
    Q_PROPERTY(QString undoTitle READ undoTitle NOTIFY changed)
    Q_PROPERTY(QString undoKey READ undoKey NOTIFY changed)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)
    Q_PROPERTY(double keyOpacity READ keyOpacity NOTIFY changed)
    Q_PROPERTY(double buttonLead READ buttonLead NOTIFY changed)
    Q_PROPERTY(double keySpacing READ keySpacing NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing NOTIFY changed)
    Q_PROPERTY(bool capsule READ capsule NOTIFY changed)
    Q_PROPERTY(double paddingX READ paddingX NOTIFY changed)
    Q_PROPERTY(double paddingY READ paddingY NOTIFY changed)
    Q_PROPERTY(double outline READ outline NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY changed)
    Q_PROPERTY(double shadowY READ shadowY NOTIFY changed)

  public:
    explicit ToastLook(QObject* parent = nullptr);

    bool inBar() const { return input_.inBar; }
    void setInBar(bool on) { set(input_.inBar, on); }
    bool needsAttention() const { return input_.needsAttention; }
    void setNeedsAttention(bool on) { set(input_.needsAttention, on); }
    bool undoable() const { return input_.canUndo; }
    void setUndoable(bool on) { set(input_.canUndo, on); }
    bool offered() const { return input_.hasOffer; }
    void setOffered(bool on) { set(input_.hasOffer, on); }
    QString text() const { return input_.text; }
    void setText(const QString& text) { set(input_.text, text); }

    QString symbol() const { return look_.symbol; }
    QString glyph() const;
    QColor symbolColor() const;
    int symbolType() const { return int(look_.symbolType); }
    int textType() const { return int(look_.textType); }
    int buttonType() const { return int(look_.buttonType); }
    int keyType() const { return int(look_.keyType); }
    int textLines() const { return look_.textLines; }
    int textWeight() const { return look_.textWeight; }
    int buttonWeight() const { return look_.buttonWeight; }
    QString textHelp() const { return look_.textHelp; }
    bool showsOffer() const { return look_.showsOffer; }
    bool showsUndo() const { return look_.showsUndo; }
    QString undoTitle() const { return look_.undoTitle; }
    QString undoKey() const { return look_.undoKey; }
    QString undoHelp() const { return look_.undoHelp; }
    double keyOpacity() const;
    double buttonLead() const { return look_.buttonLead; }
    double keySpacing() const { return look_.keySpacing; }
    double spacing() const { return look_.spacing; }
    bool capsule() const { return look_.capsule; }
    double paddingX() const { return look_.paddingX; }
    double paddingY() const { return look_.paddingY; }
    double outline() const { return look_.outline; }
    double shadowOpacity() const { return look_.shadowOpacity; }
    double shadowRadius() const { return look_.shadowRadius; }
    double shadowY() const { return look_.shadowY; }

  signals:
    void changed();

  private:
    template <class T> void set(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        look_ = list::toastLook(input_);
        emit changed();
    }

    list::ToastLookInput input_;
    list::ToastAppearance look_;
};

} // namespace brx
