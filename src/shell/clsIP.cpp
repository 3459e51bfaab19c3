#include "shell/clsIP.h"

#include <QHostInfo>
#include <QNetworkInterface>

clsIP::clsIP()
    : m_address(GetIP_Host(0)), m_hostname(GetIP_Host(1))
{
    if (!m_address.isEmpty())
        m_parts = m_address.split(u'.');
}

QString clsIP::GetIP_Host(long flag)
{
    if (flag != 0)
        return QHostInfo::localHostName();
    return PickAddress(QNetworkInterface::allAddresses());
}

QString clsIP::PickAddress(const QList<QHostAddress> &addresses)
{
    QString last;
    for (const QHostAddress &a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            last = a.toString();
    }
    return last;
}
