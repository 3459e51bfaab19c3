// Random sequences of the writes of product structures, raw-material
// formulas, label parameters and structures, the mould register (its maker
// from the maker list and outside it, statuses, capacities, contractor
// periods) and the mould allocation run between them, as the structure clerk,
// the viewer, a buyer and the super user make them; the production plan
// changes beside them (its own system, stood in for by SQL), and suppliers
// are added and deleted (their unit links stay: a mould's maker is checked
// against the links its list offered). Every invariant of the structures and of
// the allocation's results is checked after every step.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/reads/StructureReads.h"
#include "support/writes/StructureWrites.h"
#include "support/writes/SupplierWrites.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "structures/AllocationQueries.h"
#include "structures/LabelRules.h"
#include "structures/MouldAllocation.h"

#include <QtTest>

using namespace testsupport;
using namespace testsupport::writes;
using namespace testsupport::writes::users;
using Target = rowkit::RowWriter::Target;

namespace {

// Each Target names the table and key column through which the steps below insert, update and
// delete. Of the targets declared here only this one names insert and update procedures; the
// others leave those places empty. The steps also reuse keyColumn and table to build their SELECT
// texts, so a wrong spelling breaks the choice of rows as well as the writes.
const Target kVersions{QStringLiteral("tSakhtar"),
                       QStringLiteral("SakhtarSN"),
                       QStringLiteral("__SP_tSakhtar_Insert"),
                       QStringLiteral("__SP_tSakhtar_Update"),
                       {},
                       key(u"0.101")};
// Version lines point to their version through SakhtarID, which holds a SakhtarSN of tSakhtar.
const Target kLines{QStringLiteral("tSakhtarHa"), QStringLiteral("SakhtarHaSN"), {}, {}, {}, key(u"0.101")};
const Target kFormulas{QStringLiteral("tSakhtarMavad"), QStringLiteral("SakhtarMavadSN"), {}, {}, {}, key(u"0.101")};
// Formula lines point to their formula through SakhtarMavadID. typedAtEdges recognises this target
// by its address, to add the computed percentage, so a copy of it would not get that treatment.
const Target kFormulaLines{
    QStringLiteral("tSakhtarMavadHa"), QStringLiteral("SakhtarMavadHaSN"), {}, {}, {}, key(u"0.101")};
const Target kParams{QStringLiteral("tLabelParam"), QStringLiteral("LabelParamSN"), {}, {}, {}, key(u"0.101")};
const Target kParamValues{QStringLiteral("tLabelParamHa"), QStringLiteral("LabelParamHaSN"), {}, {}, {}, key(u"0.101")};
const Target kPapers{QStringLiteral("tSakhtarLabel"), QStringLiteral("SakhtarLabelSN"), {}, {}, {}, key(u"0.101")};
const Target kByProducts{
    QStringLiteral("tSakhtarLabelHa"), QStringLiteral("SakhtarLabelHaSN"), {}, {}, {}, key(u"0.101")};
// Each row names a label goods, a parameter (LabelParamID) and mostly one value of it
// (LabelParamHaID). Both keys are stored, so a row can pair a parameter with a value that belongs
// to another one; several steps below try exactly that.
const Target kLabelValues{QStringLiteral("tLabelXParam"), QStringLiteral("LabelXParamSN"), {}, {}, {}, key(u"0.101")};
const Target kMouldStatuses{
    QStringLiteral("tGhalebVaziat"), QStringLiteral("GhalebVaziatSN"), {}, {}, {}, key(u"0.101")};
// Most key columns are the table's name without its leading t and with SN added, but not here, nor
// for tGhalebXSituation and tAlertSakhtarAccess_. The key column therefore has to be spelled out
// for each target.
const Target kSpecs{QStringLiteral("tGhalebXSpec"), QStringLiteral("GhalebSpecSN"), {}, {}, {}, key(u"0.101")};
const Target kMouldGoods{
    QStringLiteral("tTolidateGhaleb"), QStringLiteral("TolidateGhalebSN"), {}, {}, {}, key(u"0.101")};
const Target kSituations{QStringLiteral("tGhalebXSituation"), QStringLiteral("SituationSN"), {}, {}, {}, key(u"0.101")};
const Target kAlerts{QStringLiteral("tAlertSakhtarAccess_"), QStringLiteral("AlertSN"), {}, {}, {}, key(u"0.101")};
const Target kPeriods{
    QStringLiteral("tGhalebXPeymankar"), QStringLiteral("GhalebXPeymankarSN"), {}, {}, {}, key(u"0.101")};

// The material need list the allocation's result screen fills.
const QString kMaterialTable = QStringLiteral("Z_tmp_MavadRun");

// A goods of `types` (NoeKalaID keys, e.g. "1.101"), now and then any goods
// or a key of none.
QVariant goodsOf(WriteStep &s, const QString &types, int outsidePercent = 8)
{
    // A key from 90000 to 90099 with this site's fraction gives a write a goods reference that
    // should find no row. This draw comes before outsidePercent is looked at, so a caller passing
    // 0 still gets such a key in about 2 of 100 calls.
    if (s.chance(2))
        return kv(Key::compose(90000 + s.below(100), siteFraction()));
    // With the default of 8, about 8 in 100 of the remaining calls take a goods of whatever type
    // and activity. The others are held to the asked types and to IsActive up to 2. The types text
    // is put into the IN list as it stands, so it must be a comma-separated list of keys.
    const auto goods = s.chance(outsidePercent)
        ? anyRow(s, QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaSN"))
        : anyRow(s,
                 QStringLiteral("SELECT KalaSN FROM vw_aKala WHERE NoeKalaID IN (%1) AND IsActive <= 2"
                                " ORDER BY KalaSN")
                     .arg(types));
    // When no goods fits, the result is an invalid QVariant. newVersion and mouldGoods test
    // isValid on their own first choice before coming here, but what this function returns goes
    // into the row unchecked.
    return goods ? kv(goods->key(u"KalaSN")) : QVariant();
}

// The newest row of `target`'s table (`columns` read beside its key): when
// `way` < 8 changed as `change` gives it, else deleted.
void changeOrDeleteNewest(WriteStep &s, int way, const Target &target, const QString &columns, const QString &noun,
                          const QString &changeName, const std::function<QVariantMap(const PickedRow &)> &change)
{
    // The key column comes first and is also the sort column, newest key first. With columns empty
    // the text is "SELECT key FROM table ORDER BY key DESC"; otherwise the extra columns follow a
    // comma. A change function can read only the columns named here, beside the key.
    const auto row = s.pick(
        QStringLiteral("SELECT %1%2 FROM %3 ORDER BY %1 DESC")
            .arg(target.keyColumn, columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, target.table));
    if (!row)
        return s.skip(QStringLiteral("no ") + noun);
    // Callers use up the low values of a draw from 0 to 9 for their inserts and pass the rest on.
    // versionLine passes 6 to 9, so changing and deleting are equally likely; mouldGoods and
    // mouldPeriod pass 4 to 9, so 4 to 7 change and 8 and 9 delete.
    if (way < 8)
        s.updateRow(changeName, target, row->value(target.keyColumn), change(*row));
    else
        s.deleteRow(QStringLiteral("delete ") + noun, target, row->value(target.keyColumn));
}

// The structure clerk mostly, the super user, and the viewer who may only
// look.
void actAsClerkOrViewer(WriteStep &s)
{
    // The clerk stands in the list twice, so he is drawn about half the time and the other two a
    // quarter each. This must come before a step builds its values, because registrar and the
    // creator columns read the current user from s.
    s.actAsOneOf({kStructureClerk, kStructureClerk, kSuper, kStructureViewer});
}

// Gives the text stored in the UserID_Name columns: the number of the acting user, an underscore
// and a fixed word. It reads s.user(), so the step must have chosen its user first, or the row
// would carry the name of the previous one.
QString registrar(WriteStep &s)
{
    return QStringLiteral("%1_كاربر").arg(s.user());
}

// A date near today: today, some days or months before or after.
QString nearDay(WriteStep &s)
{
    // Days are texts of eight digits: four for the year, two for the month and two for the day.
    // The pieces below are cut and joined on that layout.
    const QString day = today(s.db());
    // The month is drawn before the switch although only one case uses it, so each call makes the
    // same two draws whichever case follows. Moving it into the case would change the sequence a
    // given run produces.
    const int month = 1 + s.below(12);
    // With today as 14030715 and month 3 drawn, the four cases give 14030715, 14030301, 14020715
    // and 14040101. The month is padded to two digits; without that, month 3 would give a text of
    // seven characters.
    switch (s.below(4)) {
    case 0: return day;
    case 1: return day.left(4) + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("01");
    case 2: return QString::number(day.left(4).toInt() - 1) + day.mid(4);
    default: return QString::number(day.left(4).toInt() + 1) + QStringLiteral("0101");
    }
}

// --- Structure versions ----------------------------------------------------------

std::optional<PickedRow> versionToWork(WriteStep &s)
{
    // Vaziat 1 marks a temporary version and 4 a final one. Temporary versions sort first and the
    // newest key leads within each group, but final versions stay in the list, so changes to them
    // are tried too.
    return s.pick(QStringLiteral("SELECT SakhtarSN, KalaID, Vaziat, IsDone FROM tSakhtar"
                                 " ORDER BY CASE WHEN Vaziat = 1 THEN 0 ELSE 1 END, SakhtarSN DESC"));
}

// Unlike most steps here, this one also lets the buyer try. About 60 in 100 calls reuse a goods
// that already has versions, so that several versions of one goods meet with different dates and
// statuses.
void newVersion(WriteStep &s)
{
    s.actAsOneOf({kStructureClerk, kStructureClerk, kSuper, kStructureViewer, kBuyer});
    // Mostly a goods that has versions already: their dates must keep order.
    QVariant goods;
    if (s.chance(60))
        if (const auto v = anyRow(s, QStringLiteral("SELECT DISTINCT KalaID FROM tSakhtar ORDER BY KalaID")))
            goods = kv(v->key(u"KalaID"));
    // Reached with no goods when the draw went the other way or when tSakhtar is still empty, as
    // it may be early in a run.
    if (!goods.isValid())
        goods = goodsOf(s, QStringLiteral("7.101, 8.101"));
    // The key column is handed only the site's fraction; the key of the stored row is the one the
    // insert's result carries. EjraDate is a nearby day in about 90 of 100 rows, empty in 5 and an
    // edge day in 5, because the second draw splits the remaining 10 in half. About 40 in 100
    // versions are entered as final at once, without passing through the temporary status.
    QVariantMap values{{QStringLiteral("SakhtarSN"), kv(siteFraction())},
                       {QStringLiteral("NoeSakhtar"), s.below(2)},
                       {QStringLiteral("KalaID"), goods},
                       {QStringLiteral("Noskheh"), 0},
                       {QStringLiteral("EjraDate"),
                        s.chance(90)       ? nearDay(s)
                            : s.chance(50) ? QString()
                                           : s.edgeDay()},
                       {QStringLiteral("Vazn"), dv(s.chance(90) ? Decimal(10 + s.below(90)) : s.edgeAmount())},
                       {QStringLiteral("Taghrib"), dv(Decimal(s.below(5)))},
                       {QStringLiteral("Vaziat"), s.chance(40) ? 4 : 1},
                       {QStringLiteral("UserID_Name"), registrar(s)},
                       {QStringLiteral("DateSabt"), today(s.db())},
                       {QStringLiteral("IsDone"), 1}};
    s.insertRow(QStringLiteral("new version"), kVersions, values);
}

// Picks one version and then does one thing to it. Out of eight draws, two turn its status over,
// two move its date, and one each changes a weight, deletes it, copies it or marks it as acted on.
void changeVersion(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const auto version = versionToWork(s);
    if (!version)
        return s.skip(QStringLiteral("no version"));
    const QVariant sn = version->value(u"SakhtarSN");
    switch (s.below(8)) {
    case 0:
    case 1:
        // Status 1 becomes 4, and whatever else it holds becomes 1, so the step tries both
        // finalising a version and taking a final one back.
        s.updateRow(QStringLiteral("version status"), kVersions, sn,
                    {{QStringLiteral("Vaziat"), version->integer(u"Vaziat") == 1 ? 4 : 1}});
        return;
    case 2:
    case 3:
        // About 15 in 100 dates come from dayNear around today instead of nearDay, which yields
        // today, the first of a month this year, the same day last year or the first day of next
        // year.
        s.updateRow(QStringLiteral("version date"), kVersions, sn,
                    {{QStringLiteral("EjraDate"), s.chance(85) ? nearDay(s) : s.dayNear(today(s.db()))}});
        return;
    case 4:
        // One of two columns is changed, Vazn in about 70 of 100 calls. Both draw from the same
        // amounts, 10 to 99 or an edge, though newVersion enters Taghrib as 0 to 4, so this also
        // tries large values of it.
        s.updateRow(QStringLiteral("version weight"), kVersions, sn,
                    {{s.chance(70) ? QStringLiteral("Vazn") : QStringLiteral("Taghrib"),
                      dv(s.chance(80) ? Decimal(10 + s.below(90)) : s.edgeAmount())}});
        return;
    case 5: s.deleteRow(QStringLiteral("delete version"), kVersions, sn); return;
    case 6:
        // The copy is made by a database procedure and not by the row writer, so the registrar's
        // text has to be handed over with the key.
        s.call(QStringLiteral("copy version"), QStringLiteral("__SP_CopyVersion"),
               {{QStringLiteral("SakhtarSN"), sn}, {QStringLiteral("UserID_Name"), registrar(s)}});
        return;
    default:
        s.call(QStringLiteral("acted on"), QStringLiteral("__SP_tSakhtar_IsDone"), {{QStringLiteral("SakhtarSN"), sn}});
        return;
    }
}

// Of ten draws, six add a line, two change the newest line's amount and two delete it.
void versionLine(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const int way = s.below(10);
    if (way < 6) {
        const auto version = versionToWork(s);
        if (!version)
            return s.skip(QStringLiteral("no version"));
        // The component comes from outside its proper type in about 20 of 100 calls, against
        // goodsOf's usual 8. The version may be a final one, because versionToWork does not leave
        // those out. The amount is 1 to 60, or an edge percentage in about 10 of 100 lines.
        s.insertRow(QStringLiteral("version line"), kLines,
                    {{QStringLiteral("SakhtarHaSN"), kv(siteFraction())},
                     {QStringLiteral("SakhtarID"), version->value(u"SakhtarSN")},
                     {QStringLiteral("AvaliehKalaID"), goodsOf(s, QStringLiteral("1.101"), 20)},
                     {QStringLiteral("Meghdar"), dv(s.chance(90) ? Decimal(1 + s.below(60)) : s.edgePercent())}});
        return;
    }
    // Here way is 6 to 9, which the helper's limit of 8 splits evenly into changing and deleting.
    // The newest line is taken whatever the status of its version.
    changeOrDeleteNewest(s, way, kLines, {}, QStringLiteral("version line"), QStringLiteral("version line amount"),
                         [&](const PickedRow &) {
                             return QVariantMap{{QStringLiteral("Meghdar"),
                                                 dv(s.chance(85) ? Decimal(1 + s.below(60)) : s.edgePercent())}};
                         });
}

// --- Raw-material formulas -------------------------------------------------------

void formula(WriteStep &s)
{
    // The user is drawn first because registrar reads him. Of the ten values of way, three add a
    // formula, four add a line to one, and one each turns a status over, edits a line or deletes a
    // formula.
    actAsClerkOrViewer(s);
    const int way = s.below(10);
    if (way < 3) {
        // EjraDate follows the same split as in newVersion: about 90 nearby days, 5 empty and 5
        // edge days in 100. About 20 in 100 formulas start as final, which leaves most of them
        // temporary and open for lines.
        s.insertRow(QStringLiteral("new formula"), kFormulas,
                    {{QStringLiteral("SakhtarMavadSN"), kv(siteFraction())},
                     {QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("1.101"))},
                     {QStringLiteral("FormulNo"), 1 + s.below(50)},
                     {QStringLiteral("EjraDate"),
                      s.chance(90)       ? nearDay(s)
                          : s.chance(50) ? QString()
                                         : s.edgeDay()},
                     {QStringLiteral("Vaziyat"), s.chance(20) ? 4 : 1},
                     {QStringLiteral("UserID_Name"), registrar(s)},
                     {QStringLiteral("DateSabt"), today(s.db())}});
        return;
    }
    // Vaziyat 1 is temporary here and sorts first. The pick is made for every remaining way, also
    // for editing a line, which then chooses its own row; without a formula the whole step is
    // skipped.
    const auto f = s.pick(QStringLiteral("SELECT SakhtarMavadSN, Vaziyat FROM tSakhtarMavad"
                                         " ORDER BY CASE WHEN Vaziyat = 1 THEN 0 ELSE 1 END, SakhtarMavadSN DESC"));
    if (!f)
        return s.skip(QStringLiteral("no formula"));
    const QVariant sn = f->value(u"SakhtarMavadSN");
    if (way < 7) {
        // formulaPercent derives the percentage from the amount and may give nothing for an amount
        // it cannot turn into one. Then, and in about 10 of 100 other calls, a whole percentage
        // from 0 to 99 is stored instead, with no relation to the amount.
        const QVariant amount = dv(s.chance(90) ? Decimal::fromUnits(1 + s.below(9999)) : s.edgeAmount());
        const std::optional<Decimal> percent = structures::formulaPercent(amount);
        QVariantMap values{{QStringLiteral("SakhtarMavadHaSN"), kv(siteFraction())},
                           {QStringLiteral("SakhtarMavadID"), sn},
                           {QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("1.101"), 20)},
                           {QStringLiteral("Meghdar"), amount}};
        // The screen computes the percentage; a typed one is taken too.
        values.insert(QStringLiteral("Darsad"), s.chance(90) && percent ? dv(*percent) : dv(Decimal(s.below(100))));
        s.insertRow(QStringLiteral("formula line"), kFormulaLines, values);
    } else if (way < 8) {
        s.updateRow(QStringLiteral("formula status"), kFormulas, sn,
                    {{QStringLiteral("Vaziyat"), f->integer(u"Vaziyat") == 1 ? 4 : 1}});
    } else if (way < 9) {
        // Mostly a line of a formula still temporary, which may change.
        const auto line =
            s.pick(QStringLiteral("SELECT h.SakhtarMavadHaSN FROM tSakhtarMavadHa h INNER JOIN tSakhtarMavad f"
                                  " ON f.SakhtarMavadSN = h.SakhtarMavadID"
                                  " ORDER BY CASE WHEN f.Vaziyat = 1 THEN 0 ELSE 1 END, h.SakhtarMavadHaSN DESC"));
        // The query only sorts lines of temporary formulas first, so lines of final ones can be
        // tried as well. lineOfTemporaryFormula leaves them out altogether.
        if (!line)
            return s.skip(QStringLiteral("no formula line"));
        switch (s.below(3)) {
        case 0:
            // Only the component changes. Amount and percentage keep their values, so the two
            // still belong together after this write.
            s.updateRow(QStringLiteral("formula line component"), kFormulaLines, line->value(u"SakhtarMavadHaSN"),
                        {{QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("1.101"), 20)}});
            return;
        case 1: {
            // The amount typed again, its percentage computed as the screen does.
            const QVariant amount = dv(s.chance(85) ? Decimal::fromUnits(1 + s.below(9999)) : s.edgeAmount());
            const std::optional<Decimal> percent = structures::formulaPercent(amount);
            // Amount and percentage go into one update, because writing the amount alone would
            // leave a percentage computed from the old one. When formulaPercent gives nothing, or
            // in about 10 of 100 other calls, an edge percentage is written instead.
            s.updateRow(QStringLiteral("formula line amount"), kFormulaLines, line->value(u"SakhtarMavadHaSN"),
                        {{QStringLiteral("Meghdar"), amount},
                         {QStringLiteral("Darsad"), percent && s.chance(90) ? dv(*percent) : dv(s.edgePercent())}});
            return;
        }
        default:
            s.deleteRow(QStringLiteral("delete formula line"), kFormulaLines, line->value(u"SakhtarMavadHaSN"));
            return;
        }
    } else {
        // The formula may have lines and may be final, so this deletes under both conditions.
        // seldomWrites has the delete that picks only temporary formulas.
        s.deleteRow(QStringLiteral("delete formula"), kFormulas, sn);
    }
}

