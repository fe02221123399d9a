/*
 * Describes the running platform as a system_info_t and names its parts as text.
 * currentSystemInfo() asks an injectable provider first and only falls back to querying the
 * machine when the provider is empty. Windows kernel numbers map onto the named Windows versions.
 * macOS yields "os x" with an optional minor version. Any other platform yields a default, unknown
 * value.
 */
#include "app/SystemInfo.h"

#include <QOperatingSystemVersion>

namespace {

SystemInfoProvider& provider()
{
    // Function-local static, so it is built on first use and stays empty until
    // setSystemInfoProvider() fills it.
    static SystemInfoProvider instance;
    return instance;
}

system_info_t runningSystemInfo()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
#if defined(Q_OS_WIN)
    return system_info_t::windows(windowsVersionFromNumbers(current.majorVersion(), current.minorVersion()));
#elif defined(Q_OS_MACOS)
    std::optional<mac_version_t> version;
    // Only 10.3–10.6 get a version: 10.5 gives 5 - 3 = 2, which is MAC_10_5. A later release such
    // as 10.7 or 11 is still reported as Mac, without a version.
    if (current.majorVersion() == 10 && current.minorVersion() >= 3 && current.minorVersion() <= 6)
        version = static_cast<mac_version_t>(current.minorVersion() - 3);
    return system_info_t::mac(version);
#else
    Q_UNUSED(current);
    // Platform PlatformUnknown, os holding os_unknown_t, and no osVersion.
    return {};
#endif
}

}

system_info_t system_info_t::windows(windows_version_t version)
{
    system_info_t info;
    info.platform = PlatformWindows;
    info.os = version;
    return info;
}

system_info_t system_info_t::mac(std::optional<mac_version_t> version)
{
    system_info_t info;
    info.platform = PlatformMac;
    // The variant only marks the system as Mac OS X; the release is carried separately in
    // osVersion.
    info.os = os_mac_os_x_t {};
    info.osVersion = version;
    return info;
}

QDebug operator<<(QDebug debug, const system_info_t& info)
{
    // Restores the stream's spacing mode when this function returns, so nospace() does not leak to
    // the caller.
    QDebugStateSaver saver(debug);
    debug.nospace() << "system_info_t(" << platformName(info.platform) << ", " << osName(info) << ", "
                    << osVersionName(info) << ')';
    return debug;
}

QString platformName(qint32 platform)
{
    switch (platform) {
    case system_info_t::PlatformWindows:
        return QStringLiteral("windows");
    case system_info_t::PlatformMac:
        return QStringLiteral("mac");
    default:
        return QStringLiteral("unknown");
    }
}

QString osName(const system_info_t& info)
{
    if (const auto* windows = std::get_if<windows_version_t>(&info.os)) {
        switch (*windows) {
        case WIN_7:
            return QStringLiteral("7");
        case WIN_VISTA:
            return QStringLiteral("vista");
        case WIN_XP:
            return QStringLiteral("xp");
        case WIN_NT:
            return QStringLiteral("nt");
        case WIN_2000:
            return QStringLiteral("2000");
        case WIN_2003:
            return QStringLiteral("2003");
        case WIN_98:
            return QStringLiteral("98");
        }
        // A value outside the enumerators falls out of the switch and gives the empty text.
        return QString();
    }
    if (std::holds_alternative<os_mac_os_x_t>(info.os))
        return QStringLiteral("os x");
    return QString();
}

QString osVersionName(const system_info_t& info)
{
    // Windows and unknown systems never carry an osVersion, so they get the empty text here.
    if (!info.osVersion)
        return QString();
    switch (*info.osVersion) {
    case MAC_10_3:
        return QStringLiteral("10.3");
    case MAC_10_4:
        return QStringLiteral("10.4");
    case MAC_10_5:
        return QStringLiteral("10.5");
    case MAC_10_6:
        return QStringLiteral("10.6");
    }
    return QString();
}

windows_version_t windowsVersionFromNumbers(int major, int minor)
{
    if (major == 4 && minor == 10)
        return WIN_98;
    if (major == 4 && minor == 0)
        return WIN_NT;
    if (major == 5 && minor == 0)
        return WIN_2000;
    if (major == 5 && minor == 1)
        return WIN_XP;
    if (major == 5 && minor == 2)
        return WIN_2003;
    if (major == 6 && minor == 0)
        return WIN_VISTA;
    if (major == 6 && minor == 1)
        return WIN_7;
    // Any unlisted pair, such as 10.0 or 6.2, counts as WIN_XP.
    return WIN_XP;
}

void setSystemInfoProvider(SystemInfoProvider newProvider)
{
    provider() = std::move(newProvider);
}

system_info_t currentSystemInfo()
{
    // A non-empty provider fully replaces the machine query.
    if (provider())
        return provider()();
    return runningSystemInfo();
}
