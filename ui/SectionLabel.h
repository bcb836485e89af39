#pragma once

// The heading line above a section of a list (a title and an optional
// trailing count or note), and the fades at the edges of a scroll view. The
// numbers live here; QML draws them.

#include "ui/Theme.h"
#include "ui/ToldValues.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

// How a section label is laid out in one look or the other.
struct SectionLabelLook {
    double fontSize = 0;       // points, for the title and (glass sea) the trailing text
    int weight = 400;          // QFont::Weight of the title
    int trailingWeight = 400;  // QFont::Weight of the trailing text
    double trailingSize = 0;   // points
    double trailingOpacity = 1;
    double spacing = 0;        // between title and trailing
    bool upperCase = false;    // the title shown in capitals
    double tracking = 0;       // letter spacing of the title, points
    bool trailingAtEnd = false; // a spacer pushes the trailing text to the far edge
    bool header = false;        // marked as a heading for assistive technology
    double padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    friend bool operator==(const SectionLabelLook&, const SectionLabelLook&) = default;
};

// The glass-sea look: one semibold line in the footnote size (following the
// text size), trailing text a little faded, padded by inset − 2 (never less
// than 0), 14 above and 4 below. The plain look: a small capitalised title,
// the trailing text at the far edge in the caption size, padded by inset
// and 4 above.
SectionLabelLook sectionLabelLook(bool glassSea, double inset, TypeSize typeSize = TypeSize::large);

// Where a scroll view's content lies beyond what shows, at one scroll
// position: above when it is scrolled down by more than 1 point, below when
// the end of the content lies more than 1 point under the view's bottom.
struct ScrollEdges {
    bool above = false;
    bool below = false;
    friend bool operator==(const ScrollEdges&, const ScrollEdges&) = default;
};
ScrollEdges scrollEdges(double offset, double contentHeight, double viewHeight);

// The fades of a scroll view at one scroll position.
struct ScrollFades {
    double top = 0;    // height of the fade at the top: 20 while content lies above
    double bottom = 0; // height of the fade at the bottom: 14 while content lies below
    friend bool operator==(const ScrollFades&, const ScrollFades&) = default;
};
ScrollFades scrollEdgeFades(double offset, double contentHeight, double viewHeight);

// A section label's layout and colours for QML, at the run's text size:
//   SectionLabelLayout { id: look; glassSea: Environment.glassSea; inset: root.inset }
class SectionLabelLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // What the label is given.
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY inputChanged)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY inputChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputChanged)
    // The title as shown: in capitals in the plain look.
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY titleChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY lookChanged)
    Q_PROPERTY(int weight READ weight NOTIFY lookChanged)
    Q_PROPERTY(double trailingSize READ trailingSize NOTIFY lookChanged)
    Q_PROPERTY(int trailingWeight READ trailingWeight NOTIFY lookChanged)
    Q_PROPERTY(double trailingOpacity READ trailingOpacity NOTIFY lookChanged)
    Q_PROPERTY(double spacing READ spacing NOTIFY lookChanged)
    Q_PROPERTY(double tracking READ tracking NOTIFY lookChanged)
    Q_PROPERTY(bool trailingAtEnd READ trailingAtEnd NOTIFY lookChanged)
    Q_PROPERTY(bool header READ header NOTIFY lookChanged)
    Q_PROPERTY(double padLeft READ padLeft NOTIFY lookChanged)
    Q_PROPERTY(double padRight READ padRight NOTIFY lookChanged)
    Q_PROPERTY(double padTop READ padTop NOTIFY lookChanged)
    Q_PROPERTY(double padBottom READ padBottom NOTIFY lookChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY lookChanged)
    Q_PROPERTY(QColor trailingColor READ trailingColor NOTIFY lookChanged)

  public:
    explicit SectionLabelLayout(QObject* parent = nullptr);

    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);
    double inset() const { return inset_; }
    void setInset(double inset);
    QString title() const { return title_; }
    void setTitle(const QString& title);

    double fontSize() const { return look().fontSize; }
    int weight() const { return look().weight; }
    double trailingSize() const { return look().trailingSize; }
    int trailingWeight() const { return look().trailingWeight; }
    double trailingOpacity() const { return look().trailingOpacity; }
    double spacing() const { return look().spacing; }
    double tracking() const { return look().tracking; }
    bool trailingAtEnd() const { return look().trailingAtEnd; }
    bool header() const { return look().header; }
    double padLeft() const { return look().padLeft; }
    double padRight() const { return look().padRight; }
    double padTop() const { return look().padTop; }
    double padBottom() const { return look().padBottom; }
    QColor titleColor() const;
    QColor trailingColor() const;

    QString shownTitle() const;

  signals:
    void inputChanged();
    // What the label draws, each told only when it reads otherwise: a label
    // is given its inputs one at a time as it is made, and most of them move
    // nothing it draws.
    void lookChanged();
    void titleChanged();

  private:
    SectionLabelLook look() const;
    void tell();
    void tellLook();

    bool glassSea_ = false;
    double inset_ = 0;
    QString title_;
    ToldValues toldLook_;
    ToldValues toldTitle_;
};

// The fades of a scroll view for QML, from its scroll position:
//   ScrollFadeLook { offset: flick.contentY; contentHeight: ...; viewHeight: flick.height }
class ScrollFadeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset MEMBER offset_ NOTIFY changed)
    Q_PROPERTY(double contentHeight MEMBER contentHeight_ NOTIFY changed)
    Q_PROPERTY(double viewHeight MEMBER viewHeight_ NOTIFY changed)
    Q_PROPERTY(double top READ top NOTIFY changed)
    Q_PROPERTY(double bottom READ bottom NOTIFY changed)

  public:
    using QObject::QObject;
    double top() const { return scrollEdgeFades(offset_, contentHeight_, viewHeight_).top; }
    double bottom() const { return scrollEdgeFades(offset_, contentHeight_, viewHeight_).bottom; }

  signals:
    void changed();

  private:
    double offset_ = 0;
    double contentHeight_ = 0;
    double viewHeight_ = 0;
};

} // namespace brx
