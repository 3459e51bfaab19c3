// The write guards of raw-material formulas and label structures: whatever a
// screen showed, a final formula with its lines, a final paper with its
// by-products and a final parameter value change only for the super user,
// temporary ones for whoever holds the table's right. A formula needs its
// execution date, a line stays on its formula and a by-product on its
// paper, a label keeps one standard paper, and a parameter value is one of
// its parameter's values. Their goods are those the screens' lists offer
// (GoodsChoices): a formula makes a raw material of raw materials, a label
// structure is of labels, printed on label papers. A formula line's
// percentage is computed from its amount by the write; a formula's and a
// paper's day of entry is the server's.

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "structures/GoodsChoices.h"
#include "structures/LabelRules.h"
#include "structures/StructureCodes.h"
#include "structures/VersionRules.h"

namespace {

using namespace db;
using namespace structures;

const QString kNoRight = QStringLiteral("شما مجاز به اين تغيير نيستيد");
const QString kFinalFormula = QStringLiteral("فرمول نهايي و مواد آن را فقط مدير سيستم تغيير مي دهد");
const QString kFinalLabel = QStringLiteral("مشخصات نهايي اتيكت را فقط مدير سيستم تغيير مي دهد");
const QString kGone = QStringLiteral("اين رديف ديگر وجود ندارد");

Rights::Bit bitOf(GuardedWrite::Op op)
{
    return op == GuardedWrite::Insert ? Rights::Insert : op == GuardedWrite::Update ? Rights::Update : Rights::Delete;
}

// The stored row of `table` keyed `key`; refuses when it is gone.
RecordSet stored(Database &db, const QString &columns, const QString &table, const QString &keyColumn,
                 const QVariant &key)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, table, keyColumn), {key});
    if (rs.isEmpty())
        WriteGuards::refuse(kGone);
    return rs;
}

// The value a write gives `column` (an insert, or an update that changes
// it); empty when it gives none.
std::optional<QVariant> written(const GuardedWrite &w, QStringView column)
{
    if (w.op == GuardedWrite::Delete || (w.op == GuardedWrite::Update && !w.changes(column)))
        return std::nullopt;
    const QVariant v = w.value(column);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v;
}

// The goods a write names in `column`, one of `choices`.
void requireGoods(Database &db, const GuardedWrite &w, QStringView column, const suppliers::Condition &choices,
                  const QString &refusal)
{
    if (const auto goods = written(w, column); goods && !offered(db, *goods, choices))
        WriteGuards::refuse(refusal);
}

const QString kNotRawMaterial = QStringLiteral("كالاي فرمول و مواد آن بايد از مواد اوليه باشند");
const QString kNotLabel = QStringLiteral("اين كالا اتيكت نيست");

// A written row's value of `column`: the new one when the write gives it,
// else the stored one.
QVariant after(const GuardedWrite &w, const RecordSet &row, QStringView column)
{
    return w.changes(column) || w.op == GuardedWrite::Insert ? w.value(column) : row.value(0, column);
}

void decide(Database &db, int vaziat, const QString &item, GuardedWrite::Op op, const QString &finalRefusal)
{
    if (const auto refusal = refusalToChange(db, vaziat, item, bitOf(op), finalRefusal, kNoRight))
        WriteGuards::refuse(*refusal);
}

// A row with a status of its own: a new one by the status it is given
// (temporary when none), a stored one by the status it has.
void guardOwnStatus(Database &db, const GuardedWrite &w, const QString &keyColumn, const QString &statusColumn,
                    const QString &finalRefusal)
{
    int vaziat = Temporary;
    if (w.op == GuardedWrite::Insert) {
        const QVariant given = w.value(statusColumn);
        if (!given.isNull() && given.isValid())
            vaziat = given.toInt();
    } else {
        vaziat = int(stored(db, statusColumn, w.table, keyColumn, w.key).integer(0, statusColumn));
    }
    decide(db, vaziat, w.table, w.op, finalRefusal);
}

// A row that follows its parent's status; it stays on its parent.
void guardChild(Database &db, const GuardedWrite &w, const QString &keyColumn, const QString &parentColumn,
                const QString &parentTable, const QString &parentKey, const QString &statusColumn,
                const QString &finalRefusal)
{
    QVariant parent = w.value(parentColumn);
    if (w.op != GuardedWrite::Insert) {
        parent = stored(db, parentColumn, w.table, keyColumn, w.key).value(0, parentColumn);
        if (w.op == GuardedWrite::Update && w.changes(parentColumn))
            WriteGuards::refuse(QStringLiteral("اين رديف به رديف ديگري منتقل نمي شود"));
    }
    const int vaziat = int(stored(db, statusColumn, parentTable, parentKey, parent).integer(0, statusColumn));
    decide(db, vaziat, w.table, w.op, finalRefusal);
}

void guardFormula(Database &db, const GuardedWrite &w)
{
    guardOwnStatus(db, w, QStringLiteral("SakhtarMavadSN"), QStringLiteral("Vaziyat"), kFinalFormula);
    if ((w.op == GuardedWrite::Insert || w.changes(u"EjraDate")) && w.value(u"EjraDate").toString().trimmed().isEmpty())
        WriteGuards::refuse(kMsgFormulaDateRequired);
    requireGoods(db, w, u"KalaID", formulaGoods(false, QStringLiteral("k.")), kNotRawMaterial);
}

