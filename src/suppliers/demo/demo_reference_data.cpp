// Demo reference data of procurement: departments, request and permit kinds
// and the kinds each unit handles, the code tables, the operation types and
// the goods groups allowed per request kind.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;

// Fills the tables that the other procurement demo sets refer to by key: departments, kinds with
// their units and goods groups, and the code tables. Most column lists pass through withAudit,
// which appends the user and date columns to its own copy of the list, so the value lists that go
// with them must end with a user and a date in that order. The departments are also assigned to
// units that data set 210 has inserted, so that set has to come first.
QStringList withAudit(QStringList columns)
{
    return columns << QStringLiteral("IUserid") << QStringLiteral("IDate");
}

// Adds the departments first and then points the units at them: unit 1 to department 1, unit 2 to
// 4 and unit 19 to 2. Department 3 has no unit.
void fillDepartments(db::Database &d)
{
    const QStringList cols = withAudit({"DepID", "DepName", "DepCode", "Res1f"});
    insert(d, "tDeparteman", cols, {key(1, 101), QStringLiteral("واحد تداركات"), "110", key(1, 101), 55, "14010115"});
    insert(d, "tDeparteman", cols, {key(2, 101), QStringLiteral("واحد توليد"), "120", key(2, 101), 55, "14010115"});
    insert(d, "tDeparteman", cols,
           {key(3, 101), QStringLiteral("واحد فني و نگهداري"), "130", QVariant(), 55, "14010115"});
    insert(d, "tDeparteman", cols, {key(4, 101), QStringLiteral("واحد اداري"), "140", QVariant(), 55, "14010115"});
    // An UPDATE that matches no row changes nothing, so the unit must already be in tKelvandar for
    // the assignment to take effect.
    d.exec(QStringLiteral("UPDATE tKelvandar SET Res2f = ? WHERE KelvandarSN = ?"), {key(1, 101), key(1, 101)});
    d.exec(QStringLiteral("UPDATE tKelvandar SET Res2f = ? WHERE KelvandarSN = ?"), {key(4, 101), key(2, 101)});
    d.exec(QStringLiteral("UPDATE tKelvandar SET Res2f = ? WHERE KelvandarSN = ?"), {key(2, 101), key(19, 101)});
}

// Inserts the kinds before the two link tables that refer to them. Kinds have keys ending in .111,
// while units, groups and the link rows themselves end in .101; mixing the two up would point a
// link at a key that is not inserted here.
void fillKinds(db::Database &d)
{
    const QStringList cols = withAudit({"TKhadamatSN", "Sharh", "Res2f"});
    // Res2f tells requests from permits: 1 for the kinds 1 to 4, 2 for the kinds 5 and 6.
    insert(d, "tTKhadamat", cols, {key(1, 111), QStringLiteral("درخواست خريد داخلي"), 1, 55, "14010115"});
    insert(d, "tTKhadamat", cols, {key(2, 111), QStringLiteral("درخواست خريد خارجي"), 1, 55, "14010115"});
    insert(d, "tTKhadamat", cols, {key(3, 111), QStringLiteral("درخواست انتقال بين انبارها"), 1, 55, "14010115"});
    insert(d, "tTKhadamat", cols, {key(4, 111), QStringLiteral("درخواست توليد"), 1, 55, "14010115"});
    insert(d, "tTKhadamat", cols, {key(5, 111), QStringLiteral("مجوز خروج كالا"), 2, 55, "14010115"});
    insert(d, "tTKhadamat", cols, {key(6, 111), QStringLiteral("مجوز ورود كالا"), 2, 55, "14010115"});

    const QStringList links = withAudit({"KelvandarXTKhadamatSN", "KelvandarID", "TKhadamatID"});
    // Unit 1 handles kinds 1, 2 and 5, unit 2 kinds 1 and 3, unit 19 kinds 4 and 6. The serial is
    // the link row's own key and must stay unique.
    const struct {
        int serial, unit, kind;
    } pairs[] = {
        {1, 1, 1}, {2, 1, 2}, {3, 1, 5}, {4, 2, 1}, {5, 2, 3}, {6, 19, 4}, {7, 19, 6},
    };
    for (const auto &p : pairs)
        insert(d, "tKelvandarXTKhadamat", links,
               {key(p.serial, 101), key(p.unit, 101), key(p.kind, 111), 55, "14010115"});

    // Goods groups per request kind (groups of the warehouse demo catalogue).
    const QStringList goods = withAudit({"TKhadamatXKalaSN", "TKhadamatID", "GorooheKalaID", "Disabled"});
    // KalaID is left out of the columns on purpose of the next set: the goods set, number 225,
    // picks the rows without a KalaID and adds goods from serial 101 on, so serials here must stay
    // below that. Kinds 3, 5 and 6 get no groups.
    const struct {
        int serial, kind, group;
    } groups[] = {
        {1, 1, 11}, {2, 1, 12}, {3, 2, 13}, {4, 1, 21}, {5, 1, 22}, {6, 4, 23}, {7, 1, 31}, {8, 2, 41},
    };
    for (const auto &g : groups)
        insert(d, "tTKhadamatXKala", goods,
               {key(g.serial, 101), key(g.kind, 111), key(g.group, 101), 0, 55, "14010115"});
}

