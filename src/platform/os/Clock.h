#pragma once
#include <QDateTime>
namespace os {
// The workstation clock as the program sees it. The machine's own clock is
// never changed: the program keeps an offset to the database server's time,
// and tests replace the time altogether.
class Clock {
public:
    static QDateTime now();                 // local time + server offset, or the fake time
    static QDate today() { return now().date(); }
    static void setServerOffsetSeconds(qint64 seconds);
    static qint64 serverOffsetSeconds();
    static void setFakeNow(const QDateTime &t);  // tests only; an invalid QDateTime removes it
};
}
