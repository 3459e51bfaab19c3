// The procedures of structure versions: insert and update of the structure
// data view (version number, save check and rights decided here, under the
// goods' lock), the copy of a version into a new temporary one, and the
// acted-on mark of a final version.

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/RowLock.h"
#include "db/ServerToday.h"
#include "structures/GoodsChoices.h"
#include "structures/StructureCodes.h"
#include "structures/VersionRules.h"

namespace {

using namespace db;
using namespace structures;

const QString kGone = QStringLiteral("اين نسخه ساختار ديگر وجود ندارد");
const QString kChangedMeanwhile = QStringLiteral("وضعيت اين نسخه در اين فاصله تغيير كرده است");

// Whether a value of the row was left out: none, or blank text. A number
// the screen sends (a Decimal reads as no text) is given.
bool notGiven(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A number of the row that may be left empty (NULL); unreadable text refuses.
QVariant optionalDecimal(ProcedureContext &c, QStringView name, const QString &label)
{
    const QVariant v = c.param(name);
    if (notGiven(v))
        return {};
    const auto d = Decimal::fromVariant(v);
    if (!d)
        c.fail(QStringLiteral("%1 نادرست است").arg(label));
    return QVariant::fromValue(*d);
}

// A code of the row: `fallback` when not given; anything outside `allowed`
// refuses with `message`.
int code(ProcedureContext &c, QStringView name, int fallback, std::initializer_list<int> allowed, const QString &message)
{
    const QVariant v = c.param(name);
    if (notGiven(v))
        return fallback;
    const auto d = Decimal::fromVariant(v);
    if (!d || d->units() % Decimal::One != 0 || std::find(allowed.begin(), allowed.end(), int(d->wholePart())) == allowed.end())
        c.fail(message);
    return int(d->wholePart());
}

QString ejraDate(ProcedureContext &c)
{
    const QString date = c.text(u"EjraDate").trimmed();
    if (date.isEmpty())
        c.fail(kMsgDateRequired);
    if (!jalali::parse8(date))
        c.fail(QStringLiteral("تاريخ اجرا نادرست است"));
    return date;
}

void refuseUnless(ProcedureContext &c, const std::optional<QString> &refusal)
{
    if (refusal)
        c.fail(*refusal);
}

// The values of a version the caller may set; the goods, number and stamp
// are the procedure's.
struct Given {
    Key goods;
    QString date;
    int vaziat, isDone, noeSakhtar;
    QVariant vazn, taghrib;
};

// `storedVaziat`: the version's stored status (temporary for a new one).
Given given(ProcedureContext &c, int storedVaziat, int storedIsDone)
{
    Given g;
    g.goods = ProcedureArgs::requireKey(c, u"KalaID", QStringLiteral("كالا"));
    if (!offered(c.db(), QVariant::fromValue(g.goods)))
        c.fail(QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
    g.date = ejraDate(c);
    g.vaziat = code(c, u"Vaziat", Temporary, {Temporary, Final},
                    QStringLiteral("وضعيت نسخه فقط موقت يا نهايي است"));
    g.isDone = code(c, u"IsDone", storedIsDone, {NotDone, Done},
                    QStringLiteral("وضعيت اقدام فقط اقدام نشده يا اقدام شده است"));
    // Back to temporary: the version is no longer acted on.
    if (storedVaziat == Final && g.vaziat == Temporary)
        g.isDone = NotDone;
    g.noeSakhtar = code(c, u"NoeSakhtar", Bottle, {Bottle, Cap}, QStringLiteral("نوع ساختار فقط بطري يا درب است"));
    g.vazn = optionalDecimal(c, u"Vazn", QStringLiteral("وزن"));
    g.taghrib = optionalDecimal(c, u"Taghrib", QStringLiteral("تقريب"));
    if (g.isDone == Done && g.vaziat != Final)
        c.fail(QStringLiteral("فقط نسخه نهايي اقدام شده مي شود"));
    // Acted on is set by its own command; only the super user writes it here.
    if (g.isDone != storedIsDone && !c.db().session().superUser())
        c.fail(QStringLiteral("وضعيت اقدام فقط با دكمه «اقدام شد» تغيير مي كند"));
    return g;
}

// The save check under the goods' lock; refuses with its message.
void check(ProcedureContext &c, Key key, const Given &g, int noskheh, bool numberedNow)
{
    refuseUnless(c, saveCheck(c.db(), {key, g.goods, numberedNow ? 0 : noskheh, g.date, g.vaziat}));
}

const QStringList kVersionColumns = {QStringLiteral("SakhtarSN"), QStringLiteral("NoeSakhtar"), QStringLiteral("KalaID"),
                                     QStringLiteral("Noskheh"),   QStringLiteral("EjraDate"),   QStringLiteral("Vazn"),
                                     QStringLiteral("Taghrib"),   QStringLiteral("Vaziat"),     QStringLiteral("UserID_Name"),
                                     QStringLiteral("DateSabt"),  QStringLiteral("IsDone")};

// A new version: SakhtarSN brings the key's fraction; the new key comes back
// in SakhtarSN. The number is the goods' next one, whatever was sent.
const bool r1 = Procedures::add({
    QStringLiteral("__SP_tSakhtar_Insert"),
    kVersionColumns,
    {QStringLiteral("SakhtarSN")},
    [](ProcedureContext &c) {
        const Key fraction = ProcedureArgs::requireKey(c, u"SakhtarSN", QStringLiteral("شناسه محل")).fraction();
        c.session();
        Database &db = c.db();
        refuseUnless(c, refusalToChange(db, Temporary, QStringLiteral("tSakhtar"), Rights::Insert));
        const Given g = given(c, Temporary, NotDone);
        lockGoods(db, g.goods);
        check(c, Key(), g, 0, true);
        const int noskheh = nextNoskheh(db, g.goods);
        const Key key = Keys::insert(db, QStringLiteral("tSakhtar"), QStringLiteral("SakhtarSN"), fraction,
                                     {{QStringLiteral("KalaID"), QVariant::fromValue(g.goods)},
                                      {QStringLiteral("Noskheh"), noskheh},
                                      {QStringLiteral("EjraDate"), g.date},
                                      {QStringLiteral("Vazn"), g.vazn},
                                      {QStringLiteral("Taghrib"), g.taghrib.isNull() ? QVariant(0) : g.taghrib},
                                      {QStringLiteral("NoeSakhtar"), g.noeSakhtar},
                                      {QStringLiteral("Vaziat"), g.vaziat},
                                      {QStringLiteral("IsDone"), g.isDone},
                                      {QStringLiteral("UserID_Name"), registrarStamp(db)},
                                      {QStringLiteral("DateSabt"), db::serverToday(db)}});
        c.setOutput(QStringLiteral("SakhtarSN"), QVariant::fromValue(key));
    }});

// A version changed: a final one only by the super user, a temporary one by
// whoever holds the update right. Back to temporary clears the acted-on
// mark; a version moved to another goods takes that goods' next number.
const bool r2 = Procedures::add({
    QStringLiteral("__SP_tSakhtar_Update"),
    kVersionColumns,
    {},
    [](ProcedureContext &c) {
        const Key key = ProcedureArgs::requireKey(c, u"SakhtarSN", QStringLiteral("نسخه ساختار"));
        c.session();
        Database &db = c.db();
        const QString sql =
            QStringLiteral("SELECT KalaID, Noskheh, Vaziat, IsDone FROM tSakhtar WHERE SakhtarSN = ?") + forUpdate(db);
        const RecordSet stored = db.query(sql, {QVariant::fromValue(key)});
        if (stored.isEmpty())
            c.fail(kGone);
        const int storedVaziat = int(stored.integer(0, u"Vaziat"));
        const int storedIsDone = stored.value(0, u"IsDone").isNull() ? NotDone : int(stored.integer(0, u"IsDone"));
        refuseUnless(c, refusalToChange(db, storedVaziat, QStringLiteral("tSakhtar"), Rights::Update));
        const Given g = given(c, storedVaziat, storedIsDone);
        const Key storedGoods = stored.key(0, u"KalaID");
        lockGoods(db, g.goods);
        const bool otherGoods = g.goods != storedGoods;
        const int noskheh = otherGoods ? nextNoskheh(db, g.goods) : int(stored.integer(0, u"Noskheh"));
        check(c, key, g, noskheh, false);
        const int n = db.exec(QStringLiteral("UPDATE tSakhtar SET KalaID = ?, Noskheh = ?, EjraDate = ?, Vazn = ?,"
                                             " Taghrib = ?, NoeSakhtar = ?, Vaziat = ?, IsDone = ?"
                                             " WHERE SakhtarSN = ? AND Vaziat = ?"),
                              {QVariant::fromValue(g.goods), noskheh, g.date, g.vazn, g.taghrib, g.noeSakhtar, g.vaziat,
                               g.isDone, QVariant::fromValue(key), storedVaziat});
        if (n != 1)
            c.failStale(kChangedMeanwhile);
    }});

// A copy of a version with its lines as the goods' next version, temporary
// and not acted on, entered by the logged-in user (the user text a caller
// sends is not taken); the new key comes back in NewSakhtarSN.
const bool r3 = Procedures::add({
    QStringLiteral("__SP_CopyVersion"),
    {QStringLiteral("SakhtarSN"), QStringLiteral("UserID_Name")},
    {QStringLiteral("NewSakhtarSN")},
    [](ProcedureContext &c) {
        const Key source = ProcedureArgs::requireKey(c, u"SakhtarSN", QStringLiteral("نسخه ساختار"));
        c.session();
        Database &db = c.db();
        refuseUnless(c, refusalToChange(db, Temporary, QStringLiteral("tSakhtar"), Rights::Insert));
        const RecordSet src = db.query(QStringLiteral("SELECT KalaID, EjraDate, Vazn, Taghrib, NoeSakhtar FROM tSakhtar"
                                                      " WHERE SakhtarSN = ?"),
                                       {QVariant::fromValue(source)});
        if (src.isEmpty())
            c.fail(kGone);
        const Key goods = src.key(0, u"KalaID");
        lockGoods(db, goods);
        const Key key = Keys::insert(db, QStringLiteral("tSakhtar"), QStringLiteral("SakhtarSN"), source.fraction(),
                                     {{QStringLiteral("KalaID"), QVariant::fromValue(goods)},
                                      {QStringLiteral("Noskheh"), nextNoskheh(db, goods)},
                                      {QStringLiteral("EjraDate"), src.value(0, u"EjraDate")},
                                      {QStringLiteral("Vazn"), src.value(0, u"Vazn")},
                                      {QStringLiteral("Taghrib"), src.value(0, u"Taghrib")},
                                      {QStringLiteral("NoeSakhtar"), src.value(0, u"NoeSakhtar")},
                                      {QStringLiteral("Vaziat"), int(Temporary)},
                                      {QStringLiteral("IsDone"), int(NotDone)},
                                      {QStringLiteral("UserID_Name"), registrarStamp(db)},
                                      {QStringLiteral("DateSabt"), db::serverToday(db)}});
        const RecordSet lines = db.query(QStringLiteral("SELECT AvaliehKalaID, Meghdar FROM tSakhtarHa WHERE SakhtarID = ?"
                                                        " ORDER BY SakhtarHaSN"),
                                         {QVariant::fromValue(source)});
        for (int i = 0; i < lines.rowCount(); ++i)
            Keys::insert(db, QStringLiteral("tSakhtarHa"), QStringLiteral("SakhtarHaSN"), source.fraction(),
                         {{QStringLiteral("SakhtarID"), QVariant::fromValue(key)},
                          {QStringLiteral("AvaliehKalaID"), lines.value(i, u"AvaliehKalaID")},
                          {QStringLiteral("Meghdar"), lines.value(i, u"Meghdar")}});
        c.setOutput(QStringLiteral("NewSakhtarSN"), QVariant::fromValue(key));
    }});

// "Acted on": a final version not yet acted on becomes acted on. Whoever
// may see the versions may use it; the status condition is in the UPDATE.
const bool r4 = Procedures::add({
    QStringLiteral("__SP_tSakhtar_IsDone"),
    {QStringLiteral("SakhtarSN")},
    {},
    [](ProcedureContext &c) {
        const Key key = ProcedureArgs::requireKey(c, u"SakhtarSN", QStringLiteral("نسخه ساختار"));
        Database &db = c.db();
        if (!Rights::holds(db, c.session(), QStringLiteral("tSakhtar"), Rights::Enabled))
            c.failRight(QStringLiteral("شما مجاز به ديدن ساختارها نيستيد"));
        const int n = db.exec(QStringLiteral("UPDATE tSakhtar SET IsDone = ? WHERE SakhtarSN = ? AND Vaziat = ?"
                                             " AND (IsDone IS NULL OR IsDone = ?)"),
                              {int(Done), QVariant::fromValue(key), int(Final), int(NotDone)});
        if (n != 1)
            c.fail(QStringLiteral("اين نسخه نهايي نشده يا قبلا اقدام شده است"));
    }});

} // namespace
