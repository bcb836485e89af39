#pragma once

// The first run's name page: the first name as the user types it, and the
// morning greeting it will make.

#include "windows/OnboardingPageView.h"

#include <QString>

namespace brx::windows {

// "Good morning, <name>" with the name trimmed; "Good morning" without one.
QString greetingLine(const QString& firstName);

// Stores the field's whole text as the first name, untrimmed, and saves.
void setFirstName(AppModel& model, const QString& typed);

class OnboardingName : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    // The field's text: the stored first name as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    // The preview of the morning plan's greeting.
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString greetingDetail READ greetingDetail CONSTANT)
    // The sample sender under the greeting.
    Q_PROPERTY(QString senderName READ senderName CONSTANT)
    Q_PROPERTY(QString senderSubject READ senderSubject CONSTANT)
    Q_PROPERTY(QString senderLogo READ senderLogo CONSTANT)
    Q_PROPERTY(QString senderAge READ senderAge CONSTANT)
    // Sizes and distances, in pixels.
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY changed)

  public:
    using OnboardingPageView::OnboardingPageView;

    QString title() const { return QStringLiteral("What should Brenvix call you?"); }
    QString detail() const {
        return QStringLiteral("It's how your morning plan greets you, and how your drafts sign off.");
    }
    QString name() const;
    void setName(const QString& typed);
    QString placeholder() const { return QStringLiteral("Your first name"); }
    QString greeting() const { return greetingLine(name()); }
    QString greetingDetail() const { return QStringLiteral("3 things need you · about 9 min"); }
    // The sample sender of every first-run page (DraftPreview.h).
    QString senderName() const;
    QString senderSubject() const;
    QString senderLogo() const;
    QString senderAge() const { return QStringLiteral("18h"); }
    QVariantMap layout() const;
};

} // namespace brx::windows
