#pragma once

// A person's chip on the people pages of the first runs: its texts and what
// it draws in each look. The full first run's chip follows the glass look
// (a star or a person glyph as its face) or the plain look (the person's
// initials); the simple look's chip is the plain one in fixed font sizes.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::windows {

enum class PersonChipStyle { glass, plain, simple };

struct PersonChipTexts {
    QString toolTip;
    QString accessibleName;
    bool operator==(const PersonChipTexts&) const = default;
};
// "Put <name> first" twice when not selected; "Take <name> back out" and
// "<name>, first. Remove" when selected.
PersonChipTexts personChipTexts(const QString& name, bool selected);

// The glyph of the chip's face; empty: the person's initials avatar.
QString personChipFaceSymbol(PersonChipStyle style, bool selected);

// What the chip view draws, for QML:
//   PersonChipLook { id: look; name: root.name; selected: root.selected; style: root.look }
class PersonChipLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
    // "glass", "plain" or "simple".
    Q_PROPERTY(QString style READ styleName WRITE setStyleName NOTIFY changed)
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString faceSymbol READ faceSymbol NOTIFY changed)
    Q_PROPERTY(QString trailingSymbol READ trailingSymbol NOTIFY changed)
    // Text sizes follow the desktop's text size except in the simple look.
    Q_PROPERTY(bool scalesText READ scalesText NOTIFY changed)
    // The layout, in pixels, and the tint's shares.
    Q_PROPERTY(double faceSize READ faceSize CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double leadingPadding READ leadingPadding CONSTANT)
    Q_PROPERTY(double trailingPadding READ trailingPadding CONSTANT)
    Q_PROPERTY(double verticalPadding READ verticalPadding CONSTANT)
    Q_PROPERTY(double selectedFill READ selectedFill CONSTANT)
    Q_PROPERTY(double selectedStroke READ selectedStroke CONSTANT)

  public:
    using QObject::QObject;

    QString name() const { return name_; }
    void setName(const QString& name);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    QString styleName() const;
    void setStyleName(const QString& style);
    PersonChipStyle style() const { return style_; }

    QString toolTip() const { return personChipTexts(name_, selected_).toolTip; }
    QString accessibleName() const { return personChipTexts(name_, selected_).accessibleName; }
    QString faceSymbol() const { return personChipFaceSymbol(style_, selected_); }
    QString trailingSymbol() const;
    bool scalesText() const { return style_ != PersonChipStyle::simple; }

    static double faceSize() { return 18; }
    static double spacing() { return 6; }
    static double leadingPadding() { return 4; }
    static double trailingPadding() { return 10; }
    static double verticalPadding() { return 4; }
    // Sizes in pixels at a text size category (Theme.typeSize): the name,
    // the face's glyph and the trailing glyph.
    Q_INVOKABLE double nameSize(int typeSize) const;
    Q_INVOKABLE double faceGlyphSize(int typeSize) const;
    Q_INVOKABLE double trailingGlyphSize(int typeSize) const;
    static double selectedFill() { return 0.14; }
    static double selectedStroke() { return 0.5; }

  signals:
    void changed();

  private:
    QString name_;
    bool selected_ = false;
    PersonChipStyle style_ = PersonChipStyle::glass;
};

} // namespace brx::windows
