#pragma once

// The people page of the first run: the people the user puts first, as
// chips that can be taken out again, up to three people of the user's week
// to tap, the field, and the closing sentence that names them.

#include "model/records/Person.h"

#include "windows/OnboardingFlow.h"
#include "ui/Theme.h"
#include "windows/PersonChipRows.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {


// The people of the week not put first yet, themselves or by their
// company; none in demo mode.
std::vector<Person> prioritySuggestions(const AppModel& model);

// "Rhona, Acme and Iben": a company by its name, a person by the first
// name with a capital, joined as the locale lists things.
QString priorityNamesText(const std::vector<Person>& people, const QLocale& locale);

class PeoplePage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brx::windows::OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The quick first run shows the inbox reading line under the heading.
    Q_PROPERTY(bool quick READ quick NOTIFY changed)
    Q_PROPERTY(QString readingText READ readingText NOTIFY changed)
    Q_PROPERTY(QString readingSymbol READ readingSymbol NOTIFY changed)
    Q_PROPERTY(bool readingFound READ readingFound NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    // The people put first, in order, and the people of the week to tap.
    Q_PROPERTY(brx::windows::PersonChipRows* chips READ chips CONSTANT)
    Q_PROPERTY(brx::windows::PersonChipRows* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(QString suggestionsCaption READ suggestionsCaption CONSTANT)
    Q_PROPERTY(QString closing READ closing NOTIFY changed)
    // Layout numbers (points).
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(int fieldPaddingX READ fieldPaddingX CONSTANT)
    Q_PROPERTY(int fieldPaddingY READ fieldPaddingY CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    // The field's text step (GlassType): it follows the desktop's text size.
    Q_PROPERTY(int fieldTextType READ fieldTextType CONSTANT)
    Q_PROPERTY(bool fieldTextScales READ fieldTextScales CONSTANT)

  public:
    explicit PeoplePage(QObject* parent = nullptr);

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    QString title() const;
    QString detail() const;
    bool quick() const;
    QString readingText() const { return readingText_; }
    QString readingSymbol() const { return readingSymbol_; }
    bool readingFound() const { return readingFound_; }
    QString placeholder() const { return QStringLiteral("A name, an email, or @acme.com"); }
    QString fieldLabel() const { return QStringLiteral("Someone whose messages come first"); }
    PersonChipRows* chips() const { return chips_; }
    PersonChipRows* suggestions() const { return suggestions_; }
    QString suggestionsCaption() const { return QStringLiteral("From your week"); }
    QString closing() const { return closing_; }
    int spacing() const { return 16; }
    int chipSpacing() const { return 6; }
    int fieldPaddingX() const { return 12; }
    int fieldPaddingY() const { return 9; }
    int fieldRadius() const { return 14; }
    static int fieldTextType() { return int(GlassType::lead); }
    static bool fieldTextScales() { return true; }

    // Puts the person of the week at `index` (a chip's pick) first.
    Q_INVOKABLE void putFirst(int index);
    // Takes the person put first under `key` out again.
    Q_INVOKABLE void takeOut(const QString& key);

  signals:
    void flowChanged();
    void changed();

  private:
    void refresh();

    QPointer<OnboardingFlow> flow_;
    std::vector<QMetaObject::Connection> watching_;
    std::vector<Person> suggested_;
    PersonChipRows* chips_;
    PersonChipRows* suggestions_;
    QString closing_;
    QString readingText_;
    QString readingSymbol_;
    bool readingFound_ = false;
};

} // namespace brx::windows
