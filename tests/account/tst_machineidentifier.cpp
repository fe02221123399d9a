// The machine identifier over given interface lists: which interfaces count, that their
// order does not, and the fallback when none is left.

#include "account/MachineIdentifier.h"
#include "support/TestEnv.h"

#include <QCryptographicHash>
#include <QTest>

#include <algorithm>

using Interfaces = QList<NetworkInterfaceInfo>;

namespace {

// Passed as the fallback id in nearly every call; whenever no interface counts, the identifier is
// the base64 SHA-1 of exactly these bytes, as fallbackWhenNothingLasting checks.
const QByteArray fallback = "0123456789abcdef0123456789abcdef";

// Fields go in the order name, address, loopback flag, virtual flag; the defaults describe a
// physical, non-loopback card, so only the name and address decide whether it counts.
NetworkInterfaceInfo nic(const char* name, const char* address, bool loopback = false, bool isVirtual = false)
{
    return { QString::fromLatin1(name), QString::fromLatin1(address), loopback, isVirtual };
}

// eth and wifi are the cards that count in every sameMachineSameId row, so each row must hash to
// the same value as these two alone.
const NetworkInterfaceInfo eth = nic("enp3s0", "00:1A:2B:3C:4D:5E");
const NetworkInterfaceInfo wifi = nic("wlp2s0", "A4:C3:F0:11:22:33");
const NetworkInterfaceInfo usb = nic("enx001122", "00:11:22:33:44:55");

// SHA-1 gives 20 bytes and base64 turns them into 28 characters: six full groups of 3 bytes make
// 24, and the last 2 bytes make one more group of 4 that ends in a single '='.
std::string base64Sha1(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1).toBase64().toStdString();
}

}

class TestMachineIdentifier : public QObject {
    Q_OBJECT

private slots:
    void sameMachineSameId_data();
    void sameMachineSameId();
    void digestOfSortedAddresses();
    void fallbackWhenNothingLasting_data();
    void fallbackWhenNothingLasting();
    void addedInterfaceChangesId();
    void processIdentifierIsStable();
};

// Every row holds eth and wifi plus entries the identifier must drop: loopback flags, container,
// bridge, tunnel, VPN and virtual-machine names, the virtual flag, empty or short addresses, and a
// repeated address.
void TestMachineIdentifier::sameMachineSameId_data()
{
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addRow("reordered") << Interfaces { wifi, eth };
    QTest::addRow("loopback") << Interfaces { nic("lo", "00:00:00:00:00:00", true), eth, wifi };
    QTest::addRow("loopback by type only") << Interfaces { eth, nic("lo1", "02:00:00:00:00:01", true), wifi };
    QTest::addRow("container and bridges")
        << Interfaces { nic("docker0", "02:42:AC:11:00:01"), eth, nic("veth1a2b3c", "16:8E:1D:2A:3B:4C"),
               nic("br-5f6e7d", "02:42:0A:0B:0C:0D"), wifi, nic("virbr0", "52:54:00:12:34:56") };
    QTest::addRow("tunnels and VPNs") << Interfaces { nic("tun0", ""), nic("tap0", "FE:12:34:56:78:9A"), eth,
        nic("wg0", ""), nic("ztabcdef", "3A:BB:CC:DD:EE:FF"), wifi };
    QTest::addRow("virtual machines") << Interfaces { nic("vmnet8", "00:50:56:C0:00:08"), wifi, eth };
    QTest::addRow("virtual by type only") << Interfaces { eth, nic("dummy0", "6E:01:02:03:04:05", false, true), wifi };
    QTest::addRow("no address") << Interfaces { nic("sit0", ""), eth, nic("ip6tnl0", "00:00:00:00"), wifi };
    // The digest is taken over the upper-case spelling (see digestOfSortedAddresses), so a
    // lower-case address must give the same bytes for the id to match.
    QTest::addRow("address spelled in lower case") << Interfaces { nic("wlp2s0", "a4:c3:f0:11:22:33"), eth };
    // bond0 carries eth's address; the identical id shows a repeated address is counted once, not
    // hashed twice.
    QTest::addRow("bonded card repeats its address") << Interfaces { eth, wifi, nic("bond0", "00:1A:2B:3C:4D:5E") };
}

void TestMachineIdentifier::sameMachineSameId()
{
    QFETCH(Interfaces, interfaces);
    const std::string plain = machineIdentifierFor({ eth, wifi }, fallback);
    QCOMPARE(machineIdentifierFor(interfaces, fallback), plain);
}

void TestMachineIdentifier::digestOfSortedAddresses()
{
    // The addresses sorted as text, their Latin-1 bytes with nothing between them.
    const std::string id = machineIdentifierFor({ wifi, eth }, fallback);
    // '0' sorts before 'A', so eth's address comes first, even though wifi is listed first.
    QCOMPARE(id, base64Sha1("00:1A:2B:3C:4D:5EA4:C3:F0:11:22:33"));
    QCOMPARE(id.size(), std::size_t(28));
    QCOMPARE(id.back(), '=');
}

void TestMachineIdentifier::fallbackWhenNothingLasting_data()
{
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<QByteArray>("fallbackId");
    QTest::addRow("no interfaces") << Interfaces {} << fallback;
    QTest::addRow("loopback only") << Interfaces { nic("lo", "00:00:00:00:00:00", true) } << fallback;
    // lo here has no loopback flag and an empty address, yet it still does not count.
    QTest::addRow("containers only") << Interfaces { nic("lo", ""), nic("docker0", "02:42:AC:11:00:01") } << fallback;
    // An empty fallback is still hashed, so the result keeps the 28-character shape.
    QTest::addRow("no machine id either") << Interfaces {} << QByteArray();
}

void TestMachineIdentifier::fallbackWhenNothingLasting()
{
    QFETCH(Interfaces, interfaces);
    QFETCH(QByteArray, fallbackId);
    const std::string id = machineIdentifierFor(interfaces, fallbackId);
    QCOMPARE(id, base64Sha1(fallbackId));
    QCOMPARE(id.size(), std::size_t(28));
}

// Each assertion isolates one property: an extra card changes the id, order among three does not,
// a subset differs, and the fallback is ignored while any card counts.
void TestMachineIdentifier::addedInterfaceChangesId()
{
    const std::string two = machineIdentifierFor({ eth, wifi }, fallback);
    const std::string three = machineIdentifierFor({ eth, wifi, usb }, fallback);
    QVERIFY(three != two);
    QCOMPARE(machineIdentifierFor({ usb, wifi, eth }, fallback), three);
    QVERIFY(machineIdentifierFor({ eth }, fallback) != two);
    // The fallback does not count while a card does.
    QCOMPARE(machineIdentifierFor({ eth, wifi }, "another machine id"), two);
}

void TestMachineIdentifier::processIdentifierIsStable()
{
    const std::string& first = machineIdentifier();
    QCOMPARE(first.size(), std::size_t(28));
    // The same address on both calls shows that machineIdentifier hands back one stored string
    // rather than building a new one each time.
    QCOMPARE(&machineIdentifier(), &first);
    // The stored value equals the pure function over the system's interfaces and the Qt machine
    // id, so it is derived from those two inputs.
    QCOMPARE(machineIdentifierFor(systemNetworkInterfaces(), QSysInfo::machineUniqueId()), first);
}

MJ_TEST_MAIN_CORE(TestMachineIdentifier)
#include "tst_machineidentifier.moc"
