// The procedures of the local price lists: insert and delete of a list,
// insert of a row, making a list final. Each re-reads the stored list in its
// own transaction and repeats the status it decided by in its UPDATE.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "suppliers/LocalLists.h"
#include "suppliers/PriceListGuards.h"
#include "suppliers/PriceListProcedures.h"
#include "suppliers/PriceLists.h"

namespace {

using namespace db;
using namespace suppliers;
using namespace suppliers::locallists;
using enum ColumnKind;

const QString kList = QStringLiteral("قرارداد");
const QString kSite = QStringLiteral("شناسه محل");
const QString kStale = QStringLiteral("وضعيت اين قرارداد در اين فاصله تغيير كرده است");
const QString kNoRows = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");

const InsertColumn kHeaderColumns[] = {
    {"GharardadSN", Number},       {"GharardadNO", Integer},  {"Sharh", Text},          {"NoeGharardadID", Number},
    {"TarafeGharardadID", Number}, {"AzDate", Text},          {"TaDate", Text},         {"KelvandarID", Number},
    {"MinPrice", Number},          {"DaysTasvieh", Integer},  {"HireAmount", Number},   {"res1f", Text},
    {"res2f", Text},               {"res3f", Text},           {"res4f", Text},          {"res5f", Text},
};

QStringList headerParameters()
{
    QStringList names = parameterNames(kHeaderColumns);
    for (const char *set : {"Vaziyat", "ParentId", "Version", "iUserid", "iDate", "uUserid", "uDate"})
        names << QString::fromLatin1(set);
    return names;
}

// The stored local list the call names, held until the call ends (its rows
// and status move one after the other); refuses a list that is gone.
StoredLocal requireLocal(ProcedureContext &c, QStringView param)
{
    const Key sn = ProcedureArgs::requireKey(c, param, kList);
    const std::optional<StoredLocal> l = storedLocal(c.db(), kv(sn), true);
    if (!l)
        c.fail(pricelists::listGone());
    return *l;
}

// A new local list: temporary, version 1, numbered in its year's local series.
const bool r1 = Procedures::add({
    QStringLiteral("SP_tGharardadLocal_Insert"),
    headerParameters(),
    {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO")},
    [](ProcedureContext &c) {
        const int user = c.actingUser(u"iUserid");
        pricelists::requireRight(c, QStringLiteral("tGharardadLocal"), Rights::Insert);
        const Key fraction = ProcedureArgs::requireKey(c, u"GharardadSN", kSite).fraction();
        Database &db = c.db();
        QVariantMap values = insertValues(c, kHeaderColumns, QStringLiteral("GharardadSN"));
        pricelists::guardInsert(db, QStringLiteral("tGharardadLocal"), values);
        values.insert(QStringLiteral("GharardadNO"), pricelists::confirmedNumber(c, numberSeries, c.text(u"AzDate"),
                                                                                 c.integer(u"GharardadNO")));
        values.insert(QStringLiteral("Vaziyat"), pricelists::kTemporary);
        values.insert(QStringLiteral("Version"), 1);
        values.insert(QStringLiteral("iUserid"), user);
        values.insert(QStringLiteral("iDate"), db::serverToday(db));
        const Key key = Keys::insert(db, QStringLiteral("tGharardadLocal"), QStringLiteral("GharardadSN"), fraction, values);
        c.setOutput(QStringLiteral("GharardadSN"), kv(key));
        c.setOutput(QStringLiteral("GharardadNO"), values.value(QStringLiteral("GharardadNO")));
    }});

// Only a temporary local list goes, with its rows and its stores.
const bool r2 = Procedures::add({
    QStringLiteral("SP_tGharardadLocal_Delete"),
    {QStringLiteral("GharardadSN")},
    {},
    [](ProcedureContext &c) {
        c.actingUser({});
        pricelists::requireRight(c, QStringLiteral("tGharardadLocal"), Rights::Delete);
        const StoredLocal l = requireLocal(c, u"GharardadSN");
        if (l.final())
            c.fail(pricelists::finalLocked());
        Database &db = c.db();
        const QVariantList key{kv(l.key)};
        db.exec(QStringLiteral("DELETE FROM tGharardadHaLocal WHERE GharardadId = ?"), key);
        db.exec(QStringLiteral("DELETE FROM tGharardadKelvandarLocal WHERE GharardadID = ?"), key);
        if (db.exec(QStringLiteral("DELETE FROM tGharardadLocal WHERE GharardadSN = ? AND Vaziyat = 1"), key) != 1)
            c.failStale(kStale);
    }});

// A new row of a temporary local list.
const bool r3 = Procedures::add({
    QStringLiteral("SP_tGharardadHaLocal_Insert"),
    pricelists::rowParameterNames(),
    {QStringLiteral("GharardadHaSN")},
    [](ProcedureContext &c) {
        const int user = c.actingUser(u"iUserid");
        pricelists::requireRight(c, QStringLiteral("tGharardadHaLocal"), Rights::Insert);
        const Key fraction = ProcedureArgs::requireKey(c, u"GharardadHaSN", kSite).fraction();
        requireLocal(c, u"GharardadId");
        Database &db = c.db();
        QVariantMap values = insertValues(c, pricelists::rowColumns(), QStringLiteral("GharardadHaSN"));
        pricelists::guardInsert(db, QStringLiteral("tGharardadHaLocal"), values);
        values.insert(QStringLiteral("iUserid"), user);
        values.insert(QStringLiteral("idate"), db::serverToday(db));
        const Key key =
            Keys::insert(db, QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadHaSN"), fraction, values);
        c.setOutput(QStringLiteral("GharardadHaSN"), kv(key));
    }});

// Final: a temporary local list with rows, by a user who may change local
// lists. `Vaziyat`, when given, is the status the screen showed: a list made
// final meanwhile by another workstation is refused as changed.
const bool r4 = Procedures::add({
    QStringLiteral("SP_MakeGharardadLocalFinal_II"),
    {QStringLiteral("GharardadSN"), QStringLiteral("UserID"), QStringLiteral("Vaziyat")},
    {},
    [](ProcedureContext &c) {
        const int user = c.actingUser();
        pricelists::requireRight(c, QStringLiteral("tGharardadLocal"), Rights::Update);
        const StoredLocal l = requireLocal(c, u"GharardadSN");
        const QVariant shown = c.param(u"Vaziyat");
        if (l.final())
            c.fail(shown.isValid() && !shown.isNull() && shown.toInt() != pricelists::kFinal ? kStale
                                                                                              : pricelists::finalLocked());
        Database &db = c.db();
        if (!hasRows(db, kv(l.key)))
            c.fail(kNoRows);
        if (db.exec(QStringLiteral("UPDATE tGharardadLocal SET Vaziyat = 2, uUserid = ?, uDate = ?"
                                   " WHERE GharardadSN = ? AND Vaziyat = 1"),
                    {user, db::serverToday(db), kv(l.key)})
            != 1)
            c.failStale(kStale);
    }});

} // namespace
