#pragma once

#include <QString>

// The host program's own switches. The application reads no options; these decide whether
// the program starts at all (--help, --version), whether it keeps a debug log, and what draws
// its windows (--renderer NAME or --renderer=NAME; the name is checked by the caller, and is
// empty when the option is absent or has no value).
struct HostOptions {
    bool help = false;
    bool version = false;
    bool log = false;
    bool rendererGiven = false;
    QString renderer;

    static HostOptions parse(int argc, const char *const *argv);
};

// What a build was made for, as --help tells it.
struct BuildFacts {
    QString version;
    QString backendUrl;
    QString authUrl;
    QString logFolder;
};

QString helpText(const BuildFacts &facts);
QString versionText(const BuildFacts &facts);

// Whether to keep the debug log: --log, or QB_LOG set to anything but "0" or empty; a debug
// build keeps it unless QB_LOG is "0".
bool debugLogWanted(bool logOption, const QString &environmentSwitch, bool debugBuild);
