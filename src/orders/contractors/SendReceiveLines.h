#pragma once
// The report of send-and-receive lines: the goods lines of a unit's
// documents dated in a range, every status (cancelled ones too), narrowed
// to a goods-code range (codes compared as text), a sender and a receiver.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace contractors {

struct SendReceiveLinesFilter {
    Key unit;
    QString fromDate, toDate;   // eight digits
    QString fromGoods, toGoods; // goods codes; empty: no bound
    QVariant sender, receiver;  // PeymankarSN; invalid: anyone
};

db::ReportQuery sendReceiveLinesQuery(const SendReceiveLinesFilter &filter);

} // namespace contractors
