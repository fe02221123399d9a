#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <string>

// A network interface as the machine identifier sees it.
struct NetworkInterfaceInfo {
    QString name;
    // As QNetworkInterface::hardwareAddress() gives it ("00:1A:2B:3C:4D:5E"); may be empty.
    QString hardwareAddress;
    bool loopback = false;
    // Made by software: containers, bridges, tunnels, virtual machines.
    bool isVirtual = false;

    friend bool operator==(const NetworkInterfaceInfo&, const NetworkInterfaceInfo&) = default;
};

// The identifier of this machine that the client reports after logging in: the Base64 text
// of a SHA-1 digest (28 characters). Computed on the first call, kept for the process.
const std::string& machineIdentifier();

// The identifier over a given interface list. Only lasting hardware counts: loopback,
// virtual and address-less interfaces are left out, and the order of the list does not
// matter. With none left, the digest is taken of fallbackId (QSysInfo::machineUniqueId()).
std::string machineIdentifierFor(const QList<NetworkInterfaceInfo>& interfaces, QByteArrayView fallbackId);

// The interfaces of this machine (QNetworkInterface::allInterfaces()).
QList<NetworkInterfaceInfo> systemNetworkInterfaces();
