#pragma once

#include "api/live_test_models.h"
#include "app_export.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The chip lists of the auto settings panel and the changes it reports. A stored value
// outside the standard choices still shows, as a chip of its own.
class QB_APP_EXPORT AutoChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AutoChoices(QObject *parent = nullptr);

    // Seconds on the answer: the standard pauses and the current one, ascending, once each.
    static QList<int> pauseSeconds(int revealSeconds);
    // Seconds before the first question: the standard delays and the current one.
    static QList<int> startSeconds(int autoStartSeconds);

    Q_INVOKABLE static QVariantList pauseChoices(int revealSeconds);
    Q_INVOKABLE static QVariantList startChoices(int autoStartSeconds);
    // "When I press Start", whole minutes as "By itself after …", anything else in seconds.
    Q_INVOKABLE static QString startLabel(int seconds);
    // Nobody needs to stay at the panel: both steps by themselves and a timed start.
    Q_INVOKABLE static bool runsAlone(const AutoSettings &settings);

    Q_INVOKABLE static AutoSettings withAutoReveal(const AutoSettings &settings, bool on);
    Q_INVOKABLE static AutoSettings withAutoNext(const AutoSettings &settings, bool on);
    Q_INVOKABLE static AutoSettings withRevealSeconds(const AutoSettings &settings, int seconds);
    Q_INVOKABLE static AutoSettings withAutoStartSeconds(const AutoSettings &settings, int seconds);
};
