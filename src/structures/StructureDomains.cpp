// What the columns of structures, raw-material formulas, moulds and labels
// may hold (db/Domains.h): weights, capacities, dimensions and amounts are
// never below zero; percentages lie from 0 to 100; an execution date is a
// real day and never left out; a contractor period's delivery is not after
// its return; a status is one of its family's values.

#include "db/Domains.h"

namespace structures {

namespace {

using namespace db::Domains;

// Temporary (1) or final (4).
Domain status(const QString &table, const QString &column)
{
    return codes(table, column, QStringLiteral("وضعيت"), {1, 4});
}

Domain notNegative(const QString &table, const QString &column, const QString &caption)
{
    return amount(table, column, caption, Sign::NotNegative);
}

// A mould's daily capacity for a goods: the allocation adds a year of days
// of it, and that sum stays within what both engines keep exactly.
Domain dailyCapacity(const QString &table, const QString &column, const QString &caption)
{
    Domain d = notNegative(table, column, caption);
    d.least = QStringLiteral("0");
    d.most = QStringLiteral("99999999.9999");
    return d;
}

Domain count(const QString &table, const QString &column, const QString &caption)
{
    return whole(table, column, caption, 0, 1000000000);
}

// A value the program writes alone, whatever a screen shows or sends: a
// version's number (the goods' next one) and the day a version, a formula, a
// label paper or a mould's picture was stored (the server's).
Domain programsOwn(Domain d)
{
    d.stamp = true;
    return d;
}

QList<Domain> structures()
{
    Domain formulaAmount =
        notNegative(QStringLiteral("tSakhtarMavadHa"), QStringLiteral("Meghdar"), QStringLiteral("مقدار"));
    formulaAmount.scale = 8; // seven decimals are typed, kept to eight
    return {
        day(QStringLiteral("tSakhtar"), QStringLiteral("EjraDate"), QStringLiteral("تاريخ اجرا"), false),
        programsOwn(day(QStringLiteral("tSakhtar"), QStringLiteral("DateSabt"), QStringLiteral("تاريخ ثبت"))),
        notNegative(QStringLiteral("tSakhtar"), QStringLiteral("Vazn"), QStringLiteral("وزن")),
        notNegative(QStringLiteral("tSakhtar"), QStringLiteral("Taghrib"), QStringLiteral("تقريب")),
        programsOwn(count(QStringLiteral("tSakhtar"), QStringLiteral("Noskheh"), QStringLiteral("نسخه"))),
        status(QStringLiteral("tSakhtar"), QStringLiteral("Vaziat")),
        percent(QStringLiteral("tSakhtarHa"), QStringLiteral("Meghdar"), QStringLiteral("مقدار(درصد)")),
        day(QStringLiteral("tSakhtarMavad"), QStringLiteral("EjraDate"), QStringLiteral("تاريخ اجرا"), false),
        programsOwn(day(QStringLiteral("tSakhtarMavad"), QStringLiteral("DateSabt"), QStringLiteral("تاريخ ثبت"))),
        status(QStringLiteral("tSakhtarMavad"), QStringLiteral("Vaziyat")),
        formulaAmount,
        notNegative(QStringLiteral("tSakhtarMavadHa"), QStringLiteral("Darsad"), QStringLiteral("درصد")),
    };
}

QList<Domain> moulds()
{
    return {
        notNegative(QStringLiteral("tGhaleb"), QStringLiteral("Height"), QStringLiteral("ابعاد H")),
        notNegative(QStringLiteral("tGhaleb"), QStringLiteral("Width"), QStringLiteral("ابعاد W")),
        notNegative(QStringLiteral("tGhaleb"), QStringLiteral("Length"), QStringLiteral("ابعاد L")),
        count(QStringLiteral("tGhaleb"), QStringLiteral("Kaviteh"), QStringLiteral("تعداد كويته ها")),
        day(QStringLiteral("tGhaleb"), QStringLiteral("SakhtDate"), QStringLiteral("تاريخ ساخت")),
        day(QStringLiteral("tGhaleb"), QStringLiteral("ShorooDate"), QStringLiteral("تاريخ شروع بهره برداري")),
        day(QStringLiteral("tGhaleb"), QStringLiteral("CreatorDate"), QStringLiteral("تاريخ ثبت")),
        notNegative(QStringLiteral("tGhalebXSpec"), QStringLiteral("CapInDay"), QStringLiteral("ظرفيت توليد در روز")),
        notNegative(QStringLiteral("tGhalebXSpec"), QStringLiteral("MaxCapInDay"),
                    QStringLiteral("حداكثر ظرفيت توليد")),
        percent(QStringLiteral("tGhalebXSpec"), QStringLiteral("MergePer"), QStringLiteral("درصد استهلاك")),
        notNegative(QStringLiteral("tGhalebXSpec"), QStringLiteral("ProNumber"),
                    QStringLiteral("تعداد محصولات توليدي")),
        notNegative(QStringLiteral("tGhalebXSpec"), QStringLiteral("ProNumAgree"),
                    QStringLiteral("تعداد محصولات توافق شده")),
        notNegative(QStringLiteral("tTolidateGhaleb"), QStringLiteral("Weight"), QStringLiteral("وزن كالا")),
        notNegative(QStringLiteral("tTolidateGhaleb"), QStringLiteral("Capacity"), QStringLiteral("حجم مايع پرشونده")),
        percent(QStringLiteral("tTolidateGhaleb"), QStringLiteral("Perc"), QStringLiteral("درصد جم شو")),
        dailyCapacity(QStringLiteral("tTolidateGhaleb"), QStringLiteral("ZarfiateTolid"),
                      QStringLiteral("ظرفيت توليد")),
        day(QStringLiteral("tGhalebXPeymankar"), QStringLiteral("AzDate"), QStringLiteral("تاريخ تحويل")),
        day(QStringLiteral("tGhalebXPeymankar"), QStringLiteral("TaDate"), QStringLiteral("تاريخ برگشت")),
        dayRange(QStringLiteral("tGhalebXPeymankar"), QStringLiteral("AzDate"), QStringLiteral("تاريخ تحويل"),
                 QStringLiteral("TaDate"), QStringLiteral("تاريخ برگشت")),
        count(QStringLiteral("tGhalebXPeymankar"), QStringLiteral("TedadKavitehFaal"),
              QStringLiteral("تعداد حفره فعال")),
        programsOwn(day(QStringLiteral("Files"), QStringLiteral("DateSabt"), QStringLiteral("تاريخ ثبت"))),
    };
}

QList<Domain> labels()
{
    return {
        programsOwn(day(QStringLiteral("tSakhtarLabel"), QStringLiteral("DateSabt"), QStringLiteral("تاريخ ثبت"))),
        count(QStringLiteral("tSakhtarLabel"), QStringLiteral("Tedad"), QStringLiteral("تعداد در كاغذ")),
        status(QStringLiteral("tSakhtarLabel"), QStringLiteral("Vaziyat")),
        count(QStringLiteral("tSakhtarLabelHa"), QStringLiteral("Tedad"), QStringLiteral("تعداد در كاغذ")),
        status(QStringLiteral("tLabelXParam"), QStringLiteral("Vaziat")),
    };
}

const bool declared = declare(QStringLiteral("structures"), structures() + moulds() + labels());

} // namespace

} // namespace structures
