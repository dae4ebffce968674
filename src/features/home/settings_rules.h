#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariant>
#include <QVariantList>

// The settings dialog's decisions: the text size segments and what it shows of the coachings.
class QB_APP_EXPORT SettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList textSizes READ textSizes CONSTANT)

public:
    explicit SettingsRules(QObject *parent = nullptr);

    static QVariantList textSizes();
    // "125%" for 1.25.
    Q_INVOKABLE static QString textSizeLabel(double size);
    // The segment shown selected: the size equal to `textScale`, else 100 %.
    Q_INVOKABLE static double selectedTextSize(double textScale);
    // The name of the first company with this id, empty when there is none (or no list yet).
    Q_INVOKABLE static QString activeCompanyName(const QVariant &companies, const QString &companyId);
    // The switch is offered only to accounts in more than one coaching.
    Q_INVOKABLE static bool canSwitch(const QVariant &companies);
};
