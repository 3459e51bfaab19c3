/*
 * Reads the host name and the IPv4 addresses of the interfaces once, at construction, and keeps
 * one address both whole and split into its four parts.
 */
#include "shell/clsIP.h"

#include <QSysInfo>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace {

// The IPv4 addresses of the workstation's interfaces as the system lists
// them, in dotted form.
QStringList interfaceAddresses()
{
    QStringList out;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    // An interface without an address has a null ifa_addr, so that is tested before its family is
    // read.
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            out << QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return out;
}

} // namespace

clsIP::clsIP() : m_address(GetIP_Host(0)), m_hostname(GetIP_Host(1))
{
    if (!m_address.isEmpty())
        m_parts = m_address.split(u'.');
}

QString clsIP::GetIP_Host(long flag)
{
    if (flag != 0)
        return QSysInfo::machineHostName();
    return PickAddress(interfaceAddresses());
}

// The conversion to host byte order puts the first octet on top: octets 10, 1, 2, 3 give
// 0x0A010203, and PickAddress shifts that by 24 bits to get 10 and compare it with 127.
std::optional<quint32> clsIP::ipv4Of(const QString &address)
{
    in_addr a{};
    if (inet_pton(AF_INET, address.toLatin1().constData(), &a) != 1)
        return std::nullopt;
    return ntohl(a.s_addr);
}

QString clsIP::PickAddress(const QStringList &addresses)
{
    QString last;
    for (const QString &a : addresses) {
        const std::optional<quint32> v = ipv4Of(a);
        if (v && (*v >> 24) != 127)
            last = a;
    }
    return last;
}
