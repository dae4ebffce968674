#pragma once

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <optional>

// The desktop as X has it, read and driven with the X tools the test's desktop has
// (tests/support/with-desktop): windows as the window manager left them, the focus window,
// monitors plugged in and out, keys sent through XTest so that they travel through the server.
namespace XDesktop {

// What `program` printed; none when it failed.
inline std::optional<QString> tryRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

inline QString run(const QString &program, const QStringList &arguments)
{
    return tryRun(program, arguments).value_or(QString());
}

// The window that has the keyboard; 0 when none.
inline WId focusWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).toULongLong();
}

// The window manager's states of `window` (`_NET_WM_STATE_FULLSCREEN`, …).
inline QStringList states(WId window)
{
    const QString line
        = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QStringList names = line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &name : names)
        name = name.trimmed();
    return names;
}

inline bool fullScreen(WId window)
{
    return states(window).contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN"));
}

// Where `window` is on the root window, as X has it; null when it is not mapped.
inline QRect geometry(WId window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info.contains(QStringLiteral("IsViewable")))
        return {};
    const auto value = [&info](const char *label) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return pattern.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

// The projector's monitor, as the desktop was started with it.
inline QRect projector()
{
    return {1440, 0, 1920, 1080};
}

inline QRect laptop()
{
    return {0, 0, 1440, 900};
}

inline bool unplugProjector()
{
    return tryRun(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("projector")}).has_value();
}

inline bool plugInProjector()
{
    return tryRun(QStringLiteral("xrandr"),
                                 {QStringLiteral("--setmonitor"),
                                                 QStringLiteral("projector"), qEnvironmentVariable("QB_PROJECTOR_MONITOR"),
                                                                QStringLiteral("none")})
                                      .has_value();
}

// Keys as xdotool names them ("alt+F4", "s"), pressed and released through XTest.
inline bool key(const QString &keys)
{
    return tryRun(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}).has_value();
}

// Gives `window` the keyboard, as a click on it does.
inline bool activate(WId window)
{
    return tryRun(
        QStringLiteral("xdotool"),
                       {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}).has_value();
}

// Asks the window manager to close `window`, as its title bar's close button does.
inline bool close(WId window)
{
    return tryRun(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(window)}).has_value();
}

} // namespace XDesktop
