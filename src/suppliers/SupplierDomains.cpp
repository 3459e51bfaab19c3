// What the columns of suppliers, reference data, price lists, local lists
// and contracts may hold (db/Domains.h): the write layer refuses anything
// else on every path. Prices, quantities, rents and amounts are never below
// zero; percentages lie from 0 to 100; a status is one of its family's
// values; a day is a real Jalali day, and a period's first day is not after
// its last.

#include "db/Domains.h"

namespace suppliers {

namespace {

using namespace db::Domains;

// A day the program writes itself, from the server's clock (nobody types it).
Domain serverDay(const QString &table, const QString &column, const QString &caption)
{
    Domain d = day(table, column, caption);
    // Set on the finished domain, so the column keeps the checks of an ordinary day and is only
    // marked in addition.
    d.stamp = true;
    return d;
}

// The figures of a price list's rows and of a local list's rows are alike.
QList<Domain> listRowFigures(const QString &table)
{
    // Called for tGharardadHa and tGharardadHaLocal, so a rule changed here changes for both
    // tables at once. Discount and Vat each come as an amount and as a percentage, and each is
    // judged alone: nothing here compares the two forms. Zero passes everywhere, since the amounts
    // are only kept from going negative. Despite its name, vDisPercent is no percentage but a
    // switch that takes 0 or 1.
    return QList<Domain>{
        amount(table, QStringLiteral("Tedad"), QStringLiteral("تعداد"), Sign::NotNegative),
        amount(table, QStringLiteral("Price"), QStringLiteral("بهاي خريد"), Sign::NotNegative),
        percent(table, QStringLiteral("PricePercent"), QStringLiteral("درصد مشاركت")),
        amount(table, QStringLiteral("Discount"), QStringLiteral("تخفيف"), Sign::NotNegative),
        percent(table, QStringLiteral("DiscountPercent"), QStringLiteral("درصد تخفيف")),
        codes(table, QStringLiteral("vDisPercent"), QStringLiteral("تخفيف مقابل عوارض"), {0, 1}),
        amount(table, QStringLiteral("Vat"), QStringLiteral("ماليات/عوارض"), Sign::NotNegative),
        percent(table, QStringLiteral("VatPercent"), QStringLiteral("درصد عوارض")),
        percent(table, QStringLiteral("AdsPercent"), QStringLiteral("درصد تبليغات")),
        percent(table, QStringLiteral("KasrPercent"), QStringLiteral("درصد كسورات")),
        amount(table, QStringLiteral("SalePrice"), QStringLiteral("قيمت مصرف كننده"), Sign::NotNegative),
        percent(table, QStringLiteral("SaleDiscountPercent"), QStringLiteral("درصد تخفيف مصرف كننده")),
        day(table, QStringLiteral("idate"), QStringLiteral("تاريخ ثبت")),
        day(table, QStringLiteral("uDate"), QStringLiteral("تاريخ تغيير")),
    };
}

// The header columns a price list and a local list share.
QList<Domain> listHeader(const QString &table, const QVariantList &statuses)
{
    // The two day rules judge each column alone; the range rule compares the pair. A list from the
    // tenth to the first of the same month has two real days and is refused only by the range,
    // while a list of a single day passes. The statuses are a parameter because the two tables
    // differ: tGharardad takes 1 to 4, tGharardadLocal 1 and 2. Version starts at 1, unlike
    // DaysTasvieh, where 0 is a valid number of days.
    return QList<Domain>{
               day(table, QStringLiteral("AzDate"), QStringLiteral("از تاريخ")),
               day(table, QStringLiteral("TaDate"), QStringLiteral("تا تاريخ")),
               dayRange(table, QStringLiteral("AzDate"), QStringLiteral("از تاريخ"), QStringLiteral("TaDate"),
                        QStringLiteral("تا تاريخ")),
               codes(table, QStringLiteral("Vaziyat"), QStringLiteral("وضعيت"), statuses),
               amount(table, QStringLiteral("MinPrice"), QStringLiteral("حداقل قيمت"), Sign::NotNegative),
               whole(table, QStringLiteral("DaysTasvieh"), QStringLiteral("تعداد روز تسويه"), 0, 36500),
               amount(table, QStringLiteral("HireAmount"), QStringLiteral("اجاره بها"), Sign::NotNegative),
               whole(table, QStringLiteral("Version"), QStringLiteral("نسخه"), 1, 1000000),
           }
    + stampDays(table);
}

// A code table's active (1) or inactive (2) state.
Domain activeState(const QString &table, const QString &column = QStringLiteral("Res2f"))
{
    // Zero is not a state here, so a row written with 0 for inactive is refused. The column is a
    // parameter with Res2f as its default; a table that keeps its state elsewhere can name its
    // own.
    return codes(table, column, QStringLiteral("وضعيت"), {1, 2});
}

// A check box: 0 or 1.
Domain flag(const QString &table, const QString &column, const QString &caption)
{
    // Not interchangeable with activeState, though both have two values: a flag uses 0 for no,
    // while a state uses 2 for inactive. Choosing the wrong one would refuse half of the valid
    // rows' values.
    return codes(table, column, caption, {0, 1});
}

QList<Domain> referenceData()
{
    QList<Domain> d;
    // These tables get the stamp rules whether or not a column of theirs is ruled below; tBank and
    // tKelvandar, for example, have no other rule in this function. A new reference table has to
    // be added here by name.
    for (const char *table :
         {"tKelvandar", "tDeparteman", "tTKhadamat", "tKelvandarXTKhadamat", "tPKhadamat", "tHazineh", "tNoeAvarez",
          "tGharardadParam", "tNoeGharardad", "tNoeAmaliat", "tTKhadamatXKala", "tPeymankar", "tKelvandarXPeymankar",
          "tPeymankarXPKhadamat", "tZarfiateTolid", "tBank", "Status", "StatusChanges"})
        d += stampDays(QString::fromLatin1(table));
    // The Res columns mean something different in each table, so look them up by table and not by
    // name: Res2f is a kind (1 or 2) in tTKhadamat, a state (1 or 2) in tHazineh and a check box
    // (0 or 1) in tNoeAvarez, while Res1f in tPeymankar is a day. P1 to P5 are percentages for
    // five brackets; the bracket in the caption does not widen the range, so P5, captioned above
    // 100 percent, still takes only 0 to 100. TedadeDastgah stops at 1000000000, which fits a
    // 32-bit integer.
    d += {
        codes(QStringLiteral("tTKhadamat"), QStringLiteral("Res2f"), QStringLiteral("نوع"), {1, 2}),
        activeState(QStringLiteral("tHazineh")),
        flag(QStringLiteral("tHazineh"), QStringLiteral("IN_Factor"), QStringLiteral("فاكتور")),
        flag(QStringLiteral("tHazineh"), QStringLiteral("IN_Gharardad"), QStringLiteral("قرارداد")),
        flag(QStringLiteral("tHazineh"), QStringLiteral("IN_Ghaleb"), QStringLiteral("قالب")),
        flag(QStringLiteral("tHazineh"), QStringLiteral("IN_DarkhastCheck"), QStringLiteral("درخواست چك")),
        percent(QStringLiteral("tNoeAvarez"), QStringLiteral("Darsad"), QStringLiteral("درصد")),
        flag(QStringLiteral("tNoeAvarez"), QStringLiteral("Res2f"), QStringLiteral("تاثير در ريال انبار؟")),
        activeState(QStringLiteral("tNoeAmaliat")),
        flag(QStringLiteral("tTKhadamatXKala"), QStringLiteral("Disabled"), QStringLiteral("غير فعال")),
        percent(QStringLiteral("PoorsantPercent"), QStringLiteral("P1"), QStringLiteral("زير 50 درصد")),
        percent(QStringLiteral("PoorsantPercent"), QStringLiteral("P2"), QStringLiteral("50 تا 70 درصد")),
        percent(QStringLiteral("PoorsantPercent"), QStringLiteral("P3"), QStringLiteral("70 تا 85 درصد")),
        percent(QStringLiteral("PoorsantPercent"), QStringLiteral("P4"), QStringLiteral("85 تا 100 درصد")),
        percent(QStringLiteral("PoorsantPercent"), QStringLiteral("P5"), QStringLiteral("بالاي 100 درصد")),
        // The supplier master.
        day(QStringLiteral("tPeymankar"), QStringLiteral("Res1f"), QStringLiteral("تاريخ ايجاد")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("IsPeymankar"), QStringLiteral("پيمانكار")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("IsForooshandeh"), QStringLiteral("فروشنده")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("IsECoder"), QStringLiteral("صادركننده كد اقتصادي")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("IsPaidVat"), QStringLiteral("در فاكتور ماليات ميگيرد؟")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("IsDiscountEqualVat"),
             QStringLiteral("در فاكتور تخفيف معادل ماليات ميدهد؟")),
        flag(QStringLiteral("tPeymankar"), QStringLiteral("SalePriceWithVat"),
             QStringLiteral("قيمت مصرف كننده همراه با ماليات")),
        whole(QStringLiteral("tPeymankar"), QStringLiteral("TedadeDastgah"), QStringLiteral("تعداد دستگاه"), 0,
              1000000000),
        activeState(QStringLiteral("tKelvandarXPeymankar")),
        flag(QStringLiteral("tKelvandarXPeymankar"), QStringLiteral("res3f"),
             QStringLiteral("وضعيت مقايسه فاكتور - رسيد")),
        amount(QStringLiteral("tZarfiateTolid"), QStringLiteral("Zarfiat"), QStringLiteral("ظرفيت توليد"),
               Sign::NotNegative),
        day(QStringLiteral("tZarfiateTolid"), QStringLiteral("StartDate"), QStringLiteral("تاريخ شروع")),
    };
    return d;
}

// Production contracts live in the same tables as the price lists, so the header and row rules set
// here bind them too.
QList<Domain> priceLists()
{
    QList<Domain> d = listHeader(QStringLiteral("tGharardad"), {1, 2, 3, 4})
        + listHeader(QStringLiteral("tGharardadLocal"), {1, 2}) + listRowFigures(QStringLiteral("tGharardadHa"))
        + listRowFigures(QStringLiteral("tGharardadHaLocal")) + stampDays(QStringLiteral("Cycle"));
    // Each amount is judged alone. A total of 500 with a discount of 600 passes these rules, as
    // neither is negative; it is guardContract in ProductionContracts.cpp that compares the two
    // and refuses the write. Status.Code is an order of priority and may be negative, unlike the
    // other whole numbers declared here. The two days of AutomaticDemandsEdits have no range rule,
    // so either may come first.
    d += {
        // The production contracts' amounts and rows on the same tables.
        amount(QStringLiteral("tGharardad"), QStringLiteral("JameKol"), QStringLiteral("جمع كل (ريال)"),
               Sign::NotNegative),
        amount(QStringLiteral("tGharardad"), QStringLiteral("Takhfif"), QStringLiteral("تخفيف (ريال)"),
               Sign::NotNegative),
        amount(QStringLiteral("tGharardad"), QStringLiteral("Mablagh"), QStringLiteral("مبلغ قابل پرداخت"),
               Sign::NotNegative),
        amount(QStringLiteral("tGharardadHa"), QStringLiteral("Vazn"), QStringLiteral("وزن"), Sign::NotNegative),
        amount(QStringLiteral("tGharardadHa"), QStringLiteral("Taghrib"), QStringLiteral("تقريب"), Sign::NotNegative),
        amount(QStringLiteral("tGharardadHa"), QStringLiteral("Ojrat"), QStringLiteral("بهاي واحد"), Sign::NotNegative),
        // The stages, their referrals and the amendment permits.
        whole(QStringLiteral("Status"), QStringLiteral("Code"), QStringLiteral("اولويت"), -1000000000, 1000000000),
        day(QStringLiteral("AutomaticDemandsEdits"), QStringLiteral("Mojavezdate"), QStringLiteral("تاريخ مجوز")),
        day(QStringLiteral("AutomaticDemandsEdits"), QStringLiteral("EditDate"), QStringLiteral("تاريخ اصلاحيه")),
        serverDay(QStringLiteral("tReplicationRequest"), QStringLiteral("RequestDate"),
                  QStringLiteral("تاريخ درخواست")),
    };
    return d;
}

QList<Domain> contracts()
{
    const QString c = QStringLiteral("tContract");
    // Status starts at 0 here, while the price lists' Vaziyat starts at 1, so the two sets must
    // not be merged. EshPercent, KasriPercent and DiscountPercent exist on the contract and on its
    // rows; both levels are held to 0 to 100, and nothing here makes them agree. A delivery's
    // Tedad may be 0, but the Meghdar of a receipt link must be above 0, so a link always carries
    // a quantity. The payment day and the cheque day are not compared with each other.
    QList<Domain> d{
        day(c, QStringLiteral("SDate"), QStringLiteral("تاريخ شروع")),
        day(c, QStringLiteral("EDate"), QStringLiteral("تاريخ خاتمه")),
        dayRange(c, QStringLiteral("SDate"), QStringLiteral("تاريخ شروع"), QStringLiteral("EDate"),
                 QStringLiteral("تاريخ خاتمه")),
        whole(c, QStringLiteral("TasviehDays"), QStringLiteral("تعداد روز تسويه"), 0, 36500),
        percent(c, QStringLiteral("Margin"), QStringLiteral("درصد حاشيه سود")),
        percent(c, QStringLiteral("EshPercent"), QStringLiteral("درصد اشانتيون")),
        percent(c, QStringLiteral("KasriPercent"), QStringLiteral("درصد كسري")),
        percent(c, QStringLiteral("DiscountPercent"), QStringLiteral("درصد ساير تخفيفات")),
        percent(c, QStringLiteral("AdsPercent"), QStringLiteral("درصد تبليغات")),
        whole(c, QStringLiteral("CountMamor"), QStringLiteral("تعداد نماينده مستقر در فروشگاه"), 0, 1000000),
        whole(c, QStringLiteral("DeliveryDays"), QStringLiteral("تعداد روز تحويل بار"), 0, 36500),
        whole(c, QStringLiteral("MinPriceWarning"), QStringLiteral("حداقل روز براي اعلام تغيير قيمت"), 0, 36500),
        percent(c, QStringLiteral("NoMamorPercent"), QStringLiteral("درصد كسر نداشتن نماينده")),
        codes(c, QStringLiteral("Status"), QStringLiteral("وضعيت"), {0, 1, 2}),
        percent(QStringLiteral("tContractHa"), QStringLiteral("EshPercent"), QStringLiteral("درصد اشانتيون")),
        percent(QStringLiteral("tContractHa"), QStringLiteral("KasriPercent"), QStringLiteral("درصد كسري")),
        percent(QStringLiteral("tContractHa"), QStringLiteral("DiscountPercent"), QStringLiteral("درصد ساير تخفيفات")),
        // The production contracts' schedules, duties and receipt links.
        day(QStringLiteral("tZamanbandiePardakht"), QStringLiteral("Date"), QStringLiteral("تاريخ پرداخت")),
        day(QStringLiteral("tZamanbandiePardakht"), QStringLiteral("ChequeDate"), QStringLiteral("تاريخ چك")),
        amount(QStringLiteral("tZamanbandiePardakht"), QStringLiteral("Mablagh"), QStringLiteral("مبلغ"),
               Sign::NotNegative),
        amount(QStringLiteral("tAvarezeGharardad"), QStringLiteral("Mablagh"), QStringLiteral("مبلغ"),
               Sign::NotNegative),
        day(QStringLiteral("tZamanbandieTahvil"), QStringLiteral("Dately"), QStringLiteral("تاريخي")),
        amount(QStringLiteral("tZamanbandieTahvil"), QStringLiteral("Tedad"), QStringLiteral("تعداد"),
               Sign::NotNegative),
        day(QStringLiteral("tGharardadHaXSanad"), QStringLiteral("Date"), QStringLiteral("تاريخ")),
        amount(QStringLiteral("tGharardadHaXSanad"), QStringLiteral("Meghdar"), QStringLiteral("مقدار"),
               Sign::Positive),
    };
    // tContractHaBrand has no rule of its own above, so its stamp days are all that is declared
    // for it here. The schedule, duty and receipt link tables are not in this loop and get only
    // the columns named above.
    for (const char *table : {"tContract", "tContractHa", "tContractHaBrand"})
        d += stampDays(QString::fromLatin1(table));
    return d;
}

// Runs while static objects are initialised, an order C++ leaves open between source files. The
// functions above therefore build their names from literals and should not come to depend on a
// global object of another file. A new family of domains takes effect only once its list is joined
// to this sum.
const bool declared = declare(QStringLiteral("suppliers"), referenceData() + priceLists() + contracts());

} // namespace

} // namespace suppliers
