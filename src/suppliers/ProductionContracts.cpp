/*
 * Holds the rules of production contracts for writes to tGharardad, whichever path a write comes
 * by. A guard judges each insert or update against the row as stored, a follow-up then derives
 * Mablagh from the saved row, and a delete procedure removes the child rows before the contract
 * itself. The guard and the follow-up share one payable calculation, so the amount that is checked
 * and the amount that is kept cannot differ. The table also holds rows that are not production
 * contracts, so each path tests IsProduction first. Static constants at the end register it all.
 */
#include "suppliers/ProductionContracts.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/References.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"
#include "suppliers/PriceListProcedures.h"

namespace suppliers::production {

using db::GuardedWrite;
using db::WriteGuards::refuse;

QStringList statusCaptions()
{
    // The position is Vaziyat less 1, so Vaziyat 3 reads index 2; reordering the list would
    // relabel stored contracts.
    return {QStringLiteral("باز"), QStringLiteral("باطل شده"), QStringLiteral("فسخ شده"), QStringLiteral("بسته ")};
}

Decimal payable(const QVariant &total, const QVariant &discount)
{
    // The result may be negative: 500 less 600 gives -100, which guardContract refuses.
    return Decimal::fromVariantOrZero(total) - Decimal::fromVariantOrZero(discount);
}

QVariant defaultSubUnit(const QStringList &visibleCodes)
{
    return visibleCodes.size() == 1 ? QVariant(visibleCodes.first()) : QVariant();
}

std::optional<QString> numberRefusal(db::Database &db, const QVariant &number, const QVariant &key)
{
    const QString text = number.isNull() ? QString() : number.toString().trimmed();
    if (text.isEmpty() || text == u"0")
        return QStringLiteral("شماره قرارداد وارد نشده است");
    // Only the ASCII digits pass, so a sign, a decimal point or Persian digits are refused before
    // the conversion below.
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return QStringLiteral("شماره قرارداد فقط از رقم تشكيل مي شود");
    // Eighteen digits stay below the 64-bit limit of about 9.22 x 10^18, so toLongLong cannot
    // overflow.
    if (text.size() > 18)
        return QStringLiteral("شماره قرارداد بيش از حد بزرگ است");
    // The contract's own row is left out, so saving it with its number unchanged is no duplicate.
    // A new contract passes 0 instead of a null key: in SQL a comparison with NULL is true for no
    // row, and duplicates would go unnoticed.
    if (!db.query(QStringLiteral("SELECT 1 FROM tGharardad WHERE GharardadNO = ? AND GharardadSN <> ?"),
                  {text.toLongLong(), key.isValid() && !key.isNull() ? key : QVariant(0)})
             .isEmpty())
        return QStringLiteral("شماره قرارداد %1 تكراري است").arg(text);
    return std::nullopt;
}

QString deleteProcedure()
{
    return QStringLiteral("SP_tGharardadTolid_Delete");
}

namespace {

QVariant stored(db::Database &db, const GuardedWrite &w, const char *column)
{
    // The column name becomes part of the SQL text, so callers must pass fixed names; only the key
    // is bound.
    return db.scalar(QStringLiteral("SELECT %1 FROM tGharardad WHERE GharardadSN = ?").arg(QLatin1String(column)),
                     {w.key});
}

bool isProduction(db::Database &db, const GuardedWrite &w)
{
    // An insert has no stored row yet, so the mark comes from the write itself.
    if (w.op == GuardedWrite::Insert)
        return w.value(u"IsProduction").toInt() == 1;
    // The stored mark counts, not the new one: an update that clears the mark still lands in the
    // guard and is refused there.
    return stored(db, w, "IsProduction").toInt() == 1;
}

void guardContract(db::Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete || !isProduction(db, w))
        return;
    if (w.op == GuardedWrite::Update && w.changes(u"IsProduction") && w.value(u"IsProduction").toInt() != 1)
        refuse(QStringLiteral("قرارداد توليد به مصوبه تبديل نمي شود"));
    if (w.op == GuardedWrite::Insert || w.changes(u"GharardadNO"))
        if (const auto refusal = numberRefusal(db, w.value(u"GharardadNO"), w.key))
            refuse(*refusal);
    // The payable amount is the total less the discount: never below zero.
    if (w.changes(u"JameKol") || w.changes(u"Takhfif")) {
        // The value the row will have after the write: the new one if the write sets it, else the
        // stored one. With 1000 and 100 stored, an update of Takhfif alone to 1200 is judged as
        // 1000 - 1200 = -200 and refused.
        const auto after = [&](const char *column) {
            const QString name = QString::fromLatin1(column);
            return w.op == GuardedWrite::Insert || w.changes(name) ? w.value(name) : stored(db, w, column);
        };
        if (payable(after("JameKol"), after("Takhfif")).isNegative())
            refuse(QStringLiteral("تخفيف قرارداد از جمع كل آن بيشتر است"));
    }
    // Its rows' receipt links were taken from the supplier's receipts.
    if (w.op == GuardedWrite::Update && w.changes(u"TarafeGharardadID")
        && Key::fromVariant(w.value(u"TarafeGharardadID")) != Key::fromVariant(stored(db, w, "TarafeGharardadID"))
        && !db.query(QStringLiteral("SELECT 1 FROM tGharardadHaXSanad x INNER JOIN tGharardadHa h"
                                    " ON h.GharardadHaSN = x.GharardadHaID WHERE h.GharardadId = ? LIMIT 1"),
                     {w.key})
                .isEmpty())
        refuse(QStringLiteral("رديفهاي اين قرارداد رسيد انبار دارند و طرف قرارداد قابل تغيير نمي باشد"));
}

// The payable amount follows the total and the discount in exact decimals.
void keepPayable(db::Database &db, const GuardedWrite &w)
{
    // Both figures are read back from the row, so a write that set only one of them still gives
    // the right amount.
    const db::RecordSet rs = db.query(QStringLiteral("SELECT JameKol, Takhfif, IsProduction FROM tGharardad"
                                                     " WHERE GharardadSN = ?"),
                                      {w.key});
    if (rs.isEmpty() || rs.value(0, u"IsProduction").toInt() != 1)
        return;
    db.exec(QStringLiteral("UPDATE tGharardad SET Mablagh = ? WHERE GharardadSN = ?"),
            {QVariant::fromValue(payable(rs.value(0, u"JameKol"), rs.value(0, u"Takhfif"))), w.key});
}

// A contract with everything under it; a cheque-request line naming it
// keeps it.
void deleteContract(db::ProcedureContext &c)
{
    c.actingUser({});
    pricelists::requireRight(c, QStringLiteral("tGharardad"), db::Rights::Delete);
    const Key key = db::ProcedureArgs::requireKey(c, u"GharardadSN", QStringLiteral("قرارداد"));
    db::Database &db = c.db();
    const QVariantList k{QVariant::fromValue(key)};
    // A missing row gives 0 here and fails like a row of another kind, before any child row is
    // touched.
    if (db.scalar(QStringLiteral("SELECT IsProduction FROM tGharardad WHERE GharardadSN = ?"), k).toInt() != 1)
        c.fail(QStringLiteral("اين قرارداد پيدا نشد"));
    // The rows are found through tGharardadHa, so these three tables must be emptied before it is.
    const QString rowsOf =
        QStringLiteral(" WHERE GharardadHaID IN (SELECT GharardadHaSN FROM tGharardadHa WHERE GharardadId = ?)");
    for (const char *table : {"tGharardadHaXSanad", "tGharardadHaXParam", "tZamanbandieTahvil"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) + rowsOf, k);
    db.exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), k);
    for (const char *table : {"tGharardadXParam", "tZamanbandiePardakht", "tAvarezeGharardad"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE GharardadID = ?").arg(QLatin1String(table)), k);
    // Comes after the child deletes, so the contract's own rows no longer count as references to
    // it.
    db::References::refuseDelete(db, QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), k.first());
    // The mark is tested again and the count must be 1, so a row that went meanwhile is reported,
    // not passed over.
    if (db.exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ? AND IsProduction = 1"), k) != 1)
        c.fail(QStringLiteral("اين قرارداد پيدا نشد"));
}

// A contract type's sum group: its Res2f as a whole number, else 0.
void typeGroup(db::ProcedureContext &c)
{
    const QVariant res2f = c.db().scalar(QStringLiteral("SELECT Res2f FROM tNoeGharardad WHERE NoeGharardadSN = ?"),
                                         {c.param(u"NoeGharardadSN")});
    // A missing type and an empty Res2f both become an empty text, which ends as group 0.
    const QString text = res2f.isNull() ? QString() : res2f.toString().trimmed();
    const auto d = Decimal::parse(text);
    c.setOutput(QStringLiteral("Group"), d ? int(d->wholePart()) : 0);
}

const bool g1 = db::WriteGuards::add(QStringLiteral("tGharardad"), guardContract);
const bool f1 = db::WriteGuards::addFollowUp(QStringLiteral("tGharardad"), keepPayable);
const bool p1 = db::Procedures::add({deleteProcedure(), {QStringLiteral("GharardadSN")}, {}, deleteContract});
const bool p2 = db::Procedures::add({QStringLiteral("_sp_Get_NoeGharardad_Group"),
                                     {QStringLiteral("NoeGharardadSN")},
                                     {QStringLiteral("Group")},
                                     typeGroup});

} // namespace

} // namespace suppliers::production