// --- Labels ------------------------------------------------------------------------

void labelParameters(WriteStep &s)
{
    // Of ten draws, three add a parameter, four add a value to one, two rework or delete a value
    // and one deletes a parameter. Adding outweighs deleting, so parameters and values remain for
    // labelStructure to name.
    s.actAsOneOf({kStructureClerk, kSuper, kStructureViewer});
    const int way = s.below(10);
    if (way < 3) {
        // The code is drawn from 1 to 99, so over many steps a code will come up that another
        // parameter already has.
        s.insertRow(QStringLiteral("label parameter"), kParams,
                    {{QStringLiteral("LabelParamSN"), kv(siteFraction())},
                     {QStringLiteral("Code"), 1 + s.below(99)},
                     {QStringLiteral("Sharh"), QStringLiteral("پارامتر آزمايشي")}});
        return;
    }
    if (way < 7) {
        const auto param = anyRow(s, QStringLiteral("SELECT LabelParamSN FROM tLabelParam ORDER BY LabelParamSN"));
        if (!param)
            return s.skip(QStringLiteral("no parameter"));
        s.insertRow(QStringLiteral("parameter value"), kParamValues,
                    {{QStringLiteral("LabelParamHaSN"), kv(siteFraction())},
                     {QStringLiteral("LabelParamID"), kv(param->key(u"LabelParamSN"))},
                     {QStringLiteral("Code"), 1 + s.below(99)},
                     {QStringLiteral("Sharh"), QStringLiteral("مشخصه آزمايشي")}});
        return;
    }
    if (way < 9) {
        const auto value =
            anyRow(s, QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa ORDER BY LabelParamHaSN"));
        if (!value)
            return s.skip(QStringLiteral("no parameter value"));
        // Out of 100 calls reaching this point, about 35 rename the value. The other 65 are halved
        // by the next draw, so about 32 move it to another parameter and about 32 delete one.
        if (s.chance(35)) {
            s.updateRow(QStringLiteral("parameter value renamed"), kParamValues, kv(value->key(u"LabelParamHaSN")),
                        {{QStringLiteral("Code"), 1 + s.below(99)},
                         {QStringLiteral("Sharh"), QStringLiteral("مشخصه %1").arg(s.below(1000))}});
            return;
        }
        if (s.chance(50)) {
            // The value moved to another parameter, as its grid allows.
            const auto other = anyRow(s, QStringLiteral("SELECT LabelParamSN FROM tLabelParam ORDER BY LabelParamSN"));
            if (!other)
                return s.skip(QStringLiteral("no parameter"));
            // The other parameter is drawn from all of them and may be the one the value has
            // already. A label row stores parameter and value side by side, so moving a value that
            // a label names would break that pair; this is the case the update probes.
            s.updateRow(QStringLiteral("parameter value's parameter"), kParamValues, kv(value->key(u"LabelParamHaSN")),
                        {{QStringLiteral("LabelParamID"), kv(other->key(u"LabelParamSN"))}});
            return;
        }
        // Mostly a value no label names.
        const auto unused = s.chance(70) ? anyRow(s,
                                                  QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa v"
                                                                 " WHERE NOT EXISTS (SELECT 1 FROM tLabelXParam x"
                                                                 " WHERE x.LabelParamHaID = v.LabelParamHaSN)"
                                                                 " ORDER BY LabelParamHaSN"))
                                         : std::nullopt;
        // When no unused value was found, or in about 30 of 100 calls where none was looked for,
        // the value drawn at first is deleted, whether a label names it or not.
        s.deleteRow(QStringLiteral("delete parameter value"), kParamValues,
                    kv((unused ? *unused : *value).key(u"LabelParamHaSN")));
        return;
    }
    // Mostly a parameter without values; now and then one with them.
    auto param = s.chance(70) ? anyRow(s,
                                       QStringLiteral("SELECT LabelParamSN FROM tLabelParam p"
                                                      " WHERE NOT EXISTS (SELECT 1 FROM tLabelParamHa v"
                                                      " WHERE v.LabelParamID = p.LabelParamSN)"
                                                      " AND NOT EXISTS (SELECT 1 FROM tLabelXParam x"
                                                      " WHERE x.LabelParamID = p.LabelParamSN)"
                                                      " ORDER BY LabelParamSN"))
                              : std::nullopt;
    // Two tables can refer to a parameter, its values and the labels' parameter rows, and the
    // query above rules out both. This fallback drops the condition, so a parameter in use is
    // tried when the draw asked for it or no unused one exists.
    if (!param)
        param = anyRow(s, QStringLiteral("SELECT LabelParamSN FROM tLabelParam ORDER BY LabelParamSN"));
    if (!param)
        return s.skip(QStringLiteral("no parameter"));
    s.deleteRow(QStringLiteral("delete label parameter"), kParams, kv(param->key(u"LabelParamSN")));
}

