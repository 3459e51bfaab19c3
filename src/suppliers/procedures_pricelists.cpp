// The procedures of the approved price lists: insert and delete of a list,
// insert of a row, sending into the approval chain, the stage moves, making
// final, the amendment copy, the bulk row commands, the taxable flag of a
// goods in the stores' data and the request to send the lists to the
// stores. Each re-reads the stored list in its own transaction and repeats
// the state it decided by in its UPDATE.

#include "db/Bind.h"
#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/InsertColumns.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "suppliers/PriceListGuards.h"
#include "suppliers/PriceListProcedures.h"
#include "suppliers/PriceLists.h"

namespace {

using namespace db;
using namespace suppliers::pricelists;
using enum ColumnKind;

const QString kList = QStringLiteral("قرارداد");
const QString kStale = QStringLiteral("وضعيت اين قرارداد در اين فاصله تغيير كرده است");
const QString kNoRight = QStringLiteral("شما مجاز به اين كار نيستيد");
const QString kNotAtStage = QStringLiteral("شما در مرحله فعلي اين قرارداد دسترسي نداريد");
const QString kNoRows = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");
const QString kAlreadySent = QStringLiteral("اين قرارداد قبلا براي تاييد ارسال شده است");
const QString kNotSent = QStringLiteral("اين قرارداد هنوز براي تاييد ارسال نشده است");
const QString kNoStages = QStringLiteral("مراحل گردش مصوبه ها تعريف نشده است");
const QString kNotNeighbour = QStringLiteral("مرحله مقصد، مرحله بعد يا قبل اين قرارداد نيست");
const QString kNotEnd = QStringLiteral("اين قرارداد در مرحله پاياني نيست");
const QString kNoReason = QStringLiteral("دليل برگشت داده نشده است");
const QString kNotFinal = QStringLiteral("فقط قرارداد نهايي اصلاحيه مي گيرد");
const QString kAmended = QStringLiteral("براي اين قرارداد قبلاً اصلاحيه صادر شده است.");
const QString kNoProduct = QStringLiteral("اين كالا در اطلاعات فروشگاهها تعريف نشده است");
const QString kTaxableChanged = QStringLiteral("مشمول ماليات بودن اين كالا در اين فاصله تغيير كرده است");
constexpr int kReasonWidth = 500; // Cycle.ReasonDsc

// The stored list the call names, held until the call ends: its rows,
// stores and status move one after the other.
StoredList requireList(ProcedureContext &c)
{
    const Key sn = ProcedureArgs::requireKey(c, u"GharardadSN", kList);
    const std::optional<StoredList> l = storedList(c.db(), kv(sn), true);
    if (!l)
        c.fail(listGone());
    return *l;
}

void requireTemporary(ProcedureContext &c, const StoredList &l)
{
    if (l.final())
        c.fail(finalLocked());
}

// The number of a list that starts on `date`, confirmed under its year's lock.
qint64 confirmedNumber(ProcedureContext &c, const QString &date, qint64 proposed)
{
    return suppliers::pricelists::confirmedNumber(c, numberSeries, date, proposed);
}

// One referral: the stage the list went to, who sent it, why, in order.
void recordCycle(Database &db, const StoredList &l, const Key &stage, int user, const QString &reason,
                 const QString &date)
{
    const qint64 priority =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(Priority), 0) + 1 FROM Cycle WHERE GharardadID = ?"), {kv(l.key)})
            .toLongLong();
    QVariantMap values{{QStringLiteral("GharardadID"), kv(l.key)}, {QStringLiteral("StatusId"), kv(stage)},
                       {QStringLiteral("UserId"), user},           {QStringLiteral("Priority"), priority},
                       {QStringLiteral("iUserid"), user},          {QStringLiteral("iDate"), date}};
    if (!reason.isEmpty())
        values.insert(QStringLiteral("ReasonDsc"), reason.left(kReasonWidth));
    Keys::insert(db, QStringLiteral("Cycle"), QStringLiteral("CycleId"), l.key.fraction(), values);
}

// Moves a temporary list from its stored stage (`from`, empty: none) to
// `to`; refuses when another workstation moved it meanwhile.
void moveStage(ProcedureContext &c, const StoredList &l, const std::optional<Key> &from, const Key &to, int user,
               const QString &date)
{
    QString sql = QStringLiteral("UPDATE tGharardad SET StatusId = ?, uUserid = ?, uDate = ?"
                                 " WHERE GharardadSN = ? AND Vaziyat = 1 AND IsProduction = 0 AND ");
    QVariantList params{kv(to), user, date, kv(l.key)};
    if (from) {
        sql += QStringLiteral("StatusId = ?");
        params << kv(*from);
    } else {
        sql += QStringLiteral("StatusId IS NULL");
    }
    if (c.db().exec(sql, params) != 1)
        c.failStale(kStale);
}

