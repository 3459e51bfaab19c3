#pragma once
// Connections that the users database describes per system location.

#include <QString>

namespace rowkit {
class Connection;
}

namespace mdlUserspj {

// Opens, or keeps, the connection that the users database describes for the
// current system location and the given name. `ok` is true only when a new
// connection was opened; an unchanged description keeps the object as it is
// and returns true with `ok` false.
bool MakeConnection(rowkit::Connection *&connection, const QString &name, bool &ok);

// The default database server: from the workstation's IPv4 address and the
// site's host table, replaced by the fifth command-line word when given.
QString GetDefaultServer();
// The rule itself: "a.b.c" + the host number the third octet selects.
// Empty when the address is not a valid IPv4 address.
QString DefaultServerFor(const QString &ipAddress);

} // namespace mdlUserspj
