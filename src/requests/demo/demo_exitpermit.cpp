// Demo exit permits: the menu item and the rights on the permit lines (the
// system managers everything, the approvers their own lines), and two lines
// against the first two rows of the oldest approved purchase request.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "requests/RequestRules.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5406;
const demo::AccessItem kItems[] = {
    {"mnuMojavez", u"مجوز خروج از انبار", "Mnu"},
    {"tDarkhastHaMojavez", u"مجوز خروج از انبار رديفهاي درخواست", "Tbl"},
};

void fill(db::Database &d)
{
    // 1 system managers, 4 approvers; these open the menu item.
    std::vector<demo::GroupRight> rights = demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {4, All}});
    rights[1].bits = E;
    demo::insertAccessRights(d, kFirstItem, kItems, 54040, rights);

    const db::RecordSet rows = d.query(
        QStringLiteral("SELECT h.DarkhastHaSN, h.KalaID, h.TedadTasvib, r.Date FROM tDarkhastHa h"
                       " INNER JOIN tDarkhast r ON r.DarkhastSN = h.DarkhastID"
                       " WHERE r.Vaziat = ? AND r.DarkhastType = ? AND h.KalaID IS NOT NULL AND h.TedadTasvib > 0"
                       " ORDER BY r.Date, r.DarkhastSN, h.Radif"),
        {int(requests::Approved), int(requests::Purchase)});
    const QString sharh[] = {QStringLiteral("تحويل به خط توليد"), QStringLiteral("تحويل نيمي از مقدار تصويب شده")};
    for (int i = 0; i < 2 && i < rows.rowCount(); ++i) {
        const Decimal approved = Decimal::fromVariantOrZero(rows.value(i, u"TedadTasvib"));
        const Decimal half = approved / Decimal::fromWhole(2);
        d.exec(QStringLiteral("INSERT INTO tDarkhastHaMojavez (DarkhastHaMojavezSN, DarkhastHaID, MojavezDate, KalaID,"
                              " Meghdar, Tozih) VALUES (?, ?, ?, ?, ?, ?)"),
               {QVariant::fromValue(Key::parse(QStringLiteral("%1.101").arg(54001 + i)).value()),
                rows.value(i, u"DarkhastHaSN"), rows.value(i, u"Date"), rows.value(i, u"KalaID"),
                QVariant::fromValue(half > Decimal(0) ? half : approved), sharh[i]});
    }
}

const bool registered = db::DemoData::add({313, QStringLiteral("exit permits"), fill});

} // namespace
