#pragma once

// The sample reply of the voice page: the sample sender's head (face, name,
// subject, a "Sample" badge) over the reply written in the chosen voice. The
// page composes the reply; this card shows whatever text it is given.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

// The sample sender's name and the subject of their mail: the two lines of
// the head of the first run's sample cards. One person wherever the first
// run shows a sample: the sender of the sample day's lead mail.
struct SampleSender {
    QString name;
    QString firstName; // what the sample reply calls them
    QString subject;
    QString logo; // the asset of the mark beside the name
};
SampleSender sampleSender();

// What a screen reader says of the card: "Sample draft to Rhona: " and the
// reply.
QString draftPreviewSpokenLabel(const QString& text);

// The card's texts and layout for QML:
//   DraftPreviewLook { id: look; text: root.text; glass: Environment.glassSea }
class DraftPreviewLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(QString badge READ badge CONSTANT)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY changed)
    // The face: the sender's mark in the glass look, else their initials
    // (empty).
    Q_PROPERTY(QString faceLogo READ faceLogo NOTIFY changed)
    // The draft in the serif body face in the plain look.
    Q_PROPERTY(bool serifDraft READ serifDraft NOTIFY changed)
    // The layout, in pixels.
    Q_PROPERTY(double idealWidth READ idealWidth CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double faceSize READ faceSize CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    Q_PROPERTY(double draftSize READ draftSize CONSTANT)
    Q_PROPERTY(double boxPaddingX READ boxPaddingX CONSTANT)
    Q_PROPERTY(double boxPaddingY READ boxPaddingY CONSTANT)
    Q_PROPERTY(double boxRadius READ boxRadius CONSTANT)
    Q_PROPERTY(double badgePaddingX READ badgePaddingX CONSTANT)
    Q_PROPERTY(double badgePaddingY READ badgePaddingY CONSTANT)
    Q_PROPERTY(double badgeFill READ badgeFill CONSTANT)

  public:
    using QObject::QObject;

    QString text() const { return text_; }
    void setText(const QString& text);
    bool glass() const { return glass_; }
    void setGlass(bool glass);
    static QString senderName() { return sampleSender().name; }
    static QString subject() { return sampleSender().subject; }
    static QString badge() { return QStringLiteral("Sample"); }
    QString spokenLabel() const { return draftPreviewSpokenLabel(text_); }
    QString faceLogo() const { return glass_ ? sampleSender().logo : QString(); }
    bool serifDraft() const { return !glass_; }

    // As wide as the page's column when nothing sets the width.
    static double idealWidth() { return 440; }
    static double spacing() { return 10; }
    static double faceSize() { return 26; }
    static double nameSize() { return 12.5; }
    static double draftSize() { return 13.5; }
    static double boxPaddingX() { return 11; }
    static double boxPaddingY() { return 9; }
    static double boxRadius() { return 10; }
    static double badgePaddingX() { return 7; }
    static double badgePaddingY() { return 2; }
    static double badgeFill() { return 0.08; }

  signals:
    void changed();

  private:
    QString text_;
    bool glass_ = true;
};

} // namespace brx::windows
