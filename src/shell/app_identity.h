#pragma once

#include "build_config.h"

#include <QGuiApplication>

// The names the desktop and the data folders know the program by. Static, so the host
// program can set them before the application object exists (its debug log lives in the
// app-data folder these names make).
namespace AppIdentity {

inline void apply()
{
    QGuiApplication::setApplicationName(QStringLiteral("QuillBay Teacher"));
    QGuiApplication::setOrganizationName(QStringLiteral("QuillBay"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QB_VERSION_TEXT));
    // Matches the installed desktop entry, so that docks show its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QB_APP_ID));
}

} // namespace AppIdentity
