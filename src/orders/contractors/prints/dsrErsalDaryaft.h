#pragma once
// The printed send-and-receive note ("ErsalDaryaftHa"): the firm's name
// ('ReportCompName'), the document's number, date, sender, receiver,
// receipt number and the dates of its notices of sending and of receipt;
// one numbered row per goods line with its code, description, unit,
// weight and quantity; the signatures and the preparing user below.

#include "platform/reporting/Layout.h"

#include <QString>

namespace db {
class Database;
}
namespace reports {
struct ReportContext;
}

namespace contractors {

// The document query; its `?` takes ErsalDaryaftSN.
QString documentPrintSql(const db::Database &db);

reporting::Layout dsrErsalDaryaft(const reports::ReportContext &context);

} // namespace contractors