// A label goods (mostly one that has a structure already).
QVariant labelToWork(WriteStep &s)
{
    // If no label has a structure yet, the inner test fails and the function goes on to a goods of
    // the label type, so the first structures can come about.
    if (s.chance(50))
        if (const auto held = anyRow(s, QStringLiteral("SELECT DISTINCT KalaID FROM tSakhtarLabel ORDER BY KalaID")))
            return kv(held->key(u"KalaID"));
    return goodsOf(s, QStringLiteral("9.101"));
}

// Of fourteen draws, three add a paper, two a by-product and three a parameter value; two change
// or delete a paper, two change or delete a parameter value, and two finalise a whole label.
void labelStructure(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const int way = s.below(14);
    if (way < 3) {
        // About 90 in 100 papers come from the view of label papers and the rest from all goods,
        // to try a goods that is no paper. The chosen key goes into GorooheKalaID, while KalaID
        // holds the label itself.
        const auto paper = s.chance(90) ? anyRow(s, QStringLiteral("SELECT KalaSN FROM vw_aKalaEtiket ORDER BY KalaSN"))
                                        : anyRow(s, QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaSN"));
        s.insertRow(QStringLiteral("label paper"), kPapers,
                    {{QStringLiteral("SakhtarLabelSN"), kv(siteFraction())},
                     {QStringLiteral("KalaID"), labelToWork(s)},
                     {QStringLiteral("GorooheKalaID"), paper ? kv(paper->key(u"KalaSN")) : QVariant()},
                     {QStringLiteral("Tedad"), 1 + s.below(12)},
                     {QStringLiteral("Standard"), s.chance(40) ? 1 : 0},
                     {QStringLiteral("Vaziyat"), s.chance(10) ? 4 : 1},
                     {QStringLiteral("UserID_Name"), registrar(s)},
                     {QStringLiteral("DateSabt"), today(s.db())}});
        return;
    }
    if (way < 5) {
        const auto paper =
            s.pick(QStringLiteral("SELECT SakhtarLabelSN FROM tSakhtarLabel ORDER BY SakhtarLabelSN DESC"));
        if (!paper)
            return s.skip(QStringLiteral("no paper"));
        // The by-product hangs on the paper row through SakhtarLabelID, not on the label's goods,
        // so a paper must exist first. The paper may be final, since the query does not look at
        // its status.
        s.insertRow(QStringLiteral("label by-product"), kByProducts,
                    {{QStringLiteral("SakhtarLabelHaSN"), kv(siteFraction())},
                     {QStringLiteral("SakhtarLabelID"), paper->value(u"SakhtarLabelSN")},
                     {QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("9.101"))},
                     {QStringLiteral("Tedad"), 1 + s.below(6)}});
        return;
    }
    if (way < 8) {
        // A parameter and one of its values, now and then another's value.
        const auto param = anyRow(s, QStringLiteral("SELECT LabelParamSN FROM tLabelParam ORDER BY LabelParamSN"));
        if (!param)
            return s.skip(QStringLiteral("no parameter"));
        // About 90 in 100 values are looked up under the drawn parameter. The rest come from all
        // values and may belong to another parameter, which tries a pair that does not match.
        const auto value = s.chance(90)
            ? anyRow(s,
                     QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa WHERE LabelParamID = ?"
                                    " ORDER BY LabelParamHaSN"),
                     {kv(param->key(u"LabelParamSN"))})
            : anyRow(s, QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa ORDER BY LabelParamHaSN"));
        QVariantMap values{{QStringLiteral("LabelXParamSN"), kv(siteFraction())},
                           {QStringLiteral("KalaID"), labelToWork(s)},
                           {QStringLiteral("OptJahat"), s.below(2)},
                           {QStringLiteral("LabelParamID"), kv(param->key(u"LabelParamSN"))},
                           {QStringLiteral("Vaziat"), 1}};
        // A parameter without values gives nothing here. The column is then left out of the insert
        // instead of being set, so the step also tries a label row that names a parameter but no
        // value.
        if (value)
            values.insert(QStringLiteral("LabelParamHaID"), kv(value->key(u"LabelParamHaSN")));
        s.insertRow(QStringLiteral("label parameter value"), kLabelValues, values);
        return;
    }
    if (way < 10) {
        const auto paper =
            s.pick(QStringLiteral("SELECT SakhtarLabelSN, Standard FROM tSakhtarLabel ORDER BY SakhtarLabelSN DESC"));
        if (!paper)
            return s.skip(QStringLiteral("no paper"));
        // About 70 in 100 calls turn Standard over, 1 to 0 and anything else to 1. The rest delete
        // the paper, which may still have by-products pointing to it.
        if (s.chance(70))
            s.updateRow(QStringLiteral("paper standard"), kPapers, paper->value(u"SakhtarLabelSN"),
                        {{QStringLiteral("Standard"), paper->integer(u"Standard") == 1 ? 0 : 1}});
        else
            s.deleteRow(QStringLiteral("delete paper"), kPapers, paper->value(u"SakhtarLabelSN"));
        return;
    }
    if (way < 12) {
        const auto value = s.pick(QStringLiteral("SELECT LabelXParamSN FROM tLabelXParam ORDER BY LabelXParamSN DESC"));
        if (!value)
            return s.skip(QStringLiteral("no label value"));
        // The new value is drawn from all values without regard to the row's LabelParamID, which
        // stays as it was. So this often tries a value of the wrong parameter.
        if (s.chance(60)) {
            const auto other =
                anyRow(s, QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa ORDER BY LabelParamHaSN"));
            if (!other)
                return s.skip(QStringLiteral("no parameter value"));
            s.updateRow(QStringLiteral("label value"), kLabelValues, value->value(u"LabelXParamSN"),
                        {{QStringLiteral("LabelParamHaID"), kv(other->key(u"LabelParamHaSN"))}});
        } else {
            s.deleteRow(QStringLiteral("delete label value"), kLabelValues, value->value(u"LabelXParamSN"));
        }
        return;
    }
    const auto label = anyRow(s, QStringLiteral("SELECT DISTINCT KalaID FROM tSakhtarLabel ORDER BY KalaID"));
    if (!label)
        return s.skip(QStringLiteral("no label structure"));
    // The procedure is given the label's goods and not the key of one paper, since a label may
    // have several paper rows. The status asked for is 4, final; no step here asks this procedure
    // to turn a label back to temporary.
    s.call(QStringLiteral("finalise label"), QStringLiteral("_sp_Change_Vaziyat_LabelXSakhtar"),
           {{QStringLiteral("KalaID"), kv(label->key(u"KalaID"))}, {QStringLiteral("Vaziyat"), 4}});
}

// --- Moulds --------------------------------------------------------------------------

std::optional<PickedRow> mouldToWork(WriteStep &s)
{
    // The newest mould comes first, so data sheets, goods and periods tend to gather on recent
    // moulds. Every step that needs a mould must handle the empty result of a register without
    // rows.
    return s.pick(QStringLiteral("SELECT GhalebSN FROM tGhaleb ORDER BY GhalebSN DESC"));
}

// Of ten draws, four enter a mould, three change its maker, two its status and one deletes it.
void mould(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const int way = s.below(10);
    if (way < 4) {
        // Half of the moulds get a goods from the whole list instead of one of the two product
        // types. Kaviteh is 1 to 8, or in about 10 of 100 rows -1 or 0, to try counts below one.
        QVariantMap values{{QStringLiteral("GhalebSN"), kv(siteFraction())},
                           {QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("7.101, 8.101"), 50)},
                           {QStringLiteral("Technology"), s.below(2)},
                           {QStringLiteral("Kaviteh"), s.chance(90) ? 1 + s.below(8) : s.oneOf(QList<int>{-1, 0})},
                           {QStringLiteral("Height"), dv(s.chance(85) ? Decimal(10 + s.below(90)) : s.edgeAmount())},
                           {QStringLiteral("SakhtDate"), s.chance(90) ? nearDay(s) : s.edgeDay()},
                           {QStringLiteral("ShorooDate"), s.chance(80) ? nearDay(s) : QString()},
                           {QStringLiteral("CreatorID"), s.user()},
                           {QStringLiteral("CreatorDate"), today(s.db())},
                           {QStringLiteral("Status"), 0},
                           {QStringLiteral("Sharh"), QStringLiteral(" ")},
                           {QStringLiteral("GhalebNO"), s.below(30)}};
        // About 15 in 100 moulds are entered without the maker column, so a mould that has no
        // maker occurs as well.
        if (s.chance(85))
            values.insert(QStringLiteral("SazandehID"), makerToName(s));
        const auto r = s.insertRow(QStringLiteral("new mould"), mouldsTarget(), values);
        // The plate procedure needs the key of the stored mould, which exists only when the insert
        // went through. After a refused insert there is nothing to number, so the call is left
        // out.
        if (r.ok)
            s.call(QStringLiteral("plate of the new mould"), QStringLiteral("__GhalebPalqueNo"),
                   {{QStringLiteral("GhalebSN"), r.key}});
        return;
    }
    const auto m = mouldToWork(s);
    if (!m)
        return s.skip(QStringLiteral("no mould"));
    const QVariant sn = m->value(u"GhalebSN");
    // Here way is 4 to 9: 4 to 6 give the mould another maker, 7 and 8 set its status to 0 or 1,
    // and 9 deletes it even if goods, periods or data sheets hang on it.
    if (way < 7)
        s.updateRow(QStringLiteral("mould maker"), mouldsTarget(), sn,
                    {{QStringLiteral("SazandehID"), makerToName(s)}});
    else if (way < 9)
        s.updateRow(QStringLiteral("mould status"), mouldsTarget(), sn, {{QStringLiteral("Status"), s.below(2)}});
    else
        s.deleteRow(QStringLiteral("delete mould"), mouldsTarget(), sn);
}

