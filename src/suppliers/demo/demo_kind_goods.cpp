// Demo goods allowed per request kind: the first active goods of each goods
// group a kind carries, so that a drafter picks goods, not only groups.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

// Expands the group rows of tTKhadamatXKala into goods rows: it reads the enabled rows without a
// KalaID, takes up to six active goods of each group in code order, and inserts one row per goods
// with the kind and group copied over. The group rows come from the reference data set, which
// therefore has to be filled first.
constexpr int kGoodsPerGroup = 6;

void fill(db::Database &d)
{
    const db::RecordSet groups = d.query(
        QStringLiteral("SELECT TKhadamatID, GorooheKalaID FROM tTKhadamatXKala WHERE KalaID IS NULL AND Disabled = 0"
                       " ORDER BY TKhadamatXKalaSN"));
    // Starts past the group rows' serials 1 to 8. The increment comes before use, so the first
    // goods row gets 101, and eight groups of six goods end at 148 at most.
    int serial = 100;
    for (int g = 0; g < groups.rowCount(); ++g) {
        const db::RecordSet goods =
            d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"
                                   " ORDER BY KalaCode LIMIT %1")
                        .arg(kGoodsPerGroup),
                    {groups.value(g, u"GorooheKalaID")});
        for (int k = 0; k < goods.rowCount(); ++k)
            demo::insert(d, QStringLiteral("tTKhadamatXKala"),
                         {QStringLiteral("TKhadamatXKalaSN"), QStringLiteral("TKhadamatID"),
                          QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"), QStringLiteral("Disabled"),
                          QStringLiteral("IUserid"), QStringLiteral("IDate")},
                         {demo::key(++serial, 101), groups.value(g, u"TKhadamatID"), groups.value(g, u"GorooheKalaID"),
                          goods.value(k, u"KalaSN"), 0, 55, QStringLiteral("14010115")});
    }
}

const bool registered = db::DemoData::add({225, QStringLiteral("tTKhadamatXKala goods"), fill});

} // namespace