// The stage the screen showed, when it says: a list moved since is refused.
void requireShownStage(ProcedureContext &c, const StoredList &l)
{
    const QVariant shown = c.param(u"OldStatusId");
    if (!shown.isValid() || shown.isNull())
        return;
    if (Key::fromVariant(shown) != l.stage)
        c.failStale(kStale);
}

Stage requireActingStage(ProcedureContext &c, const StoredList &l, int user)
{
    if (!l.stage)
        c.fail(kNotSent);
    const std::optional<Stage> at = stage(c.db(), kv(*l.stage));
    if (!at || !actsAt(c.db(), user, at->id))
        c.fail(kNotAtStage);
    return *at;
}

const InsertColumn kHeaderColumns[] = {
    {"GharardadSN", Number},
    {"GharardadNO", Integer},
    {"Sharh", Text},
    {"NoeGharardadID", Number},
    {"TarafeGharardadID", Number},
    {"AzDate", Text},
    {"TaDate", Text},
    {"LimitId", Number},
    {"KelvandarID", Number},
    {"MinPrice", Number},
    {"DaysTasvieh", Integer},
    {"HireAmount", Number},
    {"res1f", Text},
    {"res2f", Text},
    {"res3f", Text},
    {"res4f", Text},
    {"res5f", Text},
};

// The status, stage, amendment and audit columns a data view hands along
// are taken as parameters and set by the procedure itself.
QStringList withStamps(QStringList names, std::initializer_list<const char *> more)
{
    for (const char *m : more)
        names << QString::fromLatin1(m);
    return names;
}

// A new list: temporary, without stage, version 1, numbered in its year.
const bool r1 = Procedures::add(
    {QStringLiteral("SP_tGharardad_Insert"),
     withStamps(parameterNames(kHeaderColumns),
                {"StatusId", "Vaziyat", "ParentId", "Version", "iUserid", "iDate", "uUserid", "uDate"}),
     {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO")},
     [](ProcedureContext &c) {
         const int user = c.actingUser(u"iUserid");
         requireRight(c, QStringLiteral("tGharardad"), Rights::Insert);
         const Key fraction = ProcedureArgs::requireKey(c, u"GharardadSN", QStringLiteral("شناسه محل")).fraction();
         Database &db = c.db();
         QVariantMap values = insertValues(c, kHeaderColumns, QStringLiteral("GharardadSN"));
         guardInsert(db, QStringLiteral("tGharardad"), values);
         const QString date = db::serverToday(db);
         values.insert(QStringLiteral("GharardadNO"), confirmedNumber(c, c.text(u"AzDate"), c.integer(u"GharardadNO")));
         values.insert(QStringLiteral("Vaziyat"), kTemporary);
         values.insert(QStringLiteral("Version"), 1);
         values.insert(QStringLiteral("iUserid"), user);
         values.insert(QStringLiteral("iDate"), date);
         const Key key =
             Keys::insert(db, QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), fraction, values);
         c.setOutput(QStringLiteral("GharardadSN"), kv(key));
         c.setOutput(QStringLiteral("GharardadNO"), values.value(QStringLiteral("GharardadNO")));
     }});

// A temporary list goes with its rows, its stores and its referrals.
const bool r2 = Procedures::add(
    {QStringLiteral("SP_tGharardad_Delete"), {QStringLiteral("GharardadSN")}, {}, [](ProcedureContext &c) {
         c.actingUser({});
         requireRight(c, QStringLiteral("tGharardad"), Rights::Delete);
         const StoredList l = requireList(c);
         requireTemporary(c, l);
         Database &db = c.db();
         // Nothing that took from the list or its rows is left without them.
         db::Consumptions::requireNoConsumers(db, QStringLiteral("tGharardad"), kv(l.key));
         const QVariantList key{kv(l.key)};
         db.exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), key);
         db.exec(QStringLiteral("DELETE FROM tGharardadKelvandar WHERE GharardadID = ?"), key);
         db.exec(QStringLiteral("DELETE FROM Cycle WHERE GharardadID = ?"), key);
         if (db.exec(
                 QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ? AND Vaziyat = 1 AND IsProduction = 0"),
                 key)
             != 1)
             c.failStale(kStale);
     }});