// Of ten draws, three add a status, four add a data sheet that names one, and three delete a
// status.
void mouldStatus(WriteStep &s)
{
    s.actAsOneOf({kStructureClerk, kSuper, kStructureViewer});
    const int way = s.below(10);
    if (way < 3) {
        s.insertRow(QStringLiteral("mould status"), kMouldStatuses,
                    {{QStringLiteral("GhalebVaziatSN"), kv(siteFraction())},
                     {QStringLiteral("GhalebVaziatCode"), 10 + s.below(90)},
                     {QStringLiteral("GhalebVaziatDsc"), QStringLiteral("وضعيت آزمايشي")}});
    } else if (way < 7) {
        const auto m = mouldToWork(s);
        const auto status =
            anyRow(s, QStringLiteral("SELECT GhalebVaziatSN FROM tGhalebVaziat ORDER BY GhalebVaziatSN"));
        // Both picks are made before the test, so a data sheet is tried only when there is a mould
        // and a status for it to refer to.
        if (!m || !status)
            return s.skip(QStringLiteral("no mould or status"));
        // The daily capacity is 0 to 4999 and the percentage 0 to 49; each is drawn for itself and
        // in about 15 of 100 cases takes an edge value. Both being at an edge in one row is
        // therefore rare here; seldomWrites does that on purpose.
        s.insertRow(QStringLiteral("mould data sheet"), kSpecs,
                    {{QStringLiteral("GhalebSpecSN"), kv(siteFraction())},
                     {QStringLiteral("GhalebID"), m->value(u"GhalebSN")},
                     {QStringLiteral("GhalebVaziatID"), kv(status->key(u"GhalebVaziatSN"))},
                     {QStringLiteral("CapInDay"), dv(s.chance(85) ? Decimal(s.below(5000)) : s.edgeAmount())},
                     {QStringLiteral("MergePer"), dv(s.chance(85) ? Decimal(s.below(50)) : s.edgePercent())}});
    } else {
        const auto status =
            anyRow(s, QStringLiteral("SELECT GhalebVaziatSN FROM tGhalebVaziat ORDER BY GhalebVaziatSN"));
        if (!status)
            return s.skip(QStringLiteral("no mould status"));
        // The status is drawn without asking whether a data sheet names it, so deleting one in use
        // is tried too. seldomWrites covers the other side by looking for an unused status.
        s.deleteRow(QStringLiteral("delete mould status"), kMouldStatuses, kv(status->key(u"GhalebVaziatSN")));
    }
}