void guardFormulaLine(Database &db, const GuardedWrite &w)
{
    guardChild(db, w, QStringLiteral("SakhtarMavadHaSN"), QStringLiteral("SakhtarMavadID"),
               QStringLiteral("tSakhtarMavad"), QStringLiteral("SakhtarMavadSN"), QStringLiteral("Vaziyat"),
               kFinalFormula);
    requireGoods(db, w, u"KalaID", formulaGoods(true, QStringLiteral("k.")), kNotRawMaterial);
}

void guardPaper(Database &db, const GuardedWrite &w)
{
    guardOwnStatus(db, w, QStringLiteral("SakhtarLabelSN"), QStringLiteral("Vaziyat"), kFinalLabel);
    if (w.op == GuardedWrite::Delete)
        return;
    requireGoods(db, w, u"KalaID", labelGoods(QStringLiteral("k.")), kNotLabel);
    if (const auto paper = written(w, u"GorooheKalaID"); paper && !labelPaper(db, *paper))
        WriteGuards::refuse(QStringLiteral("اين كالا از كاغذهاي اتيكت نيست"));
    const RecordSet row = w.op == GuardedWrite::Insert
        ? RecordSet()
        : stored(db, QStringLiteral("KalaID, Standard"), w.table, QStringLiteral("SakhtarLabelSN"), w.key);
    if (after(w, row, u"Standard").toInt() != 1)
        return;
    // Two workstations marking papers of one label wait here for each other.
    const Key label = Key::fromVariantOrZero(after(w, row, u"KalaID"));
    lockGoods(db, label);
    if (otherStandardPaper(db, label, Key::fromVariantOrZero(w.op == GuardedWrite::Insert ? QVariant() : w.key)))
        WriteGuards::refuse(kMsgOneStandardPaper);
}

void guardByProduct(Database &db, const GuardedWrite &w)
{
    guardChild(db, w, QStringLiteral("SakhtarLabelHaSN"), QStringLiteral("SakhtarLabelID"),
               QStringLiteral("tSakhtarLabel"), QStringLiteral("SakhtarLabelSN"), QStringLiteral("Vaziyat"),
               kFinalLabel);
    requireGoods(db, w, u"KalaID", labelGoods(QStringLiteral("k.")), kNotLabel);
}

void guardParameterValue(Database &db, const GuardedWrite &w)
{
    guardOwnStatus(db, w, QStringLiteral("LabelXParamSN"), QStringLiteral("Vaziat"), kFinalLabel);
    if (w.op == GuardedWrite::Delete)
        return;
    requireGoods(db, w, u"KalaID", labelGoods(QStringLiteral("k.")), kNotLabel);
    const RecordSet row = w.op == GuardedWrite::Insert
        ? RecordSet()
        : stored(db, QStringLiteral("LabelParamID, LabelParamHaID"), w.table, QStringLiteral("LabelXParamSN"), w.key);
    const QVariant value = after(w, row, u"LabelParamHaID");
    if (value.isNull() || !value.isValid())
        return;
    const RecordSet owner =
        db.query(QStringLiteral("SELECT LabelParamID FROM tLabelParamHa WHERE LabelParamHaSN = ?"), {value});
    if (owner.isEmpty() || owner.key(0, u"LabelParamID") != Key::fromVariantOrZero(after(w, row, u"LabelParamID")))
        WriteGuards::refuse(kMsgValueOfOtherParameter);
}

// A line's percentage follows its amount as stored, whatever the writer
// gave for it.
void linePercent(Database &db, const GuardedWrite &w)
{
    const RecordSet row =
        db.query(QStringLiteral("SELECT Meghdar, Darsad FROM tSakhtarMavadHa WHERE SakhtarMavadHaSN = ?"), {w.key});
    if (row.isEmpty())
        return;
    const std::optional<Decimal> percent = formulaPercent(row.value(0, u"Meghdar"));
    if (percent == Decimal::fromVariant(row.value(0, u"Darsad")))
        return;
    db.exec(QStringLiteral("UPDATE tSakhtarMavadHa SET Darsad = ? WHERE SakhtarMavadHaSN = ?"),
            {percent ? QVariant::fromValue(*percent) : QVariant(), w.key});
}

const bool g1 = WriteGuards::add(QStringLiteral("tSakhtarMavad"), guardFormula);
const bool g2 = WriteGuards::add(QStringLiteral("tSakhtarMavadHa"), guardFormulaLine);
const bool g3 = WriteGuards::add(QStringLiteral("tSakhtarLabel"), guardPaper);
const bool g4 = WriteGuards::add(QStringLiteral("tSakhtarLabelHa"), guardByProduct);
const bool g5 = WriteGuards::add(QStringLiteral("tLabelXParam"), guardParameterValue);
const bool f1 = WriteGuards::addFollowUp(QStringLiteral("tSakhtarMavadHa"), linePercent);
const bool d1 = WriteGuards::addEntryDay(QStringLiteral("tSakhtarMavad"), QStringLiteral("SakhtarMavadSN"),
                                         QStringLiteral("DateSabt"));
const bool d2 = WriteGuards::addEntryDay(QStringLiteral("tSakhtarLabel"), QStringLiteral("SakhtarLabelSN"),
                                         QStringLiteral("DateSabt"));

} // namespace
