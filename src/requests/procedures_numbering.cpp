// Request numbers. A number belongs to a base (year, type, department part)
// and the numbers of a base run firstNumber(base), + 1, ... The screens peek
// at the next free number before a save; the insert procedure confirms it in
// the save's own transaction (the shared numbering), taking the next free
// one when the proposed number was taken meanwhile.

#include "db/Database.h"
#include "db/Keys.h"
#include "db/Numbering.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/InsertColumns.h"
#include "db/WriteGuards.h"
#include "requests/DepartmentPart.h"
#include "requests/RequestRules.h"

namespace {

using namespace db;
using namespace requests;
using enum ColumnKind;

const QString kBase = QStringLiteral("پايه شماره درخواست");

// The numbers of a base, locked in the request bases' own lock table.
Numbering::Series seriesOf(qint64 base)
{
    return {QStringLiteral("tDarkhast"),
            QStringLiteral("DarkhastNO"),
            QStringLiteral("tDarkhastNumberBase"),
            base,
            firstNumber(base),
            base * kSerialsPerBase + kSerialsPerBase - 1};
}

const QString kUsedUp = QStringLiteral("شماره هاي درخواست اين پايه تمام شده است");

qint64 requireBase(ProcedureContext &c)
{
    const qint64 base = ProcedureArgs::requireInteger(c, u"Base", kBase);
    if (base < 0 || base > std::numeric_limits<qint64>::max() / kSerialsPerBase - 1)
        c.fail(QStringLiteral("%1 نادرست است").arg(kBase));
    return base;
}

// The base of a header saved without a number: its date's year, its type
// and its department.
qint64 baseOfHeader(ProcedureContext &c)
{
    const QString date = c.text(u"Date").trimmed();
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    if (date.size() != 8 || !ok)
        c.fail(QStringLiteral("شماره درخواست داده نشده است"));
    const int type = int(ProcedureArgs::requireInteger(c, u"DarkhastType", QStringLiteral("نوع درخواست")));
    const QVariant dep = QVariant::fromValue(c.key(u"DepID"));
    return numberBase(year % 100, type, partOfDepartment(c.db(), dep));
}

const InsertColumn kHeaderColumns[] = {
    {"DarkhastSN", Number},
    {"DarkhastNO", Integer},
    {"DarkhastType", Integer},
    {"TKhadamatID", Number},
    {"DepID", Number},
    {"Date", Text},
    {"DarkhastKonandehID", Integer},
    {"TaeedKonandehID", Integer},
    {"TasvibKonandehID", Integer},
    {"DarkhastKonandehDate", Text},
    {"TaeedKonandehDate", Text},
    {"TasvibKonandehDate", Text},
    {"Tozih", Text},
    {"DalilEbtal", Text},
    {"Vaziat", Integer},
    {"Sharh", Text},
    {"VahedeSherkatID", Number},
    {"FAnbarID", Number},
    {"TAnbarID", Number},
    {"FactoryID", Number},
    {"Res1f", Text},
    {"Res2f", Integer},
    {"Res3f", Text},
    {"Res4f", Text},
    {"Res5f", Text},
    {"IUserid", Integer},
    {"IDate", Text},
    {"UUserid", Integer},
    {"UDate", Text},
};

// Department -> its name and its number part.
const bool r1 = Procedures::add({QStringLiteral("_sp_GetDepInfo"),
                                 {QStringLiteral("DepID")},
                                 {QStringLiteral("DepName"), QStringLiteral("DepPart")},
                                 [](ProcedureContext &c) {
                                     const Key dep =
                                         ProcedureArgs::requireKey(c, u"DepID", QStringLiteral("واحد درخواست كننده"));
                                     QString name;
                                     const int part = partOfDepartment(c.db(), QVariant::fromValue(dep), &name);
                                     c.setOutput(QStringLiteral("DepName"), name);
                                     c.setOutput(QStringLiteral("DepPart"), part);
                                 }});

// Base -> the next free number of the base; nothing is reserved.
const bool r2 = Procedures::add({QStringLiteral("_sp_GetLastShomarehDarkhast"),
                                 {QStringLiteral("Base")},
                                 {QStringLiteral("DarkhastNO")},
                                 [](ProcedureContext &c) {
                                     const std::optional<qint64> next =
                                         Numbering::nextFree(c.db(), seriesOf(requireBase(c)));
                                     if (!next)
                                         c.fail(kUsedUp);
                                     c.setOutput(QStringLiteral("DarkhastNO"), *next);
                                 }});

// A new request header. DarkhastSN brings the key's fraction; the new key
// comes back in DarkhastSN. Whoever calls it, the header is one the logged-in
// user may save: its table's write guard judges it first.
const bool r3 = Procedures::add(
    {QStringLiteral("tDarkhast_Insert"),
     parameterNames(kHeaderColumns),
     {QStringLiteral("DarkhastSN")},
     [](ProcedureContext &c) {
         const Key fraction = ProcedureArgs::requireKey(c, u"DarkhastSN", QStringLiteral("شناسه محل")).fraction();
         Database &db = c.db();
         QVariantMap values = insertValues(c, kHeaderColumns, QStringLiteral("DarkhastSN"));
         const qint64 proposed = c.integer(u"DarkhastNO");
         GuardedWrite w;
         w.op = GuardedWrite::Insert;
         w.table = QStringLiteral("tDarkhast");
         w.keyColumn = QStringLiteral("DarkhastSN");
         w.values = values;
         // No number proposed: the next of the header's base is its own.
         if (proposed == 0)
             w.values.remove(QStringLiteral("DarkhastNO"));
         WriteGuards::check(db, w);
         const qint64 base = proposed > 0 ? baseOfNumber(proposed) : baseOfHeader(c);
         const std::optional<qint64> number = Numbering::confirm(db, seriesOf(base), proposed);
         if (!number)
             c.fail(kUsedUp);
         values.insert(QStringLiteral("DarkhastNO"), *number);
         const Key key = Keys::insert(db, QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), fraction, values);
         c.setOutput(QStringLiteral("DarkhastSN"), QVariant::fromValue(key));
     }});

} // namespace
