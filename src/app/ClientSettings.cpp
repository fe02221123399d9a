/*
 * Turns the start-up arguments into a ClientSettings record. parseCommandLine builds the option
 * tables, lets boost parse them, then copies each given value over the defaults that the default
 * constructor set, and reports help or an error as a result instead of printing. The argc/argv
 * constructor runs the defaults first, then the parser, and is the only place that prints and ends
 * the process. Helpers validate ports and convert strings from the local 8-bit encoding.
 */
#include "app/ClientSettings.h"

#include "app/Logging.h"

#include "BuildConfig.h"

#include <boost/program_options.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace po = boost::program_options;

namespace {

// Builds the number one digit at a time and stops as soon as it passes 65535, so the sum can never
// wrap. For example, "08080" gives 8080, "65536" fails at its last digit, and "-1" or "80 " fail
// on the first character that is not a digit. On failure, port is left untouched.
bool parsePort(const QString& text, quint16& port)
{
    // Digits only: no sign, no blanks; leading zeros are still a decimal number.
    if (text.isEmpty())
        return false;
    uint value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + uint(c.unicode() - u'0');
        if (value > 65535)
            return false;
    }
    port = quint16(value);
    return true;
}

QString fromStd(const std::string& s)
{
    // Arguments arrive in the local 8-bit encoding, so they are decoded the same way rather than
    // as UTF-8.
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}

}

ClientSettings::ClientSettings()
    : host(QString::fromLatin1(build::defaultGameHost))
    , httpHost(QString::fromLatin1(build::defaultWebHost))
    , serverInfoUrl(QStringLiteral("https://{host}/client/server_info.xml"))
{
}

// The delegating call fills every default before the parser overwrites the fields that were given.
ClientSettings::ClientSettings(int argc, char** argv)
    : ClientSettings()
{
    const CommandLineResult result = parseCommandLine(argc, argv, *this);
    if (result.kind == CommandLineResult::Help) {
        // The help text comes without a trailing line end, so one is added here.
        const QByteArray out = result.text.toLocal8Bit() + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
        std::exit(0);
    }
    if (result.kind == CommandLineResult::Error) {
        const QByteArray err = result.text.toLocal8Bit() + '\n';
        std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
        std::fflush(stderr);
        std::exit(1);
    }
}

CommandLineResult parseCommandLine(int argc, const char* const* argv, ClientSettings& s)
{
    try {
        // Only this table is printed for --help. The hidden table is parsed but never shown.
        po::options_description visible("usage: client [options] [host:port]", 80);
        const std::string searchHelp = QStringLiteral("A %1 separated list of directories to search for resources")
                                           .arg(QLatin1String(";"))
                                           .toStdString();
        // clang-format off
        visible.add_options()
            ("help,h", "this help message")
            ("host", po::value<std::string>(), "server host")
            ("httphost", po::value<std::string>(), "http host, defaults to server host")
            ("user,u", po::value<std::string>(), "user name")
            ("password,p", po::value<std::string>(), "password")
            ("lang,l", po::value<std::string>(), "language used by client (ISO 639-2 code)")
            ("minloglevel,m", po::value<std::string>(),
                "minimum log level, \"debug\", \"warning\", \"critical\", \"fatal\"")
            ("searchpath,s", po::value<std::string>(), searchHelp.c_str())
            ("nossl,n", "don't use ssl")
            ("serverinfo,S", po::value<std::string>(), "Url to server info file")
            ("welcomepage,W", po::value<std::string>(), "Url to welcome page")
            ("install,i", "Install custom data - called from installer");
        po::options_description hidden("Hidden options");
        hidden.add_options()
            ("debug,d", "Shows debug dialog");
        // clang-format on
        po::options_description all;
        all.add(visible).add(hidden);
        po::positional_options_description positional;
        // A bare first argument is taken as "host", so "client game:5000" behaves like "--host
        // game:5000". A second bare argument makes boost throw, and that becomes an Error.
        positional.add("host", 1);

        po::variables_map vm;
        po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), vm);
        po::notify(vm);

        if (vm.count("help")) {
            std::ostringstream out;
            out << visible;
            QString text = QString::fromStdString(out.str());
            // Trailing line ends are removed so that text always ends without one, as
            // CommandLineResult promises.
            while (text.endsWith(u'\n'))
                text.chop(1);
            return { CommandLineResult::Help, text };
        }

        bool explicitPort = false;
        if (vm.count("host")) {
            const QString value = fromStd(vm["host"].as<std::string>());
            // KeepEmptyParts makes "game:" two parts with an empty port, which parsePort rejects.
            // "a:b:c" gives three parts and is refused as a whole.
            const QStringList parts = value.split(u':', Qt::KeepEmptyParts);
            if (parts.size() == 1) {
                s.host = parts[0];
            } else if (parts.size() == 2) {
                s.host = parts[0];
                if (!parsePort(parts[1], s.port))
                    return { CommandLineResult::Error, QStringLiteral("invalid port \"%1\"").arg(parts[1]) };
                explicitPort = true;
            } else {
                return { CommandLineResult::Error,
                    QStringLiteral("invalid host+port specification \"%1\"").arg(value) };
            }
            if (!vm.count("httphost"))
                s.httpHost = s.host;
        }
        if (vm.count("httphost"))
            s.httpHost = fromStd(vm["httphost"].as<std::string>());
        if (vm.count("user"))
            s.user = fromStd(vm["user"].as<std::string>());
        if (vm.count("password"))
            s.password = fromStd(vm["password"].as<std::string>());
        if (vm.count("lang"))
            s.language = fromStd(vm["lang"].as<std::string>());
        if (vm.count("serverinfo"))
            s.serverInfoUrl = fromStd(vm["serverinfo"].as<std::string>());
        if (vm.count("searchpath")) {
            // Given directories are appended after any already in the record, and empty entries
            // from ";;" are dropped.
            s.searchPaths += fromStd(vm["searchpath"].as<std::string>()).split(u';', Qt::SkipEmptyParts);
        }
        if (vm.count("minloglevel")) {
            s.minLogLevel = fromStd(vm["minloglevel"].as<std::string>());
            // A bad expression would otherwise end the process later without a word on the console.
            if (!isValidMinLogLevel(s.minLogLevel))
                return { CommandLineResult::Error, QStringLiteral("Invalid regexp specified") };
        }
        if (vm.count("nossl")) {
            s.ssl = false;
            // Without SSL the port becomes 4123, but a port written as host:port wins whatever the
            // option order.
            if (!explicitPort)
                s.port = 4123;
        }
        if (vm.count("install"))
            s.install = true;
        if (vm.count("welcomepage"))
            s.pageUrls[internalWelcomePageKey] = fromStd(vm["welcomepage"].as<std::string>());
        return {};
    } catch (const std::exception& e) {
        // Unknown options, missing values and repeated single-value options raise boost
        // exceptions, which end up here as the error text.
        return { CommandLineResult::Error, QString::fromLocal8Bit(e.what()) };
    }
}

QString clientVersion()
{
    // The three parts are joined with dots, for example 1, 17 and 1 give "1.17.1".
    return QStringLiteral("%1.%2.%3").arg(build::versionMajor).arg(build::versionMinor).arg(build::versionPatch);
}
