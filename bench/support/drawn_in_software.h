#pragma once

#include <QQuickWindow>
#include <QSGRendererInterface>

// Whether Qt Quick's software renderer draws the window (rather than a graphics API).
inline bool drawsInSoftware(const QQuickWindow &window)
{
    return window.rendererInterface() && window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}
