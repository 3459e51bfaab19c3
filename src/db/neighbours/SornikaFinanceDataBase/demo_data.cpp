// Demo rows of the finance database: the currencies (the dirham no longer in
// use), and the petty-cash funds of the Tehran unit: the buyer's (104) and
// the accountant's (106), which the buyer also works in without being its
// holder; and one of Qazvin. The asset types, asset locations and expense
// details of unit petty-cash invoice lines.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;

struct Currency {
    int serial;
    const char16_t *name;
    int inUse;
};

const Currency kCurrencies[] = {
    {1, u"ريال", 1},
    {2, u"دلار آمريكا", 1},
    {3, u"يورو", 1},
    {4, u"درهم امارات", 0},
};

struct FundRow {
    int serial, no;
    const char16_t *holder;
    int unit; // tKelvandar serial (.101)
};

const FundRow kFunds[] = {
    {1, 1101, u"زهرا محمدي", 1},
    {2, 1102, u"فاطمه موسوي", 1},
    {3, 2101, u"ليلا صادقي", 2},
};

struct FundUserRow {
    int fund, user, master;
};

const FundUserRow kFundUsers[] = {
    {1, 104, 1},
    {2, 106, 1},
    {2, 104, 0},
    {3, 109, 1},
};

// The accounting side's codes unit petty-cash lines carry.
struct Code {
    const char *code;
    const char16_t *text;
};
const Code kAssetTypes[] = {{"A01", u"ماشين آلات"}, {"A02", u"اثاثه اداري"}, {"A03", u"تجهيزات رايانه اي"}};
const Code kLocations[] = {{"L01", u"دفتر مركزي تهران"}, {"L02", u"كارخانه قزوين"}, {"L03", u"انبار مركزي"}};
const Code kExpenseDetails[] = {
    {"H01", u"هزينه پذيرايي"}, {"H02", u"هزينه اياب و ذهاب"}, {"H03", u"هزينه تعميرات جزئي"}};

void codes(db::Database &d, const char *table, const char *keyColumn, const char *textColumn, const Code (&rows)[3])
{
    for (const Code &c : rows)
        insert(d, QStringLiteral("SornikaFinanceDataBase.") + QString::fromLatin1(table),
               {QString::fromLatin1(keyColumn), QString::fromLatin1(textColumn)},
               {QString::fromLatin1(c.code), QString::fromUtf16(c.text)});
}

void fill(db::Database &d)
{
    codes(d, "AccAgents", "AccAgentsUniqueID", "AmvalDsc", kAssetTypes);
    codes(d, "AccDetails", "AccDetailsUniqueID", "MahalEsteghrar", kLocations);
    codes(d, "AgentDetailHazine", "DetailCode", "AgentDetailDesc", kExpenseDetails);
    for (const Currency &c : kCurrencies)
        insert(d, QStringLiteral("SornikaFinanceDataBase.CurrencyType"),
               {QStringLiteral("CurrencyTypeID"), QStringLiteral("CurrencyTypeFr"), QStringLiteral("ISRaiej")},
               {key(c.serial, 111), QString::fromUtf16(c.name), c.inUse});
    for (const FundRow &f : kFunds)
        insert(d, QStringLiteral("SornikaFinanceDataBase.Fund"),
               {QStringLiteral("FundID"), QStringLiteral("FundNo"), QStringLiteral("Holder"),
                QStringLiteral("KelvandarID")},
               {key(f.serial, 101), f.no, QString::fromUtf16(f.holder), key(f.unit, 101)});
    int serial = 0;
    for (const FundUserRow &u : kFundUsers)
        insert(d, QStringLiteral("SornikaFinanceDataBase.FundUser"),
               {QStringLiteral("FundUserID"), QStringLiteral("FundID"), QStringLiteral("UserID"),
                QStringLiteral("IsMaster")},
               {key(++serial, 101), key(u.fund, 101), u.user, u.master});
}

const bool registered = db::DemoData::add({155, QStringLiteral("SornikaFinanceDataBase"), fill});

} // namespace
