// What a store invoice takes from the price list it is priced from
// (db/Consumptions.h): each line names the row of the supplier's final list
// in force that priced it, with the row's goods and prices; the list was
// chosen by its supplier, its status, its days of force and its scope.
// While an invoice that is not void holds a line priced from the row, the
// row keeps its list, goods and prices and is not deleted, and the list
// keeps what chose it. A final list is locked whatever took from it; this
// holds the same for any write that would reach it, the list procedures'
// deletes included.

#include "db/Consumptions.h"

namespace invoices {

namespace {

// A line of an invoice that is not void (a store invoice's 0, the families'
// 6) priced from the row.
const QString kLiveRowLines = QStringLiteral("SELECT 1 FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                             " WHERE h.GharardadHaId = ? AND COALESCE(f.Res4f, '') NOT IN ('0', '6')");

const QString kLiveListLines =
    QStringLiteral("SELECT 1 FROM tFactorHa h INNER JOIN tGharardadHa r ON r.GharardadHaSN = h.GharardadHaId"
                   " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                   " WHERE r.GharardadId = ? AND COALESCE(f.Res4f, '') NOT IN ('0', '6')");

const bool declared = db::Consumptions::declare({
    {QStringLiteral("tGharardadHa"),
     QStringLiteral("GharardadHaSN"),
     QStringLiteral("tFactorHa"),
     kLiveRowLines,
     {QStringLiteral("GharardadId"), QStringLiteral("KalaID"), QStringLiteral("Price"), QStringLiteral("Discount"),
      QStringLiteral("DiscountPercent"), QStringLiteral("Vat"), QStringLiteral("VatPercent")},
     QStringLiteral("فاكتورهايي با قيمت اين رديف مصوبه ثبت شده اند و تا آن فاكتورها باطل نشوند، كالا و قيمتهاي آن"
                    " تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tGharardad"),
     QStringLiteral("GharardadSN"),
     QStringLiteral("tFactorHa"),
     kLiveListLines,
     {QStringLiteral("TarafeGharardadID"), QStringLiteral("Vaziyat"), QStringLiteral("AzDate"),
      QStringLiteral("TaDate"), QStringLiteral("LimitId"), QStringLiteral("IsProduction")},
     QStringLiteral("فاكتورهايي با قيمتهاي اين مصوبه ثبت شده اند و تا آن فاكتورها باطل نشوند، مصوبه حذف نمي شود و"
                    " تامين كننده، وضعيت، تاريخهاي اعتبار و محدوده آن تغيير نمي كند")},
});

} // namespace

} // namespace invoices
