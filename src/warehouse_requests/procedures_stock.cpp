// The movement of a goods in the warehouse up to a date, for the stock
// message of the request screens.

#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/WarehouseStock.h"

namespace {

using namespace db;

// Warehouse (empty: every warehouse), date, goods, a fourth argument no
// caller fills -> received and issued, unconfirmed and confirmed.
const bool r1 = Procedures::add(
    {QStringLiteral("sp_GetVaredehSadereh"),
     {QStringLiteral("AnbarID"), QStringLiteral("Date"), QStringLiteral("KalaID"), QStringLiteral("Param4")},
     {QStringLiteral("VaredehTaeedNashodeh"), QStringLiteral("VaredehTaeedShodeh"),
      QStringLiteral("SaderehTaeedNashodeh"), QStringLiteral("SaderehTaeedShodeh")},
     [](ProcedureContext &c) {
         const Key goods = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("كالا"));
         const QString date = ProcedureArgs::requireText(c, u"Date", QStringLiteral("تاريخ"));
         std::optional<Key> warehouse;
         if (!c.text(u"AnbarID").trimmed().isEmpty()) {
             const std::optional<Key> k = Key::parse(c.text(u"AnbarID").trimmed());
             if (!k)
                 c.fail(QStringLiteral("انبار پيش فرض درست تعريف نشده است"));
             if (!k->isZero())
                 warehouse = *k;
         }
         const stock::Movement m = stock::movement(c.db(), goods, date, warehouse);
         c.setOutput(QStringLiteral("VaredehTaeedNashodeh"), QVariant::fromValue(m.receivedUnconfirmed));
         c.setOutput(QStringLiteral("VaredehTaeedShodeh"), QVariant::fromValue(m.receivedConfirmed));
         c.setOutput(QStringLiteral("SaderehTaeedNashodeh"), QVariant::fromValue(m.issuedUnconfirmed));
         c.setOutput(QStringLiteral("SaderehTaeedShodeh"), QVariant::fromValue(m.issuedConfirmed));
     }});

} // namespace
