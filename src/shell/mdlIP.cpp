/*
 * Splits the IPv4 address that clsIP reports into four numbers, highest byte first.
 */
#include "shell/mdlIP.h"

#include "shell/clsIP.h"

namespace mdlIP {

bool GetIPAddress(int &octet1, int &octet2, int &octet3, int &octet4, QString &hostName, QString &address)
{
    octet1 = octet2 = octet3 = octet4 = 0;
    hostName = clsIP::GetIP_Host(1);
    address = clsIP::GetIP_Host(0);
    if (address.isEmpty())
        return false;
    const quint32 v = clsIP::ipv4Of(address).value_or(0);
    octet1 = int((v >> 24) & 0xFF);
    octet2 = int((v >> 16) & 0xFF);
    octet3 = int((v >> 8) & 0xFF);
    octet4 = int(v & 0xFF);
    return true;
}

} // namespace mdlIP
