/*
 * Draws a row of tGhaleb and writes a supplier key into its SazandehID, acting as the structure
 * clerk or the viewer. The key comes from a list that either keeps to the unit's active links or
 * takes in every supplier.
 */
#include "support/writes/StructureWrites.h"

#include "support/writes/SupplierWrites.h"

namespace testsupport::writes {

using namespace users;

const rowkit::RowWriter::Target &mouldsTarget()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const rowkit::RowWriter::Target t{
        QStringLiteral("tGhaleb"), QStringLiteral("GhalebSN"), {}, {}, {}, key(u"0.101")};
    return t;
}

QVariant makerToName(WriteStep &s, int outsidePercent)
{
    const auto row = !s.chance(outsidePercent)
        ? s.pick(QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p WHERE EXISTS (SELECT 1 FROM"
                                " tKelvandarXPeymankar x WHERE x.PeymankarID = p.PeymankarSN"
                                " AND x.KelvandarID = ? AND x.Res2f = 1) ORDER BY p.PeymankarSN DESC"),
                 {kv(siteUnit())})
        : s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN DESC"));
    // Without a row the value is an empty QVariant, and changeMouldMaker passes it on as the new
    // SazandehID.
    return row ? kv(row->key(u"PeymankarSN")) : QVariant();
}

void changeMouldMaker(WriteStep &s)
{
    s.actAs(s.chance(90) ? kStructureClerk : kStructureViewer);
    const auto mould = anyRow(s, QStringLiteral("SELECT GhalebSN FROM tGhaleb ORDER BY GhalebSN"));
    if (!mould)
        return s.skip(QStringLiteral("no mould"));
    s.updateRow(QStringLiteral("mould maker"), mouldsTarget(), kv(mould->key(u"GhalebSN")),
                {{QStringLiteral("SazandehID"), makerToName(s)}});
}

} // namespace testsupport::writes
