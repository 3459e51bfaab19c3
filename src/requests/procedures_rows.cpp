// Request rows: the insert numbers the rows of a request in insert order;
// closing marks an approved request's row as closed for ordering.

#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/InsertColumns.h"
#include "db/WriteGuards.h"
#include "requests/RequestRights.h"
#include "requests/TypeRules.h"

namespace {

using namespace db;
using namespace requests;
using enum ColumnKind;

const QString kRequest = QStringLiteral("درخواست");
const QString kNotFound = QStringLiteral("اين درخواست پيدا نشد");

const InsertColumn kRowColumns[] = {
    {"DarkhastHaSN", Number},
    {"DarkhastID", Number},
    {"Radif", Integer},
    {"GorooheKalaID", Number},
    {"KalaID", Number},
    {"KalaName", Text},
    {"VahedeSanjeshID", Number},
    {"Tedad", Number},
    {"TedadTasvib", Number},
    {"NiazDate", Text},
    {"NiazTDate", Text},
    {"HamlDafaat", Integer},
    {"AnbarID", Number},
    {"Description", Text},
    {"TavaghofeSefaresh", Integer},
    {"DarkhastHaID", Number},
    {"res1f", Text},
    {"Res2f", Integer},
    {"Res3f", Text},
    {"Res4f", Text},
    {"res5f", Number},
    {"IUserid", Integer},
    {"IDate", Text},
    {"UUserid", Integer},
    {"UDate", Text},
};

// A new row of a request. DarkhastHaSN brings the key's fraction; the new
// key comes back in DarkhastHaSN. Radif is always the request's next line
// number, whatever was passed.
const bool r1 = Procedures::add(
    {QStringLiteral("tDarkhastHa_Insert"),
     parameterNames(kRowColumns),
     {QStringLiteral("DarkhastHaSN")},
     [](ProcedureContext &c) {
         const Key fraction = ProcedureArgs::requireKey(c, u"DarkhastHaSN", QStringLiteral("شناسه محل")).fraction();
         const QVariant request = QVariant::fromValue(ProcedureArgs::requireKey(c, u"DarkhastID", kRequest));
         Database &db = c.db();
         // Holds the header until the save ends, so two rows added to one
         // request at once never share a line number.
         if (db.exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = Vaziat WHERE DarkhastSN = ?"), {request}) == 0)
             c.fail(kNotFound);
         const QVariant top =
             db.scalar(QStringLiteral("SELECT MAX(Radif) FROM tDarkhastHa WHERE DarkhastID = ?"), {request});
         QVariantMap values = insertValues(c, kRowColumns, QStringLiteral("DarkhastHaSN"));
         // Whoever calls it, the row is one its request's stage lets the
         // logged-in user add, and takes what it may of the row it is made
         // from.
         GuardedWrite w;
         w.op = GuardedWrite::Insert;
         w.table = QStringLiteral("tDarkhastHa");
         w.keyColumn = QStringLiteral("DarkhastHaSN");
         w.values = values;
         WriteGuards::check(db, w);
         values.insert(QStringLiteral("Radif"), top.isNull() ? 1 : top.toLongLong() + 1);
         const Key key =
             Keys::insert(db, QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaSN"), fraction, values);
         c.setOutput(QStringLiteral("DarkhastHaSN"), QVariant::fromValue(key));
     }});

// Closes one row of an approved request for ordering. The logged-in user must
// hold the row-closing right of the request's type at his location, on a
// request his approval screen lists. A
// request from the warehouse that was delivered keeps its rows. Nothing
// reopens a row.
const bool r2 = Procedures::add(
    {QStringLiteral("_sp_Close_DarkhastHa"),
     {QStringLiteral("DarkhastHaSN"), QStringLiteral("Close"), QStringLiteral("UserID"), QStringLiteral("CompanyID")},
     {},
     [](ProcedureContext &c) {
         const Key row = ProcedureArgs::requireKey(c, u"DarkhastHaSN", QStringLiteral("رديف درخواست"));
         if (ProcedureArgs::requireInteger(c, u"Close", QStringLiteral("بستن")) != 1)
             c.fail(QStringLiteral("رديف بسته شده باز نمي شود"));
         Database &db = c.db();
         const QVariant request = db.scalar(QStringLiteral("SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                            {QVariant::fromValue(row)});
         if (!request.isValid() || request.isNull())
             c.fail(QStringLiteral("اين رديف درخواست پيدا نشد"));
         // Holds the header first, as the delivery mark and the row inserts
         // do: a request marked delivered meanwhile is read delivered here.
         if (db.exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = Vaziat WHERE DarkhastSN = ?"), {request}) == 0)
             c.fail(kNotFound);
         const RecordSet rs =
             db.query(QStringLiteral(
                          "SELECT Vaziat, DarkhastType, Res4f, TKhadamatID, DepID FROM tDarkhast WHERE DarkhastSN = ?"),
                      {request});
         if (rs.integer(0, u"Vaziat") != Approved)
             c.fail(QStringLiteral("اين درخواست هنوز تصويب نشده است"));
         if (rs.integer(0, u"DarkhastType") == FromWarehouse && isDelivered(rs.text(0, u"Res4f")))
             c.fail(QStringLiteral("اين درخواست تحويل شده است و رديف آن بسته نمي شود"));
         c.actingUser();
         if (!mayCloseRows(db, c.session(), int(rs.integer(0, u"DarkhastType")), rs.key(0, u"TKhadamatID"),
                           rs.key(0, u"DepID")))
             c.failRight(QStringLiteral("شما مجاز به بستن رديف درخواست نيستيد"));
         db.exec(QStringLiteral("UPDATE tDarkhastHa SET TavaghofeSefaresh = 1 WHERE DarkhastHaSN = ?"),
                 {QVariant::fromValue(row)});
     }});

} // namespace
