// Permit numbers: a series by base (year, permit type, department part), as
// request numbers run, kept as digits in MojavezNO. The screens peek at the
// next free number; the insert procedure confirms it.

#include "db/Database.h"
#include "db/InsertColumns.h"
#include "db/Keys.h"
#include "db/Numbering.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/WriteGuards.h"
#include "permits/PermitNumbers.h"
#include "permits/PermitRules.h"

namespace {

using namespace db;
using namespace permits;

const QString kUsedUp = QStringLiteral("شماره هاي مجوز اين پايه تمام شده است");

qint64 orRefuse(ProcedureContext &c, const std::optional<qint64> &number)
{
    if (!number)
        c.fail(kUsedUp);
    return *number;
}

int requireType(ProcedureContext &c)
{
    const int type = int(ProcedureArgs::requireInteger(c, u"MojavezType", QStringLiteral("نوع مجوز")));
    if (!isPermitType(type))
        c.fail(QStringLiteral("نوع مجوز نادرست است"));
    return type;
}

qint64 baseOf(ProcedureContext &c, int twoDigitYear, int type)
{
    if (twoDigitYear < 0 || twoDigitYear > 99)
        c.fail(QStringLiteral("سال شماره مجوز نادرست است"));
    const Key dep = ProcedureArgs::requireKey(c, u"DepID", QStringLiteral("واحد صادر كننده"));
    return permitBase(c.db(), twoDigitYear, type, QVariant::fromValue(dep));
}

const InsertColumn kHeaderColumns[] = {
    {"MojavezSN", ColumnKind::Number},
    {"MojavezNO", ColumnKind::Integer},
    {"TKhadamatID", ColumnKind::Number},
    {"Date", ColumnKind::Text},
    {"DarkhastID", ColumnKind::Number},
    {"DepID", ColumnKind::Number},
    {"TanzimKonandehID", ColumnKind::Integer},
    {"Tozih", ColumnKind::Text},
    {"Vaziat", ColumnKind::Integer},
    {"MojavezType", ColumnKind::Integer},
    {"FAnbarID", ColumnKind::Number},
    {"TAnbarID", ColumnKind::Number},
    {"TarafeSanadID", ColumnKind::Number},
    {"IUserid", ColumnKind::Integer},
    {"IDate", ColumnKind::Text},
    {"UUserid", ColumnKind::Integer},
    {"UDate", ColumnKind::Text},
};

// Year (two digits), type and department -> the next free number of their
// base; nothing is reserved.
const bool r1 =
    Procedures::add({QStringLiteral("_sp_GetLastShomarehMojavez"),
                     {QStringLiteral("Year"), QStringLiteral("MojavezType"), QStringLiteral("DepID")},
                     {QStringLiteral("MojavezNO")},
                     [](ProcedureContext &c) {
                         const int year = int(ProcedureArgs::requireInteger(c, u"Year", QStringLiteral("سال")));
                         const qint64 base = baseOf(c, year, requireType(c));
                         c.setOutput(QStringLiteral("MojavezNO"),
                                     QString::number(orRefuse(c, Numbering::nextFree(c.db(), permitSeries(base)))));
                     }});

// A new permit header. MojavezSN brings the key's fraction; the new key comes
// back in MojavezSN. The number is the proposed one while it is free and of
// the permit's base (its date's year, type and department), else the next
// free one of that base.
const bool r2 = Procedures::add(
    {QStringLiteral("tMojavez_Insert"),
     parameterNames(kHeaderColumns),
     {QStringLiteral("MojavezSN")},
     [](ProcedureContext &c) {
         const Key fraction = ProcedureArgs::requireKey(c, u"MojavezSN", QStringLiteral("شناسه محل")).fraction();
         const int type = requireType(c);
         const QString date = ProcedureArgs::requireText(c, u"Date", QStringLiteral("تاريخ مجوز"));
         bool ok = false;
         const int year = date.left(4).toInt(&ok);
         if (date.size() != 8 || !ok)
             c.fail(QStringLiteral("تاريخ مجوز نادرست است"));
         QVariantMap values = insertValues(c, kHeaderColumns, QStringLiteral("MojavezSN"));
         if (!values.contains(QStringLiteral("TanzimKonandehID")))
             values.insert(QStringLiteral("TanzimKonandehID"), c.actingUser(u"TanzimKonandehID"));
         GuardedWrite w;
         w.op = GuardedWrite::Insert;
         w.table = QStringLiteral("tMojavez");
         w.keyColumn = QStringLiteral("MojavezSN");
         w.values = values;
         WriteGuards::check(c.db(), w);

         const qint64 base = baseOf(c, year % 100, type);
         const qint64 number = orRefuse(c, Numbering::confirm(c.db(), permitSeries(base), c.integer(u"MojavezNO")));
         values.insert(QStringLiteral("MojavezNO"), QString::number(number));
         const Key key =
             Keys::insert(c.db(), QStringLiteral("tMojavez"), QStringLiteral("MojavezSN"), fraction, values);
         c.setOutput(QStringLiteral("MojavezSN"), QVariant::fromValue(key));
     }});

} // namespace