// A new row of a temporary list. The Excel import calls it by position, as
// SP_tGharardadha_Insert or tGharardadha_Insert.
void insertRow(ProcedureContext &c)
{
    const int user = c.actingUser(u"iUserid");
    requireRight(c, QStringLiteral("tGharardadHa"), Rights::Insert);
    const Key fraction = ProcedureArgs::requireKey(c, u"GharardadHaSN", QStringLiteral("شناسه محل")).fraction();
    const Key list = ProcedureArgs::requireKey(c, u"GharardadId", kList);
    Database &db = c.db();
    if (!storedList(db, kv(list)))
        c.fail(listGone());
    QVariantMap values = insertValues(c, rowColumns(), QStringLiteral("GharardadHaSN"));
    guardInsert(db, QStringLiteral("tGharardadHa"), values);
    values.insert(QStringLiteral("iUserid"), user);
    values.insert(QStringLiteral("idate"), db::serverToday(db));
    const Key key = Keys::insert(db, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"), fraction, values);
    c.setOutput(QStringLiteral("GharardadHaSN"), kv(key));
}

const bool r3 = Procedures::add(
    {QStringLiteral("SP_tGharardadHa_Insert"), rowParameterNames(), {QStringLiteral("GharardadHaSN")}, insertRow});
const bool r3b = Procedures::add(
    {QStringLiteral("tGharardadha_Insert"), rowParameterNames(), {QStringLiteral("GharardadHaSN")}, insertRow});

// Into the approval chain: a temporary list with rows and no stage gets the
// first stage.
const bool r4 = Procedures::add({QStringLiteral("SP_SendGharardadToKartable"),
                                 {QStringLiteral("GharardadSN"), QStringLiteral("UserID")},
                                 {},
                                 [](ProcedureContext &c) {
                                     const int user = c.actingUser();
                                     requireRight(c, QStringLiteral("tGharardad"), Rights::Update);
                                     const StoredList l = requireList(c);
                                     requireTemporary(c, l);
                                     if (l.stage)
                                         c.fail(kAlreadySent);
                                     Database &db = c.db();
                                     if (!hasRows(db, kv(l.key)))
                                         c.fail(kNoRows);
                                     const std::optional<Stage> first = firstStage(db);
                                     if (!first)
                                         c.fail(kNoStages);
                                     const QString date = db::serverToday(db);
                                     moveStage(c, l, std::nullopt, first->id, user, date);
                                     recordCycle(db, l, first->id, user, {}, date);
                                 }});

// One stage forward, or one back with a reason, by a user of the stored stage.
const bool r5 = Procedures::add({QStringLiteral("SP_SendGharardadToStatus"),
                                 {QStringLiteral("GharardadSN"), QStringLiteral("StatusId"), QStringLiteral("UserID"),
                                  QStringLiteral("ReasonDsc"), QStringLiteral("OldStatusId")},
                                 {},
                                 [](ProcedureContext &c) {
                                     const int user = c.actingUser();
                                     const StoredList l = requireList(c);
                                     requireTemporary(c, l);
                                     requireShownStage(c, l);
                                     const Key target =
                                         ProcedureArgs::requireKey(c, u"StatusId", QStringLiteral("مرحله مقصد"));
                                     const Stage at = requireActingStage(c, l, user);
                                     Database &db = c.db();
                                     const std::optional<Stage> next = nextStage(db, at);
                                     const std::optional<Stage> previous = previousStage(db, at);
                                     const QString reason = c.text(u"ReasonDsc").trimmed();
                                     if (previous && previous->id == target) {
                                         if (reason.isEmpty())
                                             c.fail(kNoReason);
                                     } else if (!next || next->id != target) {
                                         c.fail(kNotNeighbour);
                                     }
                                     const QString date = db::serverToday(db);
                                     moveStage(c, l, at.id, target, user, date);
                                     recordCycle(db, l, target, user, reason, date);
                                 }});

// Final, at the end stage, by a user of that stage.
const bool r6 = Procedures::add(
    {QStringLiteral("SP_MakeGharardadFinal_II"),
     {QStringLiteral("GharardadSN"), QStringLiteral("UserID"), QStringLiteral("OldStatusId")},
     {},
     [](ProcedureContext &c) {
         const int user = c.actingUser();
         const StoredList l = requireList(c);
         requireTemporary(c, l);
         requireShownStage(c, l);
         // The stage's row first: a change of which stage ends the chain,
         // under way on another workstation, is waited for and then seen.
         if (l.stage)
             db::lockRow(c.db(), QStringLiteral("Status"), QStringLiteral("StatusId"), kv(*l.stage));
         const Stage at = requireActingStage(c, l, user);
         if (!at.end)
             c.fail(kNotEnd);
         Database &db = c.db();
         // A row deleted while the list stood at its end stage leaves it
         // empty: an empty list is not made final.
         if (!hasRows(db, kv(l.key)))
             c.fail(kNoRows);
         const QString date = db::serverToday(db);
         if (db.exec(QStringLiteral("UPDATE tGharardad SET Vaziyat = 2, uUserid = ?, uDate = ?"
                                    " WHERE GharardadSN = ? AND Vaziyat = 1 AND StatusId = ? AND IsProduction = 0"),
                     {user, date, kv(l.key), kv(at.id)})
             != 1)
             c.failStale(kStale);
         recordCycle(db, l, at.id, user, {}, date);
     }});

// The amendment of a final list: a temporary copy with a new number, the
// next version, the rows and the stores, out of the chain. The list's
// oldest unused permit, if any, is marked used by it.
const bool r7 = Procedures::add(
    {QStringLiteral("SP_CopyGharardad"),
     {QStringLiteral("GharardadSN"), QStringLiteral("UserID")},
     {QStringLiteral("NewGharardadSN"), QStringLiteral("GharardadNO")},
     [](ProcedureContext &c) {
         const int user = c.actingUser();
         const StoredList l = requireList(c);
         Database &db = c.db();
         if (!Rights::holds(db, c.session(), QStringLiteral("tGharardad"), Rights::Update)
             && !(l.stage && actsAt(db, user, *l.stage)))
             c.failRight(kNoRight);
         if (!l.final())
             c.fail(kNotFinal);
         // Taking the list's row first makes a second amendment wait here,
         // then find the first one.
         db.exec(QStringLiteral("UPDATE tGharardad SET Version = Version WHERE GharardadSN = ?"), {kv(l.key)});
         if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ?"), {kv(l.key)}).toLongLong()
             > 0)
             c.fail(kAmended);
         const QString date = db::serverToday(db);
         const RecordSet head = db.query(
             QStringLiteral("SELECT Sharh, NoeGharardadID, TarafeGharardadID, AzDate, TaDate, LimitId, KelvandarID,"
                            " MinPrice, DaysTasvieh, HireAmount, res1f, res2f, res3f, res4f, res5f"
                            " FROM tGharardad WHERE GharardadSN = ?"),
             {kv(l.key)});
         QVariantMap values;
         for (const QString &column : head.columns()) {
             if (!head.value(0, column).isNull())
                 values.insert(column, head.value(0, column));
         }
         const qint64 number = confirmedNumber(c, head.text(0, u"AzDate"), 0);
         values.insert(QStringLiteral("GharardadNO"), number);
         values.insert(QStringLiteral("Vaziyat"), kTemporary);
         values.insert(QStringLiteral("ParentId"), kv(l.key));
         values.insert(QStringLiteral("Version"), l.version + 1);
         values.insert(QStringLiteral("iUserid"), user);
         values.insert(QStringLiteral("iDate"), date);
         const Key copy =
             Keys::insert(db, QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), l.key.fraction(), values);

         const RecordSet rows = db.query(
             QStringLiteral("SELECT GharardadHaSN, KalaID, Tedad, Price, PricePercent, Discount, DiscountPercent,"
                            " vDisPercent, Vat, VatPercent, AdsPercent, KasrPercent, SalePrice, SaleDiscountPercent,"
                            " res1f, res2f, res3f, res4f, res5f FROM tGharardadHa WHERE GharardadId = ?"
                            " ORDER BY GharardadHaSN"),
             {kv(l.key)});
         for (int r = 0; r < rows.rowCount(); ++r) {
             QVariantMap row{{QStringLiteral("GharardadId"), kv(copy)},
                             {QStringLiteral("iUserid"), user},
                             {QStringLiteral("idate"), date}};
             for (const QString &column : rows.columns()) {
                 if (column.compare(QLatin1String("GharardadHaSN"), Qt::CaseInsensitive) != 0
                     && !rows.value(r, column).isNull())
                     row.insert(column, rows.value(r, column));
             }
             Keys::insert(db, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"),
                          rows.key(r, u"GharardadHaSN").fraction(), row);
         }
         const RecordSet stores = db.query(
             QStringLiteral("SELECT GharardadKelvandarSN, KelvandarID FROM tGharardadKelvandar WHERE GharardadID = ?"
                            " ORDER BY GharardadKelvandarSN"),
             {kv(l.key)});
         for (int r = 0; r < stores.rowCount(); ++r)
             Keys::insert(db, QStringLiteral("tGharardadKelvandar"), QStringLiteral("GharardadKelvandarSN"),
                          stores.key(r, u"GharardadKelvandarSN").fraction(),
                          {{QStringLiteral("GharardadID"), kv(copy)},
                           {QStringLiteral("KelvandarID"), stores.value(r, u"KelvandarID")}});

         const QVariant permit = db.scalar(QStringLiteral("SELECT TableId FROM AutomaticDemandsEdits"
                                                          " WHERE GharardadId = ? AND EditDate = ''"
                                                          " ORDER BY Mojavezdate, TableId LIMIT 1"),
                                           {kv(l.key)});
         if (permit.isValid() && !permit.isNull()
             && db.exec(QStringLiteral("UPDATE AutomaticDemandsEdits SET EditDate = ?, EditUserId = ?"
                                       " WHERE TableId = ? AND EditDate = ''"),
                        {date, user, permit})
                 != 1)
             c.failStale(kStale);
         c.setOutput(QStringLiteral("NewGharardadSN"), kv(copy));
         c.setOutput(QStringLiteral("GharardadNO"), number);
     }});

