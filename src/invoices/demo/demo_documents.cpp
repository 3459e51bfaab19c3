// Demo accounting of the store invoices: the chart the documents post into
// (purchases by kind of goods, tax and duties, payable to suppliers, one
// detail account per document party, one cost centre per unit), the
// accounts of each goods group and unit, the rights to send documents and
// the menu item of the invoice-document screen, and the documents of the
// store invoices issued (status 4), as a sending would have posted them.

#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;
using enum demo::RightBits;

struct Account {
    const char *code;
    const char16_t *title;
};

const Account kMoin[] = {
    {"11301", u"خريد مواد اوليه و ظروف"},     {"11302", u"خريد ملزومات بسته بندي"},
    {"11303", u"خريد قطعات و ملزومات مصرفي"}, {"11401", u"ماليات و عوارض ارزش افزوده خريد"},
    {"21101", u"حسابهاي پرداختني تجاري"},
};

// The purchases account of a goods group by the first digit of its code.
const char *purchasesOf(int groupCode)
{
    switch (groupCode / 10) {
    case 1:
    case 2: return "11301";
    case 3: return "11302";
    default: return "11303";
    }
}

constexpr int kFirstItem = 5221; // past the purchase invoice items
const demo::AccessItem kItems[] = {
    {"mnuSanad", u"ارسال سند فاكتور", "Mnu"},
    {"mnuAccounting", u"عمليات حسابداري", "Mnu"},
};

void chart(db::Database &d)
{
    for (const Account &a : kMoin)
        insert(d, QStringLiteral("SornikaFinanceDataBase.AccMoin"),
               {QStringLiteral("MoinCode"), QStringLiteral("Title")},
               {QString::fromLatin1(a.code), QString::fromUtf16(a.title)});
    d.exec(QStringLiteral("INSERT INTO SornikaFinanceDataBase.AccTafzili (TafziliCode, Title)"
                          " SELECT CAST(TarafeSanadCode AS VARCHAR(20)), Dsc FROM Anbar.aTarafeSanad"));
    const db::RecordSet units =
        d.query(QStringLiteral("SELECT KelvandarSN, KelvandarNO, Sharh FROM tKelvandar ORDER BY KelvandarNO"));
    for (int r = 0; r < units.rowCount(); ++r) {
        const QString code = QStringLiteral("7%1").arg(units.integer(r, u"KelvandarNO"), 3, 10, QLatin1Char('0'));
        insert(d, QStringLiteral("SornikaFinanceDataBase.CostCenter"),
               {QStringLiteral("CostID"), QStringLiteral("MarkazCode"), QStringLiteral("Title")},
               {key(52001 + r, 111), code, QStringLiteral("مركز هزينه ") + units.text(r, u"Sharh")});
        insert(d, QStringLiteral("tFactorSanadAccount"),
               {QStringLiteral("AccountKind"), QStringLiteral("RefID"), QStringLiteral("MarkazCode")},
               {4, units.value(r, u"KelvandarSN"), code});
    }
    const db::RecordSet groups =
        d.query(QStringLiteral("SELECT GorooheKalaSN, GorooheKalaCode FROM Anbar.aGorooheKala"));
    for (int r = 0; r < groups.rowCount(); ++r)
        insert(d, QStringLiteral("tFactorSanadAccount"),
               {QStringLiteral("AccountKind"), QStringLiteral("RefID"), QStringLiteral("Moin")},
               {1, groups.value(r, u"GorooheKalaSN"),
                QString::fromLatin1(purchasesOf(int(groups.integer(r, u"GorooheKalaCode"))))});
    insert(d, QStringLiteral("tFactorSanadAccount"),
           {QStringLiteral("AccountKind"), QStringLiteral("RefID"), QStringLiteral("Moin")},
           {2, 0, QStringLiteral("11401")});
    insert(d, QStringLiteral("tFactorSanadAccount"),
           {QStringLiteral("AccountKind"), QStringLiteral("RefID"), QStringLiteral("Moin")},
           {3, 0, QStringLiteral("21101")});
}

// 5 the procurement experts (104), 7 the accountants (106), who reach the
// item through the accounting menu above it.
const demo::GroupRight kRights[] = {
    {5, "cmdSanad", All}, {5, "mnuSanad", E}, {5, "mnuAccounting", E},
    {7, "cmdSanad", All}, {7, "mnuSanad", E}, {7, "mnuAccounting", E},
};

void rights(db::Database &d)
{
    // Past the purchase invoice rights; the system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 52100,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

// The documents of the issued store invoices, numbered in their year by
// their dates, with the lines FactorFinDoc gives them.
void documents(db::Database &d)
{
    const db::RecordSet issued =
        d.query(QStringLiteral("SELECT FactorSN, FactorNO, Date FROM tFactor WHERE NoeFactorID IN (1.842, 2.842)"
                               " AND Res4f = '4' ORDER BY Date, FactorSN"));
    QHash<int, int> numbers;
    for (int r = 0; r < issued.rowCount(); ++r) {
        const QString date = issued.text(r, u"Date");
        const int year = jalali::parse8(date).value_or(jalali::JDate{}).year;
        const QVariant sanad = key(52001 + r, 101);
        insert(d, QStringLiteral("SornikaFinanceDataBase.Sanad"),
               {QStringLiteral("SanadID"), QStringLiteral("SanadYear"), QStringLiteral("SanadNo"),
                QStringLiteral("SanadDate"), QStringLiteral("Sharh"), QStringLiteral("Kind"),
                QStringLiteral("SubSystem"), QStringLiteral("SysName"), QStringLiteral("HostName"),
                QStringLiteral("UserID"), QStringLiteral("MakeDate")},
               {sanad, year, ++numbers[year], date,
                QStringLiteral("خريد كالا به شماره فاكتور ") + issued.text(r, u"FactorNO"), 25, 10,
                QStringLiteral("كلوندار"), QStringLiteral("demo"), 106, date});
        const db::RecordSet lines =
            d.query(QStringLiteral("SELECT * FROM FactorFinDoc WHERE factorsn = ? ORDER BY row, Bes, Moin, Sharh"),
                    {issued.value(r, u"FactorSN")});
        for (int l = 0; l < lines.rowCount(); ++l)
            insert(d, QStringLiteral("SornikaFinanceDataBase.SanadRow"),
                   {QStringLiteral("SanadID"), QStringLiteral("RowNo"), QStringLiteral("Moin"),
                    QStringLiteral("Tafzili"), QStringLiteral("MarkazCode"), QStringLiteral("Sharh"),
                    QStringLiteral("Bed"), QStringLiteral("Bes"), QStringLiteral("Amount")},
                   {sanad, l + 1, lines.value(l, u"Moin"), lines.value(l, u"Tafzili"), lines.value(l, u"MarkazCode"),
                    lines.value(l, u"Sharh"), lines.value(l, u"Bed"), lines.value(l, u"Bes"),
                    lines.value(l, u"Amount")});
        insert(d, QStringLiteral("SornikaFinanceDataBase.SanadSource"),
               {QStringLiteral("SanadID"), QStringLiteral("factorsn")}, {sanad, issued.value(r, u"FactorSN")});
    }
}

void fill(db::Database &d)
{
    chart(d);
    rights(d);
    documents(d);
}

const bool registered = db::DemoData::add({302, QStringLiteral("invoice documents"), fill});

} // namespace
