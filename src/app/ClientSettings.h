#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The start-up options. Defaults for every field; the command line overwrites what it gives.
struct ClientSettings {
    ClientSettings();
    // Parses the command line; on help or an invalid command line it prints and ends the
    // process (status 0 or 1).
    ClientSettings(int argc, char** argv);

    QString host;
    quint16 port = 443;
    QString httpHost;
    QString serverInfoUrl;
    QString user;
    QString password;
    QString language; // null: not given
    bool ssl = true;
    bool install = false;
    QStringList searchPaths;
    QMap<int, QString> pageUrls;
    QString minLogLevel; // null: not given
};

struct CommandLineResult {
    enum Kind { Ok, Help, Error };
    Kind kind = Ok;
    // Help: the option table for stdout; Error: the message for stderr (no line end).
    QString text;
};

// Fills the record from the arguments without ending the process.
CommandLineResult parseCommandLine(int argc, const char* const* argv, ClientSettings& settings);

// The client's own version, "1.17.1".
QString clientVersion();

// The page-override key set by "welcomepage".
inline constexpr int internalWelcomePageKey = 3;
