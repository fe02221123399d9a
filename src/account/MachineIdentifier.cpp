/*
 * Derives a stable machine identifier from the hardware addresses of physical interfaces. The
 * addresses are filtered, upper-cased, sorted, de-duplicated, hashed with SHA-1 and encoded in
 * Base64. When no usable address is left, the platform's machine id is hashed instead.
 * systemNetworkInterfaces turns Qt's interface list into NetworkInterfaceInfo records, so
 * machineIdentifierFor can also be fed other lists. machineIdentifier computes the result once per
 * process.
 */
#include "account/MachineIdentifier.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <array>

namespace {

// Interfaces that containers, bridges, VPNs and virtual machines add and remove while the
// machine stays the same.
bool looksVirtual(const QString& name)
{
    static constexpr std::array<QLatin1StringView, 9> prefixes { QLatin1StringView("docker"), QLatin1StringView("veth"),
        QLatin1StringView("br-"), QLatin1StringView("virbr"), QLatin1StringView("tun"), QLatin1StringView("tap"),
        QLatin1StringView("wg"), QLatin1StringView("zt"), QLatin1StringView("vmnet") };
    // Loopback is matched by its exact name, the others by prefix, so a name such as wg0 or tap3
    // is skipped.
    if (name == QLatin1StringView("lo"))
        return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&name](QLatin1StringView p) { return name.startsWith(p); });
}

bool isNullAddress(const QString& address)
{
    // An address made only of zeros and colons, such as 00:00:00:00:00:00, identifies no card.
    return std::all_of(
        address.begin(), address.end(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char(':'); });
}

}

std::string machineIdentifierFor(const QList<NetworkInterfaceInfo>& interfaces, QByteArrayView fallbackId)
{
    QStringList addresses;
    for (const NetworkInterfaceInfo& i : interfaces) {
        if (i.loopback || i.isVirtual || looksVirtual(i.name))
            continue;
        // Trimming and upper-casing make aa:bb and AA:BB hash the same.
        const QString address = i.hardwareAddress.trimmed().toUpper();
        if (address.isEmpty() || isNullAddress(address))
            continue;
        addresses << address;
    }
    // The platform's order changes between boots; a bonded or teamed card repeats its address.
    addresses.sort();
    addresses.removeDuplicates();

    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (addresses.isEmpty()) {
        hash.addData(fallbackId);
    } else {
        // The sorted addresses are fed in one after another, with no separator between them.
        for (const QString& address : std::as_const(addresses))
            hash.addData(address.toLatin1());
    }
    return hash.result().toBase64().toStdString();
}

QList<NetworkInterfaceInfo> systemNetworkInterfaces()
{
    QList<NetworkInterfaceInfo> result;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : all) {
        NetworkInterfaceInfo info;
        info.name = i.name();
        info.hardwareAddress = i.hardwareAddress();
        info.loopback = i.type() == QNetworkInterface::Loopback || i.flags().testFlag(QNetworkInterface::IsLoopBack);
        info.isVirtual = i.type() == QNetworkInterface::Virtual;
        result << info;
    }
    return result;
}

const std::string& machineIdentifier()
{
    // Computed on the first call and kept for the rest of the process, so a card added later does
    // not change it.
    static const std::string id = machineIdentifierFor(systemNetworkInterfaces(), QSysInfo::machineUniqueId());
    return id;
}
