#pragma once

// What the item panel knows about the thread behind an item: the key facts
// and files of its mail thread and what the user's meeting notes say. Folded
// to one small line that counts them and opens them on a click, or open:
// the facts under "Key facts" and the notes under "From your meeting notes".
// Once opened it stays open while the panel shows the item.
// QML: KeyFacts (list/qml).

#include "model/records/ThreadBrief.h"
#include "triage/ThreadBriefView.h"
#include "ui/Theme.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

namespace windows {
class ItemBody;
}

namespace list {

// The parts of the folded line, in order, each only when it applies: "Key
// facts · " and the number of facts, "1 file" or the number and " files",
// "Meeting notes".
QStringList knownParts(qsizetype facts, qsizetype files, bool notes);
// The folded line as drawn (the parts joined with " · ", upper-case) and as
// spoken (joined with ", ", as written).
QString knownLabel(const QStringList& parts);
QString knownSpokenLabel(const QStringList& parts);

// What the key-facts slot shows: nothing, the folded line, or the open form;
// the brief (adjusted to the title, kept only with facts or files) and the
// notes it shows.
struct KeyFactsSlot {
    enum class Form { none, folded, open };
    Form form = Form::none;
    std::optional<ThreadBrief> brief;
    std::optional<QString> notes;
    friend bool operator==(const KeyFactsSlot&, const KeyFactsSlot&) = default;
};
KeyFactsSlot keyFactsSlot(const windows::ItemBody& body);

} // namespace list

class KeyFactsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    // "folded", "open", or "" for nothing.
    Q_PROPERTY(QString form READ form NOTIFY changed)

    // The folded line.
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString spokenLabel READ spokenLabel NOTIFY changed)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString chevronSymbol READ chevronSymbol CONSTANT)

    // The open form: the brief section (its header only with facts) and the
    // notes section.
    Q_PROPERTY(bool showsBrief READ showsBrief NOTIFY changed)
    Q_PROPERTY(QString factsHeader READ factsHeader NOTIFY changed)
    Q_PROPERTY(brx::ThreadBriefViewModel* brief READ brief NOTIFY changed)
    Q_PROPERTY(bool showsNotes READ showsNotes NOTIFY changed)
    Q_PROPERTY(QString notesHeader READ notesHeader CONSTANT)
    // The notes as written; the view shows them as our own escaped inline
    // Markdown, where only web and mail links can be clicked.
    Q_PROPERTY(QString notes READ notes NOTIFY changed)

    // Layout, in points, and text sizes in Theme.textSize's order.
    Q_PROPERTY(double foldedTop READ foldedTop CONSTANT)
    Q_PROPERTY(double labelPadding READ labelPadding CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(double tracking READ tracking CONSTANT)
    Q_PROPERTY(double sectionTop READ sectionTop CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(int labelType READ labelType CONSTANT)
    Q_PROPERTY(int chevronGlyph READ chevronGlyph CONSTANT)
    Q_PROPERTY(int notesType READ notesType CONSTANT)

  public:
    explicit KeyFactsView(windows::ItemBody& body, QObject* parent = nullptr);

    const list::KeyFactsSlot& slot() const { return slot_; }
    QString form() const;
    QStringList parts() const;
    QString label() const { return list::knownLabel(parts()); }
    QString spokenLabel() const { return list::knownSpokenLabel(parts()); }
    static QString help() { return QStringLiteral("Show what Brenvix knows about this thread"); }
    static QString hint() { return QStringLiteral("Shows them"); }
    static QString chevronSymbol() { return QStringLiteral("chevron.right"); }
    bool showsBrief() const { return slot_.brief.has_value(); }
    QString factsHeader() const;
    ThreadBriefViewModel* brief() const { return brief_; }
    bool showsNotes() const { return slot_.notes.has_value(); }
    static QString notesHeader() { return QStringLiteral("From your meeting notes"); }
    QString notes() const { return slot_.notes.value_or(QString()); }

    static double foldedTop() { return 2; }
    static double labelPadding() { return 4; }
    static double labelSpacing() { return 6; }
    static double tracking() { return 0.6; }
    static double sectionTop() { return 10; }
    static double sectionSpacing() { return 8; }
    static int labelType() { return int(GlassType::label); }
    static int chevronGlyph() { return int(GlassGlyph::chevron); }
    static int notesType() { return int(GlassType::message); }

    // The folded line was clicked: the block opens, with the panel motion.
    Q_INVOKABLE void open();
    // Opens a link of the notes when it may be clicked from outside text.
    Q_INVOKABLE static bool openLink(const QString& link);
    // What a link of the notes really points at.
    Q_INVOKABLE static QString linkHelp(const QString& link);

  signals:
    void changed();

  private:
    void refresh();

    windows::ItemBody& body_;
    list::KeyFactsSlot slot_;
    QString briefFor_;
    QPointer<ThreadBriefViewModel> brief_;
};

} // namespace brx
