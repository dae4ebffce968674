#pragma once

#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QWindow>

// Full screen of the program's window. Views pass their own window (`Window.window`); a
// window that is gone, or a platform that refuses, leaves things as they are with one
// diagnostic line and no message to the teacher.
class QB_APP_EXPORT FullScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FullScreen(QObject *parent = nullptr);

    Q_INVOKABLE static bool isFullScreen(QWindow *window);
    Q_INVOKABLE static void toggleFullScreen(QWindow *window);
};
