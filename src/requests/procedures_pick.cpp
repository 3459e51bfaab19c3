// The lists of the request-row pickers, and the purchase step of an approved
// purchase request made from warehouse-request rows: the source rows are
// marked as acted on ("اقدام گرديده").

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/TypedNumbers.h"
#include "requests/RequestPick.h"
#include "requests/RequestRights.h"
#include "requests/WarehouseRowsTaken.h"

namespace {

using namespace db;
using namespace requests;

const QStringList kRanges = {QStringLiteral("FDate"),     QStringLiteral("TDate"),  QStringLiteral("FShomareh"),
                             QStringLiteral("TShomareh"), QStringLiteral("FGKala"), QStringLiteral("TGKala"),
                             QStringLiteral("FKala"),     QStringLiteral("TKala")};

PickFilter filterOf(ProcedureContext &c, QStringView kindParam)
{
    c.session();   // only for a logged-in user
    PickFilter f;
    f.unit = ProcedureArgs::requireKey(c, u"KelvandarSN", QStringLiteral("واحد تداركات"));
    f.fromDate = c.text(u"FDate");
    f.toDate = c.text(u"TDate");
    f.fromNumber = c.text(u"FShomareh");
    f.toNumber = c.text(u"TShomareh");
    // A number that is no whole number filters nothing: it is refused, as
    // the reports refuse it.
    for (const auto &[text, label] : {std::pair{f.fromNumber, db::kFromRequestNumber},
                                      std::pair{f.toNumber, db::kToRequestNumber}}) {
        bool ok = false;
        db::wholeNumber(text, &ok);
        if (!ok)
            c.fail(db::notWholeNumber(label));
    }
    f.fromGroup = c.text(u"FGKala");
    f.toGroup = c.text(u"TGKala");
    f.fromGoods = c.text(u"FKala");
    f.toGoods = c.text(u"TKala");
    f.department = c.key(u"DepID");
    f.kind = c.key(kindParam);
    return f;
}

// Warehouse-request rows still open for purchase requests of the kind
// NoeDarkhast.
const bool r1 = Procedures::add({
    QStringLiteral("__sp_GhabeleDarkhast"),
    QStringList{QStringLiteral("KelvandarSN")} + kRanges + QStringList{QStringLiteral("DepID"), QStringLiteral("NoeDarkhast")},
    {},
    [](ProcedureContext &c) {
        const PickFilter f = filterOf(c, u"NoeDarkhast");
        if (f.kind.isZero())
            c.fail(QStringLiteral("نوع درخواست مشخص نشده است"));
        c.setRows(openRows(c.db(), PickSource::WarehouseRows, f));
    }});

void addOrderList(const QString &name, bool ticks)
{
    Procedures::add({name,
                     QStringList{QStringLiteral("KelvandarSN"), QStringLiteral("SefareshSN")} + kRanges
                         + QStringList{QStringLiteral("DepID"), QStringLiteral("TKhadamatSN")},
                     {},
                     [ticks](ProcedureContext &c) {
                         const PickFilter f = filterOf(c, u"TKhadamatSN");
                         c.setRows(openRows(c.db(), PickSource::OrderRows, f, c.key(u"SefareshSN"), ticks));
                     }});
}

// Purchase-request rows still open for the order SefareshSN: one to take
// (single) or many to tick (group).
const bool r2 = (addOrderList(QStringLiteral("_sp_GhabeleSefaresh"), false),
                 addOrderList(QStringLiteral("_sp_GhabeleSefareshGrp"), true), true);

// The purchase step: marks the source rows of an approved type-5 request as
// acted on. Repeating it changes nothing.
const bool r3 = Procedures::add({
    QStringLiteral("_sp_Purchase"),
    {QStringLiteral("DarkhastSN")},
    {},
    [](ProcedureContext &c) {
        const Key sn = ProcedureArgs::requireKey(c, u"DarkhastSN", QStringLiteral("درخواست"));
        const QVariant key = QVariant::fromValue(sn);
        Database &db = c.db();
        const Session &session = c.session();
        const RecordSet rs = db.query(QStringLiteral("SELECT Vaziat, DarkhastType, TKhadamatID, DepID FROM tDarkhast"
                                                     " WHERE DarkhastSN = ?"),
                                      {key});
        if (rs.isEmpty())
            c.fail(QStringLiteral("اين درخواست پيدا نشد"));
        if (rs.integer(0, u"DarkhastType") != PurchaseFromRows)
            c.fail(QStringLiteral("اين درخواست از روي درخواستهاي انبار تنظيم نشده است"));
        if (rs.integer(0, u"Vaziat") != Approved)
            c.fail(QStringLiteral("اين درخواست هنوز تصويب نشده است"));
        if (!session.superUser()
            && !rolesOf(db, session.userId, rs.key(0, u"TKhadamatID"), rs.key(0, u"DepID"), PurchaseFromRows,
                        session.companyId)
                    .roles.approve)
            c.failRight(QStringLiteral("شما مجاز به تصويب اين درخواست نيستيد"));
        // Every row of such a request was taken from a warehouse-request row.
        if (!db.query(QStringLiteral("SELECT 1 FROM tDarkhastHa WHERE DarkhastID = ? AND DarkhastHaID IS NULL LIMIT 1"),
                      {key})
                 .isEmpty())
            c.fail(QStringLiteral("رديفي از اين درخواست به درخواست انبار متصل نيست"));
        // Each source is still a row such a request may take: an approved
        // request from the warehouse, not delivered, the row not closed, of
        // goods the kind carries.
        const Key kind = rs.key(0, u"TKhadamatID");
        const RecordSet sources = db.query(
            QStringLiteral("SELECT DISTINCT h.DarkhastHaID FROM tDarkhastHa h WHERE h.DarkhastID = ?"), {key});
        for (int i = 0; i < sources.rowCount(); ++i)
            if (const QString why = rowstaken::refusalFor(db, sources.value(i, u"DarkhastHaID"), kind); !why.isEmpty())
                c.fail(why);
        db.exec(QStringLiteral("UPDATE tDarkhastHa SET Res4f = '1' WHERE DarkhastHaSN IN"
                               " (SELECT DarkhastHaID FROM tDarkhastHa WHERE DarkhastID = ?)"),
                {key});
    }});

} // namespace
