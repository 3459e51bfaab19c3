// What a transfer permit takes from its request (db/Consumptions.h): its
// rows copy the approved rows of the request, judged against their goods
// and approved quantities, and the permit names the approved request with
// its warehouses. While a permit that is not cancelled holds them, neither
// changes.
//
// What the warehouse's issue notes take from a permit: an issue row in force
// (ESVaziyat empty) names the permit row it issued against. While one does,
// the row keeps its goods, group and approved quantity, and the permit its
// status, type, warehouses and party; neither is deleted.

#include "db/Consumptions.h"

namespace permits {

namespace {

using db::Consumptions::declare;

const bool declared = declare({
    {QStringLiteral("tDarkhastHa"),
     QStringLiteral("DarkhastHaSN"),
     QStringLiteral("tMojavezHa"),
     QStringLiteral("SELECT 1 FROM tMojavezHa h INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                    " WHERE h.DarkhastHaID = ? AND m.Vaziat <> 6"),
     {QStringLiteral("DarkhastID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
      QStringLiteral("TedadTasvib")},
     QStringLiteral("از اين رديف درخواست مجوز صادر شده است و تا آن مجوز ابطال نشده، كالا و مقدار تصويب آن تغيير "
                    "نمي كند")},
    {QStringLiteral("tDarkhast"),
     QStringLiteral("DarkhastSN"),
     QStringLiteral("tMojavez"),
     QStringLiteral("SELECT 1 FROM tMojavez WHERE DarkhastID = ? AND Vaziat <> 6"),
     {QStringLiteral("Vaziat"), QStringLiteral("DarkhastType"), QStringLiteral("FAnbarID"), QStringLiteral("TAnbarID")},
     QStringLiteral("از اين درخواست مجوز صادر شده است و تا آن مجوز ابطال نشده، وضعيت و انبارهاي آن تغيير نمي كند")},
    {QStringLiteral("tMojavezHa"),
     QStringLiteral("MojavezHaSN"),
     QStringLiteral("Anbar.aRadifeSanad"),
     QStringLiteral("SELECT 1 FROM vw_aRadifeSanad WHERE MojavezHaID = ? AND ESVaziyat IS NULL"),
     {QStringLiteral("MojavezID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
      QStringLiteral("TedadTasvib")},
     QStringLiteral("از انبار براي اين رديف مجوز حواله صادر شده است و تا آن حواله برقرار است، كالا و مقدار تصويب "
                    "آن تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tMojavez"),
     QStringLiteral("MojavezSN"),
     QStringLiteral("Anbar.aRadifeSanad"),
     QStringLiteral("SELECT 1 FROM vw_aRadifeSanad r INNER JOIN tMojavezHa h ON h.MojavezHaSN = r.MojavezHaID"
                    " WHERE h.MojavezID = ? AND r.ESVaziyat IS NULL"),
     {QStringLiteral("Vaziat"), QStringLiteral("MojavezType"), QStringLiteral("FAnbarID"), QStringLiteral("TAnbarID"),
      QStringLiteral("TarafeSanadID")},
     QStringLiteral("از انبار براي اين مجوز حواله صادر شده است و تا آن حواله برقرار است، وضعيت، نوع، انبارها و "
                    "طرف آن تغيير نمي كند و حذف نمي شود")},
});

} // namespace

} // namespace permits
