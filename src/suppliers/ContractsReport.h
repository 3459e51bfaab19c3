#pragma once
// The production contracts' report: a row per contract row of the unit's
// production contracts that start (AzDate) in a date range, with what the
// row's receipt links cover. Each filter set adds one condition with its
// values bound; goods codes compare as numbers.

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace suppliers {

struct ContractsReportFilter {
    enum class Receipts { Both, Received, NotReceived };
    Key unit;
    QString fromDate, toDate; // eight digits, both ends included
    QVariantList types;       // none: every type
    std::optional<Decimal> fromGoodsCode, toGoodsCode;
    std::optional<Key> supplier;
    Receipts receipts = Receipts::Both; // by the rounded remainder Mandeh
    QString subUnits;                   // a condition on Res1f with its values, or empty
    QVariantList subUnitValues;
};

// The grid's captions (the fixed column's first) and its hidden columns.
QStringList contractsReportCaptions();
QStringList contractsReportHidden();

db::ReportQuery contractsReportQuery(const ContractsReportFilter &filter);

} // namespace suppliers