// Every row of a temporary list goes.
const bool r8 = Procedures::add(
    {QStringLiteral("SP_DeleteGharardadRows"), {QStringLiteral("GharardadSN")}, {}, [](ProcedureContext &c) {
         c.actingUser({});
         requireRight(c, QStringLiteral("tGharardadHa"), Rights::Delete);
         const StoredList l = requireList(c);
         requireTemporary(c, l);
         db::Consumptions::requireNoConsumers(c.db(), QStringLiteral("tGharardad"), kv(l.key));
         c.db().exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), {kv(l.key)});
     }});

// The discount against duties on every row of a temporary list not yet sent.
const bool r9 = Procedures::add(
    {QStringLiteral("SP_SetGharardadDutyDiscount"), {QStringLiteral("GharardadSN")}, {}, [](ProcedureContext &c) {
         c.actingUser({});
         requireRight(c, QStringLiteral("tGharardadHa"), Rights::Update);
         const StoredList l = requireList(c);
         requireTemporary(c, l);
         if (l.stage)
             c.fail(kAlreadySent);
         c.db().exec(QStringLiteral("UPDATE tGharardadHa SET vDisPercent = 1 WHERE GharardadId = ?"), {kv(l.key)});
     }});

// Turns the taxable flag of a goods in the stores' product data, while it
// is still the one the screen showed. Gives the new flag.
const bool r10 = Procedures::add(
    {QStringLiteral("SP_SetProductTaxable"),
     {QStringLiteral("KalaID"), QStringLiteral("IsTaxable")},
     {QStringLiteral("IsTaxable")},
     [](ProcedureContext &c) {
         c.actingUser({});
         if (Rights::of(c.db(), c.session(), QStringLiteral("cmdMashmool")) == 0)
             c.failRight(kNoRight);
         const Key goods = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("كالا"));
         const int shown = ProcedureArgs::requireInteger(c, u"IsTaxable", QStringLiteral("مشمول ماليات")) != 0 ? 1 : 0;
         Database &db = c.db();
         const QString product = ProcedureArgs::table(db, QStringLiteral("Pos"), QStringLiteral("Product"));
         const QVariant stored =
             db.scalar(QStringLiteral("SELECT IsTaxable FROM %1 WHERE ProductId = ?").arg(product), {kv(goods)});
         if (!stored.isValid() || stored.isNull())
             c.fail(kNoProduct);
         const int next = 1 - shown;
         if (db.exec(QStringLiteral("UPDATE %1 SET IsTaxable = ? WHERE ProductId = ? AND IsTaxable = ?").arg(product),
                     {next, kv(goods), shown})
             != 1)
             c.failStale(kTaxableChanged);
         c.setOutput(QStringLiteral("IsTaxable"), next);
     }});

// The stores have no servers of their own here: the request to send the
// lists to them is recorded, with who asked and when.
const bool r11 = Procedures::add(
    {QStringLiteral("SP_StartReplication"), {}, {}, [](ProcedureContext &c) {
         const int user = c.actingUser({});
         Database &db = c.db();
         const QDateTime now = db.serverNow();
         Keys::insert(db, QStringLiteral("tReplicationRequest"), QStringLiteral("RequestId"),
                      Key::parse(u"0.101").value(),
                      {{QStringLiteral("UserId"), user},
                       {QStringLiteral("RequestDate"), jalali::compose8(jalali::fromQDate(now.date()))},
                       {QStringLiteral("RequestTime"), now.time().toString(QStringLiteral("HH:mm:ss"))}});
     }});

} // namespace
