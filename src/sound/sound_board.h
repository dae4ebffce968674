#pragma once

#include "app_export.h"
#include "sfx.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one place that plays the cue sounds. Never fails to its caller.
class QB_APP_EXPORT SoundBoard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Services.sounds")

public:
    using QObject::QObject;

    Q_INVOKABLE virtual void play(Sfx::Effect effect) = 0;
    Q_INVOKABLE virtual void stopAll() = 0;
};