void mouldGoods(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const int way = s.below(10);
    if (way < 4) {
        const auto m = mouldToWork(s);
        if (!m)
            return s.skip(QStringLiteral("no mould"));
        // Mostly a goods the plan needs.
        QVariant goods;
        // Goods from the plan's view give the mould something the allocation needs. With random
        // goods alone, moulds and plan would seldom meet and the allocation would have little to
        // share out.
        if (s.chance(70))
            if (const auto planned = anyRow(
                    s, QStringLiteral("SELECT DISTINCT KalaSN FROM vw_pNiazFromProductPlanning ORDER BY KalaSN")))
                goods = kv(planned->key(u"KalaSN"));
        if (!goods.isValid())
            goods = goodsOf(s, QStringLiteral("7.101, 8.101"));
        // ZarfiateTolid is 0 to 2999 in about 90 of 100 rows, 0 down to -99 in about 5 and an edge
        // amount in about 5, since the second draw halves the remaining tenth.
        s.insertRow(QStringLiteral("mould goods"), kMouldGoods,
                    {{QStringLiteral("TolidateGhalebSN"), kv(siteFraction())},
                     {QStringLiteral("GhalebID"), m->value(u"GhalebSN")},
                     {QStringLiteral("KalaID"), goods},
                     {QStringLiteral("ZarfiateTolid"),
                      dv(s.chance(90)       ? Decimal(s.below(3000))
                             : s.chance(50) ? Decimal(-s.below(100))
                                            : s.edgeAmount())},
                     {QStringLiteral("Perc"), dv(s.chance(85) ? Decimal(s.below(10)) : s.edgePercent())}});
        return;
    }
    // Draws 4 to 7 change the capacity of the newest row and 8 and 9 delete it. The new capacity
    // is -1 in about 5 of 100 changes, otherwise 0 to 2999.
    changeOrDeleteNewest(
        s, way, kMouldGoods, {}, QStringLiteral("mould goods"), QStringLiteral("mould capacity"),
        [&](const PickedRow &) {
            return QVariantMap{{QStringLiteral("ZarfiateTolid"), dv(Decimal(s.chance(95) ? s.below(3000) : -1))}};
        });
}

void mouldPeriod(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const int way = s.below(10);
    if (way < 4) {
        const auto m = mouldToWork(s);
        if (!m)
            return s.skip(QStringLiteral("no mould"));
        // The period starts near today or at an edge day and has no return day yet; TaDate is
        // filled later by a change. About 20 in 100 periods start with GheyreFaal set to 1.
        QVariantMap values{{QStringLiteral("GhalebXPeymankarSN"), kv(siteFraction())},
                           {QStringLiteral("GhalebID"), m->value(u"GhalebSN")},
                           {QStringLiteral("AzDate"), s.chance(90) ? nearDay(s) : s.edgeDay()},
                           {QStringLiteral("TedadKavitehFaal"), 1 + s.below(8)},
                           {QStringLiteral("GheyreFaal"), s.chance(20) ? 1 : 0}};
        // Each column gets its own draw, so the two suppliers may be the same or different. When
        // none is given, the column is left out of the insert.
        for (const char *column : {"PeymankarID", "TPeymankarID"})
            if (const auto supplier = supplierToName(s))
                values.insert(QString::fromLatin1(column), kv(*supplier));
        s.insertRow(QStringLiteral("contractor period"), kPeriods, values);
        return;
    }
    // GheyreFaal and AzDate are named here because the change function reads them from the row. A
    // further change that depends on another column must add that column to this list.
    changeOrDeleteNewest(
        s, way, kPeriods, QStringLiteral("GheyreFaal, AzDate"), QStringLiteral("contractor period"),
        QStringLiteral("period active, its return or its contractor"), [&](const PickedRow &row) {
            // The three changes are equally likely. The function runs only when the row is to be
            // changed, so a delete makes none of these draws.
            switch (s.below(3)) {
            case 0: return QVariantMap{{QStringLiteral("GheyreFaal"), row.integer(u"GheyreFaal") == 1 ? 0 : 1}};
            // If the delivery day is empty, today takes its place, because dayNear needs a day to
            // start from.
            case 1:
                // Returned some day near its delivery, now and then before it.
                return QVariantMap{{QStringLiteral("TaDate"),
                                    s.dayNear(row.text(u"AzDate").isEmpty() ? today(s.db()) : row.text(u"AzDate"))}};
            // When no supplier is given, the column is set to null and the contractor is cleared.
            // The insert above leaves the column out in that case.
            default: {
                const auto supplier = supplierToName(s);
                return QVariantMap{{QStringLiteral("PeymankarID"), supplier ? kv(*supplier) : QVariant()}};
            }
            }
        });
}

// A mould's working conditions, and its picture stored as the register's
// picture command stores it (the file row made on the first).
void mouldSituationOrPicture(WriteStep &s)
{
    actAsClerkOrViewer(s);
    const auto m = mouldToWork(s);
    if (!m)
        return s.skip(QStringLiteral("no mould"));
    if (s.chance(50)) {
        // Pressure is passed as text, the digits of a number from 50 to 249, and MacType is a word
        // with a number from 0 to 19. No other check on the mould is made than that it exists.
        s.insertRow(QStringLiteral("mould working conditions"), kSituations,
                    {{QStringLiteral("SituationSN"), kv(siteFraction())},
                     {QStringLiteral("GhalebID"), m->value(u"GhalebSN")},
                     {QStringLiteral("MacType"), QStringLiteral("ماشين %1").arg(s.below(20))},
                     {QStringLiteral("Pressure"), QString::number(50 + s.below(200))}});
        return;
    }
    // The bytes are 16 to 79 copies of one random value. This is no real picture; it serves only
    // to store binary content of changing length, zero bytes included.
    QByteArray picture(16 + s.below(64), char(s.below(256)));
    s.call(QStringLiteral("mould picture"), QStringLiteral("__Ghaleb_StoreFile"),
           {{QStringLiteral("GhalebSN"), m->value(u"GhalebSN")},
            {QStringLiteral("FileName"), QStringLiteral("C:/pictures/mould%1.jpg").arg(s.below(50))},
            {QStringLiteral("File_Doc"), picture}});
}

// Who receives the structure-change alert: a user and his department.
void alertReceiver(WriteStep &s)
{
    s.actAsOneOf({kStructureClerk, kSuper, kStructureViewer});
    // The department is drawn on its own and not looked up from the user, so the two need not
    // belong together. If the view has no rows, the column is left out.
    const auto department = anyRow(s, QStringLiteral("SELECT DepID FROM vw_Departeman ORDER BY DepID"));
    QVariantMap values{{QStringLiteral("AlertSN"), kv(siteFraction())},
                       {QStringLiteral("UserID"), s.oneOf(QList<int>{kStructureClerk, kStructureViewer, kSuper})},
                       {QStringLiteral("Active"), s.below(2)}};
    if (department)
        values.insert(QStringLiteral("DepID"), kv(department->key(u"DepID")));
    s.insertRow(QStringLiteral("alert receiver"), kAlerts, values);
}

