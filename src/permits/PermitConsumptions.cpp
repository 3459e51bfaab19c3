// What a transfer permit takes from its request (db/Consumptions.h): its
// rows copy the approved rows of the request, judged against their goods
// and approved quantities, and the permit names the approved request with
// its warehouses. While a permit that is not cancelled holds them, neither
// changes.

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
});

} // namespace

} // namespace permits
