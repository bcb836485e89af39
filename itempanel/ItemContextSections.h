#pragma once

// Under the item in the glass look: where it came from, headed "Where it
// came from" (the message folded on its card under a head row of who, when
// and where, or the last lines of the meeting notes on a card of their own,
// set out by speaker), then the person's other open items and what the user
// sent them before, each a small card that opens the other item or the
// original message. Nothing at all when there is neither.
// QML: ItemContextSections (list/qml), its cards drawn by ContextCard.

#include "people/ItemContext.h"
#include "itempanel/PanelMessageText.h"
#include "model/PanelTouch.h"
#include "ui/SourceLogos.h"
#include "ui/Theme.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace windows {
class ItemBody;
}

namespace list {

// The view's numbers, in points.
struct ContextSectionsLayout {
    static constexpr double spacing = 18;
    static constexpr double blockSpacing = 8;
    static constexpr double headSpacing = 8;
    static constexpr double headLogo = 16;
    static constexpr double rowLogo = 15;
    // A logo's bottom lies this far below its row's first baseline.
    static constexpr double logoDrop = 3;
    static constexpr double openGap = 8;
    static constexpr double notesSpacing = 10;
    static constexpr double columnGap = 12;
    static constexpr double lineGap = 6;
    static constexpr double notesPadX = 14;
    static constexpr double notesPadY = 12;
    static constexpr double notesRadius = 12;
    static constexpr double lineSpacing = 3;
    static constexpr double mineInset = 4;
    static constexpr double mineRadius = 4;
    static constexpr double sectionSpacing = 6;
    static constexpr double moreLeft = 12;
    static constexpr double moreTop = 2;
    static constexpr double rowSpacing = 10;
    static constexpr double rowPadX = 12;
    static constexpr double rowPadY = 8;
    static constexpr double rowRadius = 10;
    static constexpr double cardFillOpacity = 0.7;
    static constexpr double cardBorder = 1;
    static constexpr double headingTracking = 0.6;
    static constexpr int foldLines = 4;
};

// One line of the notes card as drawn: the speaker cell (empty for a line
// without a speaker) and the text, between curly quotes when no one is
// named; the user's own lines are set off.
struct NotesLine {
    QString speaker;
    QString text;
    bool mine = false;
    friend bool operator==(const NotesLine&, const NotesLine&) = default;
};

// The speaker column shows when any line names its speaker; then every line
// has the cell.
bool notesHaveSpeakers(const std::vector<SourceLine>& lines);
NotesLine notesLine(const SourceLine& line);

// The source block: the head row (logo, who, when and where, and the link
// to the original with its tooltip), then the message as PanelMessageText
// takes it, or else the lines of the notes card.
struct ContextSource {
    std::optional<LogoAsset> logo;
    QString title;
    QString detail;
    std::optional<QString> open;
    QString openHelp;
    std::optional<MessageTextInputs> message;
    std::optional<QString> subject;
    bool speakerColumn = false;
    std::vector<NotesLine> lines;
    friend bool operator==(const ContextSource&, const ContextSource&) = default;
};

// The source block of `card`, or none: none without a source, and none when
// the message already shows above (`messageAbove`) and the source is that
// message; notes lines stay.
std::optional<ContextSource> contextSource(const AppModel& model, const Loop& card, bool messageAbove);

// One exchange row: what it says, its when word (the open item's due or age
// word, else the short day of its date), its tooltip (what a click does, or
// the full date and time when it cannot be clicked) and what a click sends.
struct ContextRow {
    QString id;
    std::optional<LogoAsset> logo;
    QString title;
    QString snippet;
    QString when;
    QString tooltip;
    std::optional<PanelTouch> opens;
    friend bool operator==(const ContextRow&, const ContextRow&) = default;
};
ContextRow contextRow(const AppModel& model, const Loop& card, const EarlierExchange& exchange,
                      const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());

// A section of rows under its heading, with the link to everything with the
// person and that link's tooltip.
struct ContextSection {
    QString title;
    std::vector<ContextRow> rows;
    std::optional<QString> more;
    QString moreHelp;
    friend bool operator==(const ContextSection&, const ContextSection&) = default;
};
std::vector<ContextSection> contextSections(const AppModel& model, const Loop& card,
                                            const std::vector<EarlierExchange>& exchanges, const QString& name,
                                            qsizetype openCount);

// The name the sections call the person: the first name of the person
// behind `card`, read from their address when the name gives none.
QString contextName(const Loop& card);

// Everything the view shows for `card`; empty: the view shows nothing.
struct ItemContextShown {
    std::optional<ContextSource> source;
    std::vector<ContextSection> sections;
    bool empty() const { return !source && sections.empty(); }
    friend bool operator==(const ItemContextShown&, const ItemContextShown&) = default;
};
ItemContextShown itemContextShown(const AppModel& model, const Loop& card, bool messageAbove);

inline QString contextHeading() { return QStringLiteral("Where it came from"); }

} // namespace list

class ItemContextSectionsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)

    // The source block and its head row. An empty logo: none.
    Q_PROPERTY(bool hasSource READ hasSource NOTIFY changed)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(bool logoInk READ logoInk NOTIFY changed)
    Q_PROPERTY(QString sourceTitle READ sourceTitle NOTIFY changed)
    Q_PROPERTY(QString sourceDetail READ sourceDetail NOTIFY changed)
    // Empty: no link to the original.
    Q_PROPERTY(QString openTitle READ openTitle NOTIFY changed)
    Q_PROPERTY(QString openHelp READ openHelp NOTIFY changed)

    // The message form, as PanelMessageText takes it.
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString whole READ whole NOTIFY changed)
    Q_PROPERTY(QString cleaned READ cleaned NOTIFY changed)
    Q_PROPERTY(bool hasCleaned READ hasCleaned NOTIFY changed)
    Q_PROPERTY(bool markdown READ markdown NOTIFY changed)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    Q_PROPERTY(QString more READ more NOTIFY changed)
    Q_PROPERTY(int foldLines READ foldLines CONSTANT)

    // The notes card: each line {speaker, text, mine}.
    Q_PROPERTY(bool speakerColumn READ speakerColumn NOTIFY changed)
    Q_PROPERTY(QVariantList notesLines READ notesLines NOTIFY changed)

    // Each section {title, more, moreHelp, rows}; each row {title, snippet,
    // when, tooltip, logo, logoInk, clickable}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)

    // Layout, in points, and text sizes in Theme.textSize's order.
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double blockSpacing READ blockSpacing CONSTANT)
    Q_PROPERTY(double headSpacing READ headSpacing CONSTANT)
    Q_PROPERTY(double headLogo READ headLogo CONSTANT)
    Q_PROPERTY(double rowLogo READ rowLogo CONSTANT)
    Q_PROPERTY(double logoDrop READ logoDrop CONSTANT)
    Q_PROPERTY(double openGap READ openGap CONSTANT)
    Q_PROPERTY(double notesSpacing READ notesSpacing CONSTANT)
    Q_PROPERTY(double columnGap READ columnGap CONSTANT)
    Q_PROPERTY(double lineGap READ lineGap CONSTANT)
    Q_PROPERTY(double notesPadX READ notesPadX CONSTANT)
    Q_PROPERTY(double notesPadY READ notesPadY CONSTANT)
    Q_PROPERTY(double notesRadius READ notesRadius CONSTANT)
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    Q_PROPERTY(double mineInset READ mineInset CONSTANT)
    Q_PROPERTY(double mineRadius READ mineRadius CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(double moreLeft READ moreLeft CONSTANT)
    Q_PROPERTY(double moreTop READ moreTop CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double rowPadX READ rowPadX CONSTANT)
    Q_PROPERTY(double rowPadY READ rowPadY CONSTANT)
    Q_PROPERTY(double rowRadius READ rowRadius CONSTANT)
    Q_PROPERTY(double cardFillOpacity READ cardFillOpacity CONSTANT)
    Q_PROPERTY(double cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(double headingTracking READ headingTracking CONSTANT)
    Q_PROPERTY(int headingType READ headingType CONSTANT)
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int detailType READ detailType CONSTANT)
    Q_PROPERTY(int speakerType READ speakerType CONSTANT)
    Q_PROPERTY(int lineType READ lineType CONSTANT)
    Q_PROPERTY(int whenType READ whenType CONSTANT)

  public:
    explicit ItemContextSectionsView(windows::ItemBody& body, QObject* parent = nullptr);

    bool shown() const { return !shown_.empty(); }
    bool hasSource() const { return shown_.source.has_value(); }
    static QString heading() { return list::contextHeading(); }
    QString logo() const;
    bool logoInk() const;
    QString sourceTitle() const;
    QString sourceDetail() const;
    QString openTitle() const;
    QString openHelp() const;
    bool hasMessage() const { return shown_.source && shown_.source->message; }
    QString whole() const;
    QString cleaned() const;
    bool hasCleaned() const;
    bool markdown() const;
    QString subject() const;
    QString more() const;
    static int foldLines() { return list::ContextSectionsLayout::foldLines; }
    bool speakerColumn() const { return shown_.source && shown_.source->speakerColumn; }
    QVariantList notesLines() const;
    QVariantList sections() const;

    using L = list::ContextSectionsLayout;
    static double spacing() { return L::spacing; }
    static double blockSpacing() { return L::blockSpacing; }
    static double headSpacing() { return L::headSpacing; }
    static double headLogo() { return L::headLogo; }
    static double rowLogo() { return L::rowLogo; }
    static double logoDrop() { return L::logoDrop; }
    static double openGap() { return L::openGap; }
    static double notesSpacing() { return L::notesSpacing; }
    static double columnGap() { return L::columnGap; }
    static double lineGap() { return L::lineGap; }
    static double notesPadX() { return L::notesPadX; }
    static double notesPadY() { return L::notesPadY; }
    static double notesRadius() { return L::notesRadius; }
    static double lineSpacing() { return L::lineSpacing; }
    static double mineInset() { return L::mineInset; }
    static double mineRadius() { return L::mineRadius; }
    static double sectionSpacing() { return L::sectionSpacing; }
    static double moreLeft() { return L::moreLeft; }
    static double moreTop() { return L::moreTop; }
    static double rowSpacing() { return L::rowSpacing; }
    static double rowPadX() { return L::rowPadX; }
    static double rowPadY() { return L::rowPadY; }
    static double rowRadius() { return L::rowRadius; }
    static double cardFillOpacity() { return L::cardFillOpacity; }
    static double cardBorder() { return L::cardBorder; }
    static double headingTracking() { return L::headingTracking; }
    static int headingType() { return int(GlassType::label); }
    static int titleType() { return int(GlassType::body); }
    static int detailType() { return int(GlassType::row); }
    static int speakerType() { return int(GlassType::body); }
    static int lineType() { return int(GlassType::callout); }
    static int whenType() { return int(GlassType::footnote); }

    // The head row's link: the original message, at once.
    Q_INVOKABLE void openOriginal();
    // A section's link to everything with the person, with the panel motion.
    Q_INVOKABLE void openEverything();
    // A row of a section, with the panel motion; nothing for a row that
    // cannot be clicked.
    Q_INVOKABLE void openRow(int section, int row);

  signals:
    void changed();

  private:
    void refresh();

    windows::ItemBody& body_;
    list::ItemContextShown shown_;
    // The item and the look the sections were worked out for, and whether
    // the model changed since.
    bool glassSea_ = false;
    QString shownFor_;
    bool stale_ = true;
};

} // namespace brx
