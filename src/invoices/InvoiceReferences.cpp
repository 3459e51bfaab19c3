// The columns of invoices that name a row of the invoice record without a
// foreign key of the schema: the invoice type an invoice names is kept by
// the delete check (db::References) as a foreign key would keep it, as the
// suppliers' references keep the supplier it names.

#include "db/References.h"

namespace {

const bool declared =
    db::References::declareAcrossDatabases(QStringLiteral("tFactor"), QStringLiteral("NoeFactorID"),
                                           QStringLiteral("tNoeFactor"), QStringLiteral("NoeFactorSN"));

} // namespace
