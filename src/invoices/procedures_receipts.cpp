// The receipt pickers' lists: the receipt rows of a warehouse party and
// goods with what is left of them for an invoice line
// (_sp_ResidhayeKelvandar) or a contract row (_sp_ResidhayeGharardad) in a
// sum group.

#include "db/Bind.h"
#include "db/JalaliCalendar.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "invoices/ReceiptRemainder.h"

namespace {

using namespace db;
using namespace invoices::receipts;

const QStringList kInputs = {QStringLiteral("HolderSN"), QStringLiteral("TarafeSanadSN"), QStringLiteral("KalaSN"),
                             QStringLiteral("GroupSarjam")};

QList<ReceiptRow> offeredFor(ProcedureContext &c, Holder::Kind kind)
{
    c.session();
    const Key party = ProcedureArgs::requireKey(c, u"TarafeSanadSN", QStringLiteral("طرف سند انبار"));
    const Key goods = ProcedureArgs::requireKey(c, u"KalaSN", QStringLiteral("كالا"));
    const int group = sumGroup(c.param(u"GroupSarjam"));
    return offered(c.db(), party, goods, group, Holder{kind, c.key(u"HolderSN")});
}

// An invoice line's list: the whole and the used quantity follow the
// remainder.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_ResidhayeKelvandar"),
    kInputs,
    {},
    [](ProcedureContext &c) {
        RecordSet result({QStringLiteral("RadifeSanadSN"), QStringLiteral("AnbarID"), QStringLiteral("Anbar"),
                          QStringLiteral("Shomareh"), QStringLiteral("Date_Text"), QStringLiteral("MegdareMandeh"),
                          QStringLiteral("MeghdareKol"), QStringLiteral("MeghdareEstefadeh")});
        for (const ReceiptRow &r : offeredFor(c, Holder::InvoiceLine))
            result.appendRow({kv(r.receiptRow), kv(r.warehouse), r.warehouseName, r.number,
                              jalali::toSlash(r.date), dv(r.remainder), dv(r.received),
                              dv(r.used)});
        c.setRows(result);
    }});

// A contract row's list: the stored date follows the shown one, hidden.
const bool r2 = Procedures::add({
    QStringLiteral("_sp_ResidhayeGharardad"),
    kInputs,
    {},
    [](ProcedureContext &c) {
        RecordSet result({QStringLiteral("RadifeSanadSN"), QStringLiteral("AnbarID"), QStringLiteral("Anbar"),
                          QStringLiteral("Shomareh"), QStringLiteral("MegdareMandeh"), QStringLiteral("Date"),
                          QStringLiteral("Date_Text")});
        for (const ReceiptRow &r : offeredFor(c, Holder::ContractRow))
            result.appendRow({kv(r.receiptRow), kv(r.warehouse), r.warehouseName, r.number,
                              dv(r.remainder), r.date, jalali::toSlash(r.date)});
        c.setRows(result);
    }});

} // namespace
