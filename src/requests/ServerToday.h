#pragma once
// Today as the procedures and write guards of requests and permits know it:
// the server's date by the program's clock service, which keeps the offset
// to the database server's time; eight digits. The signature and update
// dates they stamp, and the "not after today" of a document's date, are
// this day, never a date a caller passes.

#include <QString>

namespace requests {

QString serverToday();

} // namespace requests
