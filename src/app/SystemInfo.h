#pragma once

#include <QDebug>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// Windows versions the client-versions file can name.
enum windows_version_t { WIN_7 = 0, WIN_VISTA = 1, WIN_XP = 2, WIN_NT = 3, WIN_2000 = 4, WIN_2003 = 5, WIN_98 = 6 };

// Mac OS X versions the client-versions file can name.
enum mac_version_t { MAC_10_3 = 0, MAC_10_4 = 1, MAC_10_5 = 2, MAC_10_6 = 3 };

struct os_unknown_t {
    bool operator==(const os_unknown_t&) const = default;
};
struct os_mac_os_x_t {
    bool operator==(const os_mac_os_x_t&) const = default;
};

// The running platform and operating system, as the version check and the URL templates see it.
struct system_info_t {
    enum Platform : qint32 { PlatformUnknown = 0, PlatformWindows = 1, PlatformMac = 2 };

    qint32 platform = PlatformUnknown;
    std::variant<os_unknown_t, windows_version_t, os_mac_os_x_t> os;
    std::optional<mac_version_t> osVersion;

    static system_info_t windows(windows_version_t version);
    static system_info_t mac(std::optional<mac_version_t> version);

    bool operator==(const system_info_t&) const = default;
};
Q_DECLARE_METATYPE(system_info_t)

QDebug operator<<(QDebug debug, const system_info_t& info);

// "unknown", "windows" or "mac"; any other value is "unknown".
QString platformName(qint32 platform);
// The Windows version's name, "os x", or the empty text for an unknown system.
QString osName(const system_info_t& info);
// The Mac OS X version's name, or the empty text.
QString osVersionName(const system_info_t& info);

// The Windows version for a kernel version number; versions without a name of their own
// count as "xp".
windows_version_t windowsVersionFromNumbers(int major, int minor);

// Where currentSystemInfo() gets its answer; an empty function means the running machine.
using SystemInfoProvider = std::function<system_info_t()>;
void setSystemInfoProvider(SystemInfoProvider provider);

// The running machine: Windows and Mac builds describe themselves, any other platform is
// unknown (and the version check then makes no request).
system_info_t currentSystemInfo();