// The mould and label code rows as their grids keep them: the newest mould
// status and label parameter renamed, the newest data sheet row, working
// conditions and alert receiver changed, and now and then one of the last
// three deleted again (a status or parameter in use is kept by its
// references elsewhere). The structure clerk mostly, the super user, and
// the viewer who may only look.
void codeRowsKept(WriteStep &s)
{
    actAsClerkOrViewer(s);
    // Reads only the key, newest first, and is asked afresh at each use. Its result may be empty,
    // which is why every use below sits in an if.
    const auto newest = [&s](const Target &t) {
        return s.pick(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC").arg(t.keyColumn, t.table));
    };
    // This step does not stop at one write. Each block stands alone, so a table without rows is
    // passed over and the others still get their change; one step can make up to five updates and
    // three deletes.
    if (const auto row = newest(kMouldStatuses))
        s.updateRow(QStringLiteral("mould status renamed"), kMouldStatuses, row->value(kMouldStatuses.keyColumn),
                    {{QStringLiteral("GhalebVaziatDsc"), QStringLiteral("وضعيت %1").arg(s.below(1000))},
                     {QStringLiteral("Tozih"), QStringLiteral("اصلاح شده")}});
    if (const auto row = newest(kParams))
        s.updateRow(QStringLiteral("label parameter renamed"), kParams, row->value(kParams.keyColumn),
                    {{QStringLiteral("Sharh"), QStringLiteral("پارامتر %1").arg(s.below(1000))}});
    if (const auto row = newest(kSpecs)) {
        const auto status =
            anyRow(s, QStringLiteral("SELECT GhalebVaziatSN FROM tGhalebVaziat ORDER BY GhalebVaziatSN"));
        // The description changes in each case, the status in about half of the calls. The status
        // may be the one the data sheet has already.
        QVariantMap changed{{QStringLiteral("Description"), QStringLiteral("اصلاح شده")}};
        if (status && s.chance(50))
            changed.insert(QStringLiteral("GhalebVaziatID"), kv(status->key(u"GhalebVaziatSN")));
        s.updateRow(QStringLiteral("mould data sheet changed"), kSpecs, row->value(kSpecs.keyColumn), changed);
    }
    if (const auto row = newest(kSituations))
        s.updateRow(QStringLiteral("mould working conditions changed"), kSituations, row->value(kSituations.keyColumn),
                    {{QStringLiteral("MacType"), QStringLiteral("ماشين %1").arg(s.below(20))},
                     {QStringLiteral("MacCap"), QString::number(100 + s.below(900))}});
    if (const auto row = newest(kAlerts))
        s.updateRow(QStringLiteral("alert receiver turned over"), kAlerts, row->value(kAlerts.keyColumn),
                    {{QStringLiteral("Active"), s.below(2)}});
    // The deletes come after the updates and pick the newest row again, so the row just changed is
    // normally the one deleted. Each table has its own chance of about 40 in 100. Only tables
    // whose rows this run treats as disposable are listed; statuses and parameters are left to
    // other steps.
    for (const Target *t : {&kSpecs, &kSituations, &kAlerts})
        if (s.chance(40))
            if (const auto row = newest(*t))
                s.deleteRow(QStringLiteral("delete the newest of ") + t->table, *t, row->value(t->keyColumn));
}

// The production plan's own system changes a need (stood in for by SQL).
void planChanges(WriteStep &s)
{
    s.actAs(kSuper);
    const auto row = anyRow(s,
                            QStringLiteral("SELECT PPYear, Mah, FactoryID, KalaSN, Niaz FROM ProductPlanning.pPlanKala"
                                           " ORDER BY PPYear, Mah, FactoryID, KalaSN"));
    if (!row)
        return s.skip(QStringLiteral("no plan row"));
    // About 5 in 100 needs are 0 down to -99, the others 0 to 19999. A negative need tries how the
    // allocation copes with a plan it does not control.
    const Decimal niaz = s.chance(5) ? Decimal(-s.below(100)) : Decimal(s.below(20000));
    s.other(QStringLiteral("production planning sets the need of %1/%2 to %3")
                .arg(row->integer(u"PPYear"))
                .arg(row->integer(u"Mah"))
                .arg(niaz.toString()),
            [&] {
                // The statement goes straight to the database and past the row writer, as the plan
                // is not one of this run's targets. All four key columns are needed; leaving one
                // out would change the need of several months, factories or goods together.
                s.db().exec(QStringLiteral("UPDATE ProductPlanning.pPlanKala SET Niaz = ? WHERE PPYear = ? AND Mah = ?"
                                           " AND FactoryID = ? AND KalaSN = ?"),
                            {dv(niaz), row->value(u"PPYear"), row->value(u"Mah"), row->value(u"FactoryID"),
                             row->value(u"KalaSN")});
                return QString();
            });
}

// The allocation screen's calculation, then its material screen's list.
void allocate(WriteStep &s)
{
    s.actAsOneOf({kStructureClerk, kStructureViewer, kSuper});
    // The year is drawn from those the plan holds. With an empty plan it falls back to 1403, the
    // year prepare uses, so the material list is filled in that case as well.
    const auto year =
        anyRow(s, QStringLiteral("SELECT DISTINCT PPYear FROM vw_pNiazFromProductPlanning ORDER BY PPYear"));
    s.other(QStringLiteral("mould allocation and its material list"), [&] {
        // The order matters. The plan is kept directly after the calculation, in the same step,
        // because a later planChanges may alter the needs while the allocation's results stay as
        // they were. The material list is filled last, from the new results.
        structures::allocation::allocate(s.db());
        keepPlanOfCalculation(s.db());
        structures::allocation::fillMaterialNeed(s.db(), kMaterialTable,
                                                 {year ? int(year->integer(u"PPYear")) : 1403, 1, 12});
        return QString();
    });
}

// A line of a temporary formula (which may change), mostly one of the newest.
std::optional<PickedRow> lineOfTemporaryFormula(WriteStep &s)
{
    // The WHERE clause admits only formulas with Vaziyat 1, so the result is empty when every
    // formula is final, even if lines exist. Callers skip the step then.
    return s.pick(QStringLiteral("SELECT h.SakhtarMavadHaSN FROM tSakhtarMavadHa h INNER JOIN tSakhtarMavad f"
                                 " ON f.SakhtarMavadSN = h.SakhtarMavadID WHERE f.Vaziyat = 1"
                                 " ORDER BY h.SakhtarMavadHaSN DESC"));
}

// The writes the run's other steps make only now and then, by the super
// user who may make them: a parameter value renamed; a temporary formula,
// a line of one, a label paper or label parameter value deleted (the
// structure clerk's screens offer the same); a formula line's amount and a
// mould data sheet's daily capacity typed at the edge of what they hold; a
// temporary version, a mould status, a label parameter, a parameter value
// or a supplier that nothing names deleted (a status or a supplier entered
// by mistake when every one is named); a mould's registration day and a
// contractor period's return typed at the calendar's edges; a temporary
// version's weight or rounding typed at an amount's edge.
void seldomWrites(WriteStep &s)
{
    s.actAs(kSuper);
    // Each of the fifteen cases is equally likely. They do not stand in numeric order, and number
    // 3 is handled by default; a new case needs its own number and a higher limit in below, or it
    // would not be reached.
    switch (s.below(15)) {
    // Named means a unit link, a mould's maker or either contractor column of a period. Both
    // contractor columns may be null; IN then gives no match for the null side, so a period
    // without a contractor does not hold a supplier back.
    case 14: {
        // A supplier nothing names, mostly one entered by mistake just now.
        auto unused = s.pick(QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p WHERE NOT EXISTS (SELECT 1 FROM"
                                            " tKelvandarXPeymankar x WHERE x.PeymankarID = p.PeymankarSN)"
                                            " AND NOT EXISTS (SELECT 1 FROM tGhaleb g WHERE g.SazandehID ="
                                            " p.PeymankarSN) AND NOT EXISTS (SELECT 1 FROM tGhalebXPeymankar c"
                                            " WHERE p.PeymankarSN IN (c.PeymankarID, c.TPeymankarID))"
                                            " ORDER BY p.PeymankarSN DESC"));
        QVariant sn = unused ? kv(unused->key(u"PeymankarSN")) : QVariant();
        // Without an unused supplier, one is entered with a number from 2400 to 2499 and deleted
        // in the same step, so the delete gets its turn even when all suppliers are in use.
        if (!unused) {
            const int number = 2400 + s.below(100);
            const auto added =
                s.insertRow(QStringLiteral("new supplier %1").arg(number), suppliersTarget(),
                            {{QStringLiteral("PeymankarSN"), kv(siteFraction())},
                             {QStringLiteral("PeymankarNo"), number},
                             {QStringLiteral("Sharh"), QStringLiteral("تامين كننده اشتباه %1").arg(number)},
                             {QStringLiteral("KelvandarID"), kv(siteUnit())},
                             {QStringLiteral("IsPeymankar"), 1},
                             {QStringLiteral("IsForooshandeh"), 0},
                             {QStringLiteral("Res1f"), today(s.db())}});
            // A refused insert, for instance, leaves no key to delete, so the step ends here.
            if (!added.ok)
                return;
            sn = added.key;
        }
        s.deleteRow(QStringLiteral("delete supplier"), suppliersTarget(), sn);
        return;
    }
    case 13: {
        // The delete in formula may hit a line of a final formula; this one takes only lines whose
        // formula is still temporary.
        const auto line = lineOfTemporaryFormula(s);
        if (!line)
            return s.skip(QStringLiteral("no line of a temporary formula"));
        s.deleteRow(QStringLiteral("delete formula line"), kFormulaLines, line->value(u"SakhtarMavadHaSN"));
        return;
    }
    case 12: {
        // The same condition as in labelParameters, but without its fallback: if each value is
        // named by a label, the step is skipped and no used value is tried.
        const auto value = s.pick(QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa v WHERE NOT EXISTS"
                                                 " (SELECT 1 FROM tLabelXParam x WHERE x.LabelParamHaID ="
                                                 " v.LabelParamHaSN) ORDER BY LabelParamHaSN DESC"));
        if (!value)
            return s.skip(QStringLiteral("every parameter value is named"));
        s.deleteRow(QStringLiteral("delete parameter value"), kParamValues, kv(value->key(u"LabelParamHaSN")));
        return;
    }
    case 11: {
        // Only temporary versions are taken, so the edge amount itself is what the write is judged
        // by and not the status of the version.
        const auto v =
            s.pick(QStringLiteral("SELECT SakhtarSN FROM tSakhtar WHERE Vaziat = 1 ORDER BY SakhtarSN DESC"));
        if (!v)
            return s.skip(QStringLiteral("no temporary version"));
        s.updateRow(QStringLiteral("version weight"), kVersions, v->value(u"SakhtarSN"),
                    {{s.chance(50) ? QStringLiteral("Vazn") : QStringLiteral("Taghrib"), dv(s.edgeAmount())}});
        return;
    }
    case 6: {
        const auto v =
            s.pick(QStringLiteral("SELECT SakhtarSN FROM tSakhtar WHERE Vaziat = 1 ORDER BY SakhtarSN DESC"));
        if (!v)
            return s.skip(QStringLiteral("no temporary version"));
        s.deleteRow(QStringLiteral("delete version"), kVersions, v->value(u"SakhtarSN"));
        return;
    }
    case 7: {
        // The data sheets are the one table checked for references to a status. If none names it,
        // the newest such status comes first.
        const auto status = s.pick(QStringLiteral("SELECT GhalebVaziatSN FROM tGhalebVaziat v WHERE NOT EXISTS"
                                                  " (SELECT 1 FROM tGhalebXSpec x WHERE x.GhalebVaziatID ="
                                                  " v.GhalebVaziatSN) ORDER BY GhalebVaziatSN DESC"));
        if (status) {
            s.deleteRow(QStringLiteral("delete mould status"), kMouldStatuses, kv(status->key(u"GhalebVaziatSN")));
            return;
        }
        // Every status is named: one entered by mistake, and deleted.
        const auto r = s.insertRow(QStringLiteral("mould status"), kMouldStatuses,
                                   {{QStringLiteral("GhalebVaziatSN"), kv(siteFraction())},
                                    {QStringLiteral("GhalebVaziatCode"), 10 + s.below(90)},
                                    {QStringLiteral("GhalebVaziatDsc"), QStringLiteral("وضعيت اشتباه")}});
        // The key in the result is usable only after a successful insert, so a refused status is
        // not followed by a delete.
        if (r.ok)
            s.deleteRow(QStringLiteral("delete mould status"), kMouldStatuses, r.key);
        return;
    }
    case 8: {
        // Both the parameter's own values and the labels' rows are checked, since either would
        // hold the parameter. labelParameters uses the same condition but falls back to a used
        // one.
        const auto param = s.pick(QStringLiteral("SELECT LabelParamSN FROM tLabelParam p"
                                                 " WHERE NOT EXISTS (SELECT 1 FROM tLabelParamHa v"
                                                 " WHERE v.LabelParamID = p.LabelParamSN)"
                                                 " AND NOT EXISTS (SELECT 1 FROM tLabelXParam x"
                                                 " WHERE x.LabelParamID = p.LabelParamSN)"
                                                 " ORDER BY LabelParamSN DESC"));
        if (!param)
            return s.skip(QStringLiteral("every label parameter has values"));
        s.deleteRow(QStringLiteral("delete label parameter"), kParams, kv(param->key(u"LabelParamSN")));
        return;
    }
    case 9: {
        const auto m = s.pick(QStringLiteral("SELECT GhalebSN FROM tGhaleb ORDER BY GhalebSN DESC"));
        if (!m)
            return s.skip(QStringLiteral("no mould"));
        // Elsewhere in this run CreatorDate is set to today when the mould is entered; this is the
        // write that gives it other days.
        s.updateRow(QStringLiteral("mould registration day"), mouldsTarget(), m->value(u"GhalebSN"),
                    {{QStringLiteral("CreatorDate"), s.edgeDay()}});
        return;
    }
    case 10: {
        const auto period =
            s.pick(QStringLiteral("SELECT GhalebXPeymankarSN FROM tGhalebXPeymankar ORDER BY GhalebXPeymankarSN DESC"));
        if (!period)
            return s.skip(QStringLiteral("no contractor period"));
        // The edge day is written without looking at the period's AzDate, so the return may also
        // fall before the delivery.
        s.updateRow(QStringLiteral("period return"), kPeriods, period->value(u"GhalebXPeymankarSN"),
                    {{QStringLiteral("TaDate"), s.edgeDay()}});
        return;
    }
    case 4: {
        const auto line = lineOfTemporaryFormula(s);
        if (!line)
            return s.skip(QStringLiteral("no line of a temporary formula"));
        const QVariant amount = dv(s.edgeAmount());
        const std::optional<Decimal> percent = structures::formulaPercent(amount);
        // Where formulaPercent gives nothing for the edge amount, Darsad is set to null. The steps
        // in formula put another percentage in its place, so this is the write that pairs such an
        // amount with no percentage.
        s.updateRow(
            QStringLiteral("formula line amount"), kFormulaLines, line->value(u"SakhtarMavadHaSN"),
            {{QStringLiteral("Meghdar"), amount}, {QStringLiteral("Darsad"), percent ? dv(*percent) : QVariant()}});
        return;
    }
    case 5: {
        const auto m = mouldToWork(s);
        const auto status =
            anyRow(s, QStringLiteral("SELECT GhalebVaziatSN FROM tGhalebVaziat ORDER BY GhalebVaziatSN"));
        if (!m || !status)
            return s.skip(QStringLiteral("no mould or status"));
        // Both numbers are at an edge in each of these rows, where mouldStatus gives each an edge
        // value in only about 15 of 100.
        s.insertRow(QStringLiteral("mould data sheet"), kSpecs,
                    {{QStringLiteral("GhalebSpecSN"), kv(siteFraction())},
                     {QStringLiteral("GhalebID"), m->value(u"GhalebSN")},
                     {QStringLiteral("GhalebVaziatID"), kv(status->key(u"GhalebVaziatSN"))},
                     {QStringLiteral("CapInDay"), dv(s.edgeAmount())},
                     {QStringLiteral("MergePer"), dv(s.edgePercent())}});
        return;
    }
    case 0: {
        const auto value =
            s.pick(QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa ORDER BY LabelParamHaSN DESC"));
        if (!value)
            return s.skip(QStringLiteral("no parameter value"));
        // Only the text changes and the code stays, so the write cannot collide with the code of
        // another value.
        s.updateRow(QStringLiteral("parameter value renamed"), kParamValues, kv(value->key(u"LabelParamHaSN")),
                    {{QStringLiteral("Sharh"), QStringLiteral("مشخصه %1").arg(s.below(1000))}});
        return;
    }
    case 1: {
        const auto f = s.pick(
            QStringLiteral("SELECT SakhtarMavadSN FROM tSakhtarMavad WHERE Vaziyat = 1 ORDER BY SakhtarMavadSN DESC"));
        if (!f)
            return s.skip(QStringLiteral("no temporary formula"));
        // The formula is temporary but may still have lines, which this delete does not remove
        // beforehand.
        s.deleteRow(QStringLiteral("delete formula"), kFormulas, f->value(u"SakhtarMavadSN"));
        return;
    }
    case 2: {
        const auto paper = s.pick(
            QStringLiteral("SELECT SakhtarLabelSN FROM tSakhtarLabel WHERE Vaziyat = 1 ORDER BY SakhtarLabelSN DESC"));
        if (!paper)
            return s.skip(QStringLiteral("no temporary paper"));
        s.deleteRow(QStringLiteral("delete paper"), kPapers, paper->value(u"SakhtarLabelSN"));
        return;
    }
    // Takes draw 3, the one number without a case of its own. The rows of labels' parameters call
    // their status Vaziat, while the papers' column is Vaziyat; mixing up the two spellings breaks
    // the query.
    default: {
        const auto value = s.pick(
            QStringLiteral("SELECT LabelXParamSN FROM tLabelXParam WHERE Vaziat = 1 ORDER BY LabelXParamSN DESC"));
        if (!value)
            return s.skip(QStringLiteral("no temporary label value"));
        s.deleteRow(QStringLiteral("delete label value"), kLabelValues, value->value(u"LabelXParamSN"));
        return;
    }
    }
}

// --- Fields typed at their edges ---------------------------------------------------

// The row of `target`'s table a sweep types on: its newest, the newest
// temporary one first where `status` names the table's status column.
std::optional<PickedRow> rowToType(WriteStep &s, const Target &target, const QString &status)
{
    // For tSakhtar with status Vaziat the query ends in "ORDER BY CASE WHEN Vaziat = 1 THEN 0 ELSE
    // 1 END, SakhtarSN DESC LIMIT 1". With no status column the first part is empty and only the
    // key decides. The row is thus fixed by the data and not drawn.
    const QString order =
        status.isEmpty() ? QString() : QStringLiteral("CASE WHEN %1 = 1 THEN 0 ELSE 1 END, ").arg(status);
    const db::RecordSet rows = s.db().query(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%1 DESC LIMIT 1").arg(target.keyColumn, target.table, order));
    if (rows.isEmpty())
        return std::nullopt;
    return PickedRow(rows, 0);
}

// Finds the rule for one field, ignoring case in both names and passing over rules of the
// day-range kind. The first match counts. The pointer leads into the list that Domains::all()
// gives, so it holds only as long as that list does. A null result makes the callers pass over the
// field without a message, so a misspelt column simply goes untyped.
const db::Domains::Domain *domainOf(const QString &table, const QString &column)
{
    for (const db::Domains::Domain &d : db::Domains::all())
        if (d.kind != db::Domains::Kind::DayRange && d.table.compare(table, Qt::CaseInsensitive) == 0
            && d.column.compare(column, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The values of `d` at each of its bounds, and one just past one drawn
// from all of them: over a run's steps each is typed.
QVariantList atAndPast(WriteStep &s, const db::Domains::Domain &d)
{
    // If a field admitting 0 to 100 had the edge values -1, 0, 100 and 101, then 0 and 100 would
    // go to at, and -1 and 101 to past. The result would be 0, 100 and one of the other two. The
    // value past the bound comes last, after the admitted ones have been typed.
    QVariantList at, past;
    for (const QVariant &value : edgeValues(d))
        (d.admits(value) ? at : past) << value;
    // A field whose edge values are all admitted has nothing past its bounds, and there would be
    // nothing to draw from.
    if (!past.isEmpty())
        at << s.oneOf(past);
    return at;
}

// The fields the screens edit on a stored row typed at their bounds and
// just past one, as the screen saves them (a version through its
// procedures), on the newest row of their table; and the fields of the
// mould data sheet and the label by-products given so in new rows too (the
// by-products' grid only adds them). Each table's fields now and then: over a run's
// steps, every field is typed. The super user mostly, the structure clerk
// now and then (a final row is refused him). What a bound admits is saved;
// past it the write is refused with the field's message and nothing is
// written.
void typedAtEdges(WriteStep &s)
{
    s.actAsOneOf({kSuper, kSuper, kStructureClerk});
    // Each entry gives the target, its status column if it has one, and the fields to type. Where
    // a status is listed with other fields it stands last, because typing it can make the row
    // final, and later fields would then meet a final row. Keep that order when adding fields.
    const struct {
        const Target *target;
        QString status;
        QStringList columns;
    } edited[] = {
        {&kVersions,
         QStringLiteral("Vaziat"),
         {QStringLiteral("EjraDate"), QStringLiteral("Vazn"), QStringLiteral("Taghrib"), QStringLiteral("Vaziat")}},
        {&kLines, {}, {QStringLiteral("Meghdar")}},
        {&kFormulas, QStringLiteral("Vaziyat"), {QStringLiteral("EjraDate"), QStringLiteral("Vaziyat")}},
        {&kFormulaLines, {}, {QStringLiteral("Meghdar")}},
        {&mouldsTarget(),
         {},
         {QStringLiteral("Height"), QStringLiteral("Width"), QStringLiteral("Length"), QStringLiteral("Kaviteh"),
          QStringLiteral("SakhtDate"), QStringLiteral("ShorooDate")}},
        {&kMouldGoods,
         {},
         {QStringLiteral("Weight"), QStringLiteral("Capacity"), QStringLiteral("Perc"),
          QStringLiteral("ZarfiateTolid")}},
        {&kPeriods, {}, {QStringLiteral("AzDate"), QStringLiteral("TaDate"), QStringLiteral("TedadKavitehFaal")}},
        {&kSpecs,
         {},
         {QStringLiteral("CapInDay"), QStringLiteral("MaxCapInDay"), QStringLiteral("MergePer"),
          QStringLiteral("ProNumber"), QStringLiteral("ProNumAgree")}},
        {&kPapers, QStringLiteral("Vaziyat"), {QStringLiteral("Tedad"), QStringLiteral("Vaziyat")}},
        {&kLabelValues, QStringLiteral("Vaziat"), {QStringLiteral("Vaziat")}},
    };
    for (const auto &e : edited) {
        // The chance is drawn for each table separately and before the query, so about half of the
        // tables are read in a step. An empty table counts the same as one not drawn.
        const auto row = s.chance(50) ? rowToType(s, *e.target, e.status) : std::nullopt;
        if (!row)
            continue;
        // The row is chosen once and then takes all of these writes one after another, each
        // changing a single field. A value that is saved stays, so the next field is typed on a
        // row that already holds the last admitted value of the one before.
        for (const QString &column : e.columns)
            if (const db::Domains::Domain *d = domainOf(e.target->table, column))
                for (const QVariant &value : atAndPast(s, *d)) {
                    // A map is built for each value so that no earlier field is sent again; a
                    // refusal then concerns this field alone. For formula lines Darsad joins it
                    // only when formulaPercent gives a result, otherwise the stored percentage
                    // stays.
                    QVariantMap changed{{column, value}};
                    // A formula line's percentage is computed from its amount, as its screen computes it.
                    if (e.target == &kFormulaLines)
                        if (const std::optional<Decimal> percent = structures::formulaPercent(value))
                            changed.insert(QStringLiteral("Darsad"), dv(*percent));
                    s.updateRow(QStringLiteral("%1 typed at its edge").arg(d->caption), *e.target,
                                row->value(e.target->keyColumn), changed);
                }
    }
    // New data sheets need a mould and a status to refer to. Both are read once and shared by all
    // the rows inserted below, so those rows gather on the newest mould.
    const auto mould = rowToType(s, mouldsTarget(), {});
    const auto status = rowToType(s, kMouldStatuses, {});
    if (mould && status && s.chance(50))
        for (const QString &column :
             {QStringLiteral("CapInDay"), QStringLiteral("MaxCapInDay"), QStringLiteral("MergePer"),
              QStringLiteral("ProNumber"), QStringLiteral("ProNumAgree")})
            if (const db::Domains::Domain *d = domainOf(kSpecs.table, column))
                for (const QVariant &value : atAndPast(s, *d)) {
                    QVariantMap values{{QStringLiteral("GhalebSpecSN"), kv(siteFraction())},
                                       {QStringLiteral("GhalebID"), mould->value(u"GhalebSN")},
                                       {QStringLiteral("GhalebVaziatID"), kv(status->key(u"GhalebVaziatSN"))},
                                       {QStringLiteral("CapInDay"), dv(Decimal(100))}};
                    // Inserting replaces an entry that has the same name. With MergePer as the
                    // column the row keeps CapInDay 100 and adds the edge value; with CapInDay as
                    // the column the 100 gives way to the edge value, and the row still has just
                    // one capacity.
                    values.insert(column, value);
                    s.insertRow(QStringLiteral("mould data sheet with %1 at its edge").arg(d->caption), kSpecs, values);
                }
    const auto paper = rowToType(s, kPapers, QStringLiteral("Vaziyat"));
    // Passing 0 to goodsOf keeps to goods of the label type, apart from its 2 in 100 keys without
    // a row, so that the count is mostly what decides the write. Each admitted value adds another
    // by-product to the same paper.
    if (const db::Domains::Domain *d = domainOf(kByProducts.table, QStringLiteral("Tedad")); paper && d && s.chance(50))
        for (const QVariant &value : atAndPast(s, *d))
            s.insertRow(QStringLiteral("label by-product with its count at its edge"), kByProducts,
                        {{QStringLiteral("SakhtarLabelHaSN"), kv(siteFraction())},
                         {QStringLiteral("SakhtarLabelID"), paper->value(u"SakhtarLabelSN")},
                         {QStringLiteral("KalaID"), goodsOf(s, QStringLiteral("9.101"), 0)},
                         {QStringLiteral("Tedad"), value}});
}

// Runs the allocation's setup in the order the steps rely on: its tables, then the kept plan, then
// the material list. The invariants are checked from the first step on, perhaps long before
// allocate is drawn, and read kMaterialTable, so it has to be there beforehand.
void prepare(db::Database &db)
{
    structures::allocation::createTables(db);
    keepPlanOfCalculation(db);
    structures::allocation::fillMaterialNeed(db, kMaterialTable, {1403, 1, 12});
}

// Puts together what the random run needs: the invariants to check, the preparation, the reads and
// the list of steps. A step function written above has no effect until it is listed here.
RandomRun structureRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("structures, labels and moulds");
    // The suppliers' references too: this run deletes suppliers.
    run.invariants = structureInvariants() + allocationInvariants(kMaterialTable) + supplierInvariants();
    // prepare and the invariants must mean the same material table. Both use kMaterialTable, as
    // does the allocation step, so a change of name belongs in that constant alone.
    run.prepare = prepare;
    run.reads = structureReads();
    run.writes = {
        {QStringLiteral("new version"), 4, true, newVersion},
        {QStringLiteral("version"), 4, true, changeVersion},
        {QStringLiteral("version line"), 4, true, versionLine},
        {QStringLiteral("formula"), 4, true, formula},
        {QStringLiteral("label parameters"), 2, true, labelParameters},
        {QStringLiteral("label structure"), 4, true, labelStructure},
        {QStringLiteral("mould"), 4, true, mould},
        {QStringLiteral("mould status"), 2, false, mouldStatus},
        {QStringLiteral("mould goods"), 3, true, mouldGoods},
        {QStringLiteral("contractor period"), 2, true, mouldPeriod},
        {QStringLiteral("mould conditions or picture"), 2, false, mouldSituationOrPicture},
        {QStringLiteral("alert receiver"), 1, false, alertReceiver},
        {QStringLiteral("mould and label code rows kept"), 2, false, codeRowsKept},
        {QStringLiteral("plan need"), 2, false, planChanges},
        {QStringLiteral("allocation"), 2, false, allocate},
        {QStringLiteral("new supplier"), 1, false, newSupplier},
        // Their unit links stay: the makers are judged by the links their
        // list offered.
        {QStringLiteral("delete supplier"), 2, true, [](WriteStep &s) { deleteSupplier(s, false); }},
        {QStringLiteral("seldom writes"), 6, false, seldomWrites},
        {QStringLiteral("fields typed at their edges"), 1, false, typedAtEdges},
    };
    // Appended after the list above is assigned; placed before it, the assignment would throw this
    // entry away.
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("structures"));
    return run;
}

} // namespace

// QtTest runs the slot whose name ends in _data first and then calls randomWrites once for each
// row it added. The two names must stay matched, or the test would run without its rows.
class TestStructureInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(6, 150); }
    // The run's description is built anew for each row, so no row inherits state from the one
    // before through it.
    void randomWrites() { runRandomWritesRow(structureRun()); }
};

// This main sets up a core application without a GUI, so the test needs no display. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestStructureInvariants)
#include "tst_structureinvariants.moc"
