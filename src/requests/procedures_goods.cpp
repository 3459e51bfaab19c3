// Goods facts the request rows take over from the warehouse database.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"

namespace {

using namespace db;

// Goods -> its unit of measure; 0 for no goods or unknown goods.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_GetVahedeSanjesh"),
     {QStringLiteral("KalaID")},
     {QStringLiteral("VahedeSanjeshID")},
     [](ProcedureContext &c) {
         const Key kala = c.key(u"KalaID");
         const QVariant unit = kala.isZero()
             ? QVariant()
             : c.db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM %1 WHERE KalaSN = ?")
                                 .arg(ProcedureArgs::table(c.db(), QStringLiteral("Anbar"), QStringLiteral("aKala"))),
                             {QVariant::fromValue(kala)});
         c.setOutput(QStringLiteral("VahedeSanjeshID"), QVariant::fromValue(Key::fromVariantOrZero(unit)));
     }});

} // namespace
