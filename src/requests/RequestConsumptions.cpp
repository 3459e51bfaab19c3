// What other request documents take from an approved request
// (db/Consumptions.h):
// - a purchase request made from warehouse-request rows copies a row's goods,
//   group, unit and approved quantity (what is left of it is judged against
//   the rows already taken), from an approved request from the warehouse;
// - an exit-permit line is written against a row of an approved request and
//   stays on its row.
// While a purchase request that is not cancelled, or an exit-permit line,
// holds them, the row and its request keep what was taken.

#include "db/Consumptions.h"

namespace requests {

namespace {

const bool declared = db::Consumptions::declare({
    {QStringLiteral("tDarkhastHa"),
     QStringLiteral("DarkhastHaSN"),
     QStringLiteral("tDarkhastHa"),
     QStringLiteral("SELECT 1 FROM tDarkhastHa p INNER JOIN tDarkhast pd ON pd.DarkhastSN = p.DarkhastID"
                    " WHERE p.DarkhastHaID = ? AND pd.DarkhastType = 5 AND pd.Vaziat <> 6"),
     {QStringLiteral("DarkhastID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
      QStringLiteral("VahedeSanjeshID"), QStringLiteral("TedadTasvib")},
     QStringLiteral("از اين رديف درخواست انبار درخواست خريد ثبت شده است و تا آن درخواست باطل نشده، كالا، واحد و "
                    "مقدار تصويب آن تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tDarkhast"),
     QStringLiteral("DarkhastSN"),
     QStringLiteral("tDarkhastHa"),
     QStringLiteral("SELECT 1 FROM tDarkhastHa h INNER JOIN tDarkhastHa p ON p.DarkhastHaID = h.DarkhastHaSN"
                    " INNER JOIN tDarkhast pd ON pd.DarkhastSN = p.DarkhastID"
                    " WHERE h.DarkhastID = ? AND pd.DarkhastType = 5 AND pd.Vaziat <> 6"),
     {QStringLiteral("Vaziat"), QStringLiteral("DarkhastType")},
     QStringLiteral("از رديفهاي اين درخواست انبار درخواست خريد ثبت شده است و تا آن درخواست باطل نشده، وضعيت و نوع "
                    "آن تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tDarkhastHa"),
     QStringLiteral("DarkhastHaSN"),
     QStringLiteral("tDarkhastHaMojavez"),
     QStringLiteral("SELECT 1 FROM tDarkhastHaMojavez WHERE DarkhastHaID = ?"),
     {QStringLiteral("DarkhastID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID")},
     QStringLiteral("براي اين رديف درخواست مجوز خروج ثبت شده است و تا آن مجوز هست، كالاي آن تغيير نمي كند و حذف "
                    "نمي شود")},
    {QStringLiteral("tDarkhast"),
     QStringLiteral("DarkhastSN"),
     QStringLiteral("tDarkhastHaMojavez"),
     QStringLiteral("SELECT 1 FROM tDarkhastHaMojavez m INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = m.DarkhastHaID"
                    " WHERE h.DarkhastID = ?"),
     {QStringLiteral("Vaziat"), QStringLiteral("DarkhastType")},
     QStringLiteral("براي رديفهاي اين درخواست مجوز خروج ثبت شده است و تا آن مجوز هست، وضعيت و نوع آن تغيير نمي كند "
                    "و حذف نمي شود")},
});

} // namespace

} // namespace requests
