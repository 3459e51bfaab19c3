#include "suppliers/PriceListProcedures.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "suppliers/PriceLists.h"

namespace suppliers::pricelists {

namespace {

using enum db::ColumnKind;

// The prices and percentages a call leaves out are 0, as the table keeps
// them: the row's guard judges the margin of what is stored, so a row
// without a consumer price is refused whether it names 0 or nothing.
const db::InsertColumn kRowColumns[] = {
    {"GharardadHaSN", Number},      {"GharardadId", Number},          {"KalaID", Number},
    {"Tedad", Number},              {"Price", Number, "0"},           {"PricePercent", Number, "0"},
    {"Discount", Number, "0"},      {"DiscountPercent", Number, "0"}, {"vDisPercent", Integer, "0"},
    {"Vat", Number, "0"},           {"VatPercent", Number, "0"},      {"AdsPercent", Number, "0"},
    {"KasrPercent", Number, "0"},   {"SalePrice", Number, "0"},       {"SaleDiscountPercent", Number, "0"},
    {"res1f", Text},                {"res2f", Text},                  {"res3f", Text},
    {"res4f", Text},                {"res5f", Text},
};

} // namespace

void requireRight(db::ProcedureContext &c, const QString &item, int bits)
{
    if (!db::Rights::holds(c.db(), c.session(), item, bits))
        c.failRight(QStringLiteral("شما مجاز به اين كار نيستيد"));
}

qint64 confirmedNumber(db::ProcedureContext &c, const std::function<db::Numbering::Series(int)> &seriesOf,
                       const QString &date, qint64 proposed)
{
    const std::optional<int> year = yearOf(date);
    if (!year)
        c.fail(QStringLiteral("تاريخ شروع قرارداد نادرست است"));
    const std::optional<qint64> number = db::Numbering::confirm(c.db(), seriesOf(*year), proposed);
    if (!number)
        c.fail(QStringLiteral("شماره هاي قرارداد اين سال تمام شده است"));
    return *number;
}

std::span<const db::InsertColumn> rowColumns()
{
    return kRowColumns;
}

// In the order of the 24 arguments of the Excel import's calls.
QStringList rowParameterNames()
{
    QStringList names;
    for (const char *name : {"GharardadHaSN", "GharardadId", "KalaID", "Tedad", "Price", "PricePercent", "Discount",
                             "DiscountPercent", "Vat", "VatPercent", "SalePrice", "res1f", "res2f", "res3f", "res4f",
                             "res5f", "AdsPercent", "KasrPercent", "iUserid", "idate", "uUserid", "uDate",
                             "vDisPercent", "SaleDiscountPercent"})
        names << QString::fromLatin1(name);
    return names;
}

} // namespace suppliers::pricelists
