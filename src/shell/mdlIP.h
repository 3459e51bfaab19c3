#pragma once
// The workstation's address in the shape some screens want it: the four
// octets as numbers, the host name and the dotted address (see clsIP).

#include <QString>

namespace mdlIP {

// False (octets 0, address empty) when the workstation has no IPv4 address;
// the host name is filled in any case.
bool GetIPAddress(int &octet1, int &octet2, int &octet3, int &octet4, QString &hostName, QString &address);

} // namespace mdlIP
