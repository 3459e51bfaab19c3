#pragma once
#include <QDateTime>
namespace os {
// The workstation clock as the program sees it. The machine's own clock is
// never changed: the program keeps an offset to the database server's time,
// and tests replace the time altogether.
class Clock {
public:
    static QDateTime now(); // local time + server offset, or the fake time
    static QDate today() { return now().date(); }
    // The workstation's own time, without the server offset (or the fake
    // time): for stamps that another process on this machine makes or checks.
    static QDateTime machineNow();
    static void setServerOffsetSeconds(qint64 seconds);
    static qint64 serverOffsetSeconds();
    static void setFakeNow(const QDateTime &t); // tests only; an invalid QDateTime removes it
};
} // namespace os