// The code tables do not refer to one another, so their order is free. Their serials are used
// elsewhere, though: the price lists and production contracts name contract types, parameters,
// costs and duties by them.
void fillCodeTables(db::Database &d)
{
    const QStringList services = withAudit({"PKhadamatSN", "Sharh"});
    insert(d, "tPKhadamat", services, {key(1, 111), QStringLiteral("حمل و نقل"), 55, "14010115"});
    insert(d, "tPKhadamat", services, {key(2, 111), QStringLiteral("قالب سازي"), 55, "14010115"});
    insert(d, "tPKhadamat", services, {key(3, 111), QStringLiteral("چاپ و بسته بندي"), 55, "14010115"});

    // The four IN_ columns are flags, one per kind of document; the mould cost, for example, has
    // IN_Gharardad and IN_Ghaleb set and the other two clear.
    const QStringList costs =
        withAudit({"HazinehSN", "Sharh", "Res2f", "IN_Factor", "IN_Gharardad", "IN_Ghaleb", "IN_DarkhastCheck"});
    insert(d, "tHazineh", costs, {key(1, 111), QStringLiteral("هزينه حمل"), 1, 1, 1, 0, 1, 55, "14010115"});
    insert(d, "tHazineh", costs, {key(2, 111), QStringLiteral("هزينه بيمه"), 1, 1, 0, 0, 1, 55, "14010115"});
    insert(d, "tHazineh", costs, {key(3, 111), QStringLiteral("هزينه ساخت قالب"), 1, 0, 1, 1, 0, 55, "14010115"});
    insert(d, "tHazineh", costs, {key(4, 111), QStringLiteral("هزينه انبارداري"), 2, 1, 0, 0, 0, 55, "14010115"});
    // Cheque requests: 2.111 may be confirmed without lines; on 6.111 the
    // cheque's own data is typed on the request.
    insert(d, "tHazineh", costs, {key(6, 111), QStringLiteral("پرداخت مستقيم با چك"), 1, 0, 0, 0, 1, 55, "14010115"});

    // The two rates, 6 and 3, add up to the 9 percent used in the firm rows of the demo price
    // lists.
    const QStringList duties = withAudit({"NoeAvarezSN", "Sharh", "Darsad", "Res2f", "Res1f", "Res3f"});
    insert(d, "tNoeAvarez", duties,
           {key(1, 111), QStringLiteral("ماليات بر ارزش افزوده"), "6", 0, "2104", "", 55, "14010115"});
    insert(d, "tNoeAvarez", duties, {key(2, 111), QStringLiteral("عوارض شهرداري"), "3", 1, "2105", "", 55, "14010115"});

    // The production contracts give parameter 1 on the goods row and parameter 2 on the contract
    // itself.
    const QStringList params = withAudit({"GharardadParamSN", "Sharh", "GharardadParamNO"});
    insert(d, "tGharardadParam", params, {key(1, 111), QStringLiteral("وزن قطعه"), 1, 55, "14010115"});
    insert(d, "tGharardadParam", params, {key(2, 111), QStringLiteral("تعداد حفره قالب"), 2, 55, "14010115"});

    // Res2f is the sum group: 1 for the three types the price lists use, 2 for production
    // contracts. Type 1 is the one the price lists treat as a firm purchase.
    const QStringList contracts = withAudit({"NoeGharardadSN", "Sharh", "Res2f"});
    insert(d, "tNoeGharardad", contracts, {key(1, 111), QStringLiteral("خريد قطعي"), "1", 55, "14010115"});
    insert(d, "tNoeGharardad", contracts, {key(2, 111), QStringLiteral("اماني"), "1", 55, "14010115"});
    insert(d, "tNoeGharardad", contracts, {key(3, 111), QStringLiteral("غرفه اي"), "1", 55, "14010115"});
    insert(d, "tNoeGharardad", contracts, {key(4, 111), QStringLiteral("قرارداد توليد"), "2", 55, "14010115"});

    const QStringList operations = withAudit({"NoeAmaliatSN", "NoeAmaliatCode", "Sharh", "Res2f", "Description"});
    insert(d, "tNoeAmaliat", operations, {key(1, 101), "1", QStringLiteral("خريد"), 1, "", 55, "14010115"});
    insert(d, "tNoeAmaliat", operations, {key(2, 101), "2", QStringLiteral("تعمير"), 1, "", 55, "14010115"});
    insert(d, "tNoeAmaliat", operations, {key(3, 101), "3", QStringLiteral("ساخت"), 2, "", 55, "14010115"});

    // No withAudit here, so the value list ends with the last percent and has no user or date.
    const QStringList poorsant = {"PoorsantPercentSN", "P1", "P2", "P3", "P4", "P5"};
    insert(d, "PoorsantPercent", poorsant, {key(1, 101), "0", "0.5", "1", "1.5", "2"});
}

void fill(db::Database &d)
{
    fillDepartments(d);
    fillKinds(d);
    fillCodeTables(d);
}

const bool registered = db::DemoData::add({220, QStringLiteral("tTKhadamat"), fill});

} // namespace
