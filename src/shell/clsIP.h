#pragma once
// The workstation's host name and IPv4 address. The address is the last
// non-loopback IPv4 address the system lists; a workstation without one has
// an empty address (IPValid false) and empty parts. Never fatal.

#include <QString>
#include <QStringList>
#include <optional>

class clsIP {
public:
    clsIP();

    QString IPAddress() const { return m_address; }
    bool IPValid() const { return !m_address.isEmpty(); }
    QString hostname() const { return m_hostname; }
    QString IP1() const { return m_parts.value(0); }
    QString IP2() const { return m_parts.value(1); }
    QString IP3() const { return m_parts.value(2); }
    QString IP4() const { return m_parts.value(3); }

    // The host name when `flag` is not 0, else the address.
    static QString GetIP_Host(long flag);
    // The address chosen from a list of addresses in text form: the last
    // non-loopback IPv4 one, in dotted form; empty when there is none.
    static QString PickAddress(const QStringList &addresses);
    // A dotted IPv4 address as a number (its first octet in the high byte);
    // nothing when the text is not one.
    static std::optional<quint32> ipv4Of(const QString &address);

private:
    QString m_address;
    QString m_hostname;
    QStringList m_parts;
};
