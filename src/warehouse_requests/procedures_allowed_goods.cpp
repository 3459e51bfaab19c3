// The bulk commands of the goods allowed per request kind: every goods of a
// code range or of a group is allowed for a kind at once, or no longer
// allowed. Goods already allowed are skipped, so a second run adds nothing.

#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "warehouse_requests/AllowedGoods.h"

namespace {

using namespace db;
using namespace warehouse_requests;

// Names the rights item both commands check. It is spelled like the table, but the statements
// below write the table name out themselves, so changing one does not change the other.
const QString kItem = QStringLiteral("tDarkhastXKala_");

// Accepts a kind only when a row of tTKhadamat has that key and Res2f = 1; an unknown key and a
// kind without that mark end in the same message.
Key requireKind(ProcedureContext &c)
{
    const Key kind = ProcedureArgs::requireKey(c, u"TKhadamatID", QStringLiteral("نوع درخواست"));
    if (c.db()
            .query(QStringLiteral("SELECT 1 FROM tTKhadamat WHERE TKhadamatSN = ? AND Res2f = 1"),
                   {QVariant::fromValue(kind)})
            .isEmpty())
        c.fail(QStringLiteral("نوع درخواست مشخص نشده"));
    return kind;
}

// The goods the command names: a group when its key is not zero, else the
// code range.
Selection selectionOf(ProcedureContext &c)
{
    // With a group given, FromCode and ToCode are not read at all.
    const Key group = c.key(u"GorooheKalaID");
    if (!group.isZero())
        return goodsSelection({}, group);
    // An empty result must end the command here, because the last line dereferences range; the
    // code relies on c.fail not returning.
    const std::optional<GoodsRange> range = goodsRange(c.text(u"FromCode"), c.text(u"ToCode"));
    if (!range)
        c.fail(QStringLiteral("محدوده كالا درست تعريف نشده"));
    return goodsSelection(*range, {});
}

// Asks for Enabled together with the command's own bit, so the Insert or Delete right is tested
// along with the item being enabled.
void requireRight(ProcedureContext &c, int bit)
{
    if (!Rights::holds(c.db(), c.session(), kItem, Rights::Enabled | bit))
        c.failRight(QStringLiteral("شما مجاز به اين تغيير در كالاهاي مجاز درخواست نيستيد"));
}

// The const exists only so that the registration runs during static initialization. User, right,
// kind, Identifier and selection are all checked before the first insert, so a refused call adds
// no row.
const bool r1 = Procedures::add(
    {QStringLiteral("__SP_GroupInsert_tDarkhastXKala_"),
     {QStringLiteral("FromCode"), QStringLiteral("ToCode"), QStringLiteral("GorooheKalaID"),
      QStringLiteral("Identifier"), QStringLiteral("TKhadamatID"), QStringLiteral("IUserID"), QStringLiteral("IDate"),
      QStringLiteral("IHost"), QStringLiteral("UUserID"), QStringLiteral("UDate"), QStringLiteral("UHost")},
     {QStringLiteral("Added")},
     [](ProcedureContext &c) {
         const int user = c.actingUser(u"IUserID");
         requireRight(c, Rights::Insert);
         const Key kind = requireKind(c);
         // Only the fraction of this key is used: Keys::insert gets it for each new
         // DarkhastKalaSN.
         const Key fraction = ProcedureArgs::requireKey(c, u"Identifier", QStringLiteral("شناسه محل")).fraction();
         const Selection s = selectionOf(c);
         Database &db = c.db();
         // Placeholders are filled by position. The selection's condition stands before the NOT
         // EXISTS, so its values come first and the kind last.
         QVariantList params = s.params;
         params << QVariant::fromValue(kind);
         const RecordSet goods = db.query(
             QStringLiteral("SELECT vw_aKala.KalaSN FROM vw_aKala WHERE %1 AND NOT EXISTS"
                            " (SELECT 1 FROM tDarkhastXKala_ x WHERE x.KalaID = vw_aKala.KalaSN AND x.TKhadamatID = ?)"
                            " ORDER BY vw_aKala.KalaCode")
                 .arg(s.condition),
             params);
         // Each goods is inserted by its own call, as each row needs its own key. Of 10 goods in a
         // range with 4 already allowed, the query returns 6, six rows are inserted and Added is
         // 6.
         for (int r = 0; r < goods.rowCount(); ++r)
             Keys::insert(db, QStringLiteral("tDarkhastXKala_"), QStringLiteral("DarkhastKalaSN"), fraction,
                          {{QStringLiteral("TKhadamatID"), QVariant::fromValue(kind)},
                           {QStringLiteral("KalaID"), goods.value(r, u"KalaSN")},
                           {QStringLiteral("IUserID"), user},
                           // Stamped with the server's day, whatever day the
                           // screen passed.
                           {QStringLiteral("IDate"), db::clockToday()},
                           {QStringLiteral("IHost"), c.text(u"IHost")}});
         c.setOutput(QStringLiteral("Added"), goods.rowCount());
     }});

// Needs no row loop, since one DELETE covers the whole selection. Goods of the selection that were
// not allowed for the kind match no row and are not counted.
const bool r2 =
    Procedures::add({QStringLiteral("__SP_GroupDelete_tDarkhastXKala_"),
                     {QStringLiteral("FromCode"), QStringLiteral("ToCode"), QStringLiteral("GorooheKalaID"),
                      QStringLiteral("TKhadamatID")},
                     {QStringLiteral("Removed")},
                     [](ProcedureContext &c) {
                         // This command has no user parameter, so an empty name is passed and the
                         // returned user is not kept.
                         c.actingUser(QStringView());
                         requireRight(c, Rights::Delete);
                         const Key kind = requireKind(c);
                         const Selection s = selectionOf(c);
                         // The order is the reverse of the insert command: here the kind's
                         // placeholder comes before the selection's condition.
                         QVariantList params{QVariant::fromValue(kind)};
                         params += s.params;
                         const int removed = c.db().exec(
                             QStringLiteral("DELETE FROM tDarkhastXKala_ WHERE TKhadamatID = ? AND KalaID IN"
                                            " (SELECT vw_aKala.KalaSN FROM vw_aKala WHERE %1)")
                                 .arg(s.condition),
                             params);
                         c.setOutput(QStringLiteral("Removed"), removed);
                     }});

} // namespace
