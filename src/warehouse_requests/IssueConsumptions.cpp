// What the warehouse's issue notes take from the requests they serve
// (db/Consumptions.h): an issue row in force (ESVaziyat empty) names the
// request row it issued against. While one does, the row keeps its goods,
// group and approved quantity, and its request its status, type and
// warehouses; neither is deleted.

#include "db/Consumptions.h"

namespace warehouse_requests {

namespace {

const bool declared = db::Consumptions::declare({
    {QStringLiteral("tDarkhastHa"),
     QStringLiteral("DarkhastHaSN"),
     QStringLiteral("Anbar.aRadifeSanad"),
     QStringLiteral("SELECT 1 FROM vw_aRadifeSanad WHERE DarkhastHaID = ? AND ESVaziyat IS NULL"),
     {QStringLiteral("DarkhastID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
      QStringLiteral("TedadTasvib")},
     QStringLiteral("از انبار براي اين رديف درخواست حواله صادر شده است و تا آن حواله برقرار است، كالا و مقدار "
                    "تصويب آن تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tDarkhast"),
     QStringLiteral("DarkhastSN"),
     QStringLiteral("Anbar.aRadifeSanad"),
     QStringLiteral("SELECT 1 FROM vw_aRadifeSanad r INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = r.DarkhastHaID"
                    " WHERE h.DarkhastID = ? AND r.ESVaziyat IS NULL"),
     {QStringLiteral("Vaziat"), QStringLiteral("DarkhastType"), QStringLiteral("FAnbarID"), QStringLiteral("TAnbarID")},
     QStringLiteral("از انبار براي اين درخواست حواله صادر شده است و تا آن حواله برقرار است، وضعيت، نوع و انبارهاي "
                    "آن تغيير نمي كند و حذف نمي شود")},
});

} // namespace

} // namespace warehouse_requests
