/*
 * Adds, links, relinks and deletes suppliers at random through the row writer's targets, and
 * supplies the keys and rows that such writes name. Each write picks its user first, then draws
 * its row from the current tables, and skips the step when a row it must have is not there. New
 * rows are sent with the bare site fraction as their key, and the key they end up with is read
 * from the insert's result. The drawing helpers hand back an empty optional instead of skipping,
 * so their callers decide.
 */
#include "support/writes/SupplierWrites.h"

#include "db/Database.h"
#include "db/ServerToday.h"

namespace testsupport::writes {

using namespace users;

Key key(QStringView text)
{
    // The parse result is unwrapped without a check, so callers pass well-formed key text.
    return Key::parse(text).value();
}

Key siteFraction()
{
    return key(u"0.101");
}

Key siteUnit()
{
    return key(u"1.101");
}

QString today(db::Database &db)
{
    return db::serverToday(db);
}

QVariantMap columnValues(const QString &text)
{
    // "A=1;B=2" gives two entries, and empty parts between semicolons are skipped. The text after
    // the first "=" is kept whole, so "A=x=y" stores "x=y" under A. Values stay strings, and a
    // column named twice keeps its last value.
    QVariantMap values;
    for (const QString &pair : text.split(u';', Qt::SkipEmptyParts))
        values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    return values;
}

QVariantMap newListRow(const QVariant &list, const QVariant &goods, const QString &prices)
{
    QVariantMap params{{QStringLiteral("GharardadHaSN"), kv(siteFraction())},
                       {QStringLiteral("GharardadId"), list},
                       {QStringLiteral("KalaID"), goods}};
    // Merged last, so a column that `prices` repeats from the map above replaces the value set
    // there.
    params.insert(columnValues(prices));
    return params;
}

std::optional<PickedRow> anyRow(WriteStep &s, const QString &sql, const QVariantList &params)
{
    db::RecordSet rows = s.db().query(sql, params);
    // Returns before the draw, which needs at least one row to choose from.
    if (rows.isEmpty())
        return std::nullopt;
    // The index is drawn while `rows` still holds the result, because the next line moves it into
    // the PickedRow.
    const int row = s.below(rows.rowCount());
    return PickedRow(std::move(rows), row);
}

std::optional<Key> supplierToName(WriteStep &s)
{
    std::optional<PickedRow> row;
    // Of the twenty values, 0 to 13 take an active link to the unit, 14 to 16 a supplier without
    // one, 17 and 18 any supplier, and 19 a made-up key with a number from 900 to 949.
    const int way = s.below(20);
    if (way < 14)
        row = anyRow(s, QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p WHERE EXISTS (SELECT 1 FROM tKelvandarXPeymankar x"
                                       " WHERE x.PeymankarID = p.PeymankarSN AND x.KelvandarID = ? AND x.Res2f = 1)"
                                       " ORDER BY p.PeymankarSN"),
                     {kv(siteUnit())});
    else if (way < 17)
        row = anyRow(s, QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p WHERE NOT EXISTS (SELECT 1 FROM"
                                       " tKelvandarXPeymankar x WHERE x.PeymankarID = p.PeymankarSN AND x.KelvandarID = ?"
                                       " AND x.Res2f = 1) ORDER BY p.PeymankarSN"),
                     {kv(siteUnit())});
    else if (way < 19)
        row = anyRow(s, QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
    else
        return Key::compose(900 + s.below(50), siteFraction());
    // Reached from the three queries alone, since the made-up key has already been returned. A
    // query without rows is not replaced by another way of choosing.
    if (!row)
        return std::nullopt;
    return row->key(u"PeymankarSN");
}

const rowkit::RowWriter::Target &suppliersTarget()
{
    static const rowkit::RowWriter::Target t{QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"), {}, {}, {},
                                            key(u"0.101")};
    return t;
}

const rowkit::RowWriter::Target &unitLinksTarget()
{
    static const rowkit::RowWriter::Target t{QStringLiteral("tKelvandarXPeymankar"), QStringLiteral("KelvandarXPeymankarSN"),
                                            {}, {}, {}, key(u"0.101")};
    return t;
}

void newSupplier(WriteStep &s)
{
    s.actAs(s.chance(85) ? kSuper : kBuyer);
    // One time in ten the number comes from 2000 to 2004, which makes repeats likely; otherwise it
    // lies between 2000 and 2399. The table is not asked first whether the number is taken.
    const int number = 2000 + s.below(s.chance(10) ? 5 : 400);
    QVariantMap values{{QStringLiteral("PeymankarSN"), kv(key(u"0.101"))},
                       {QStringLiteral("PeymankarNo"), number},
                       {QStringLiteral("Sharh"), QStringLiteral("تامين كننده آزمايشي %1").arg(number)},
                       {QStringLiteral("KelvandarID"), kv(siteUnit())},
                       {QStringLiteral("IsPeymankar"), s.below(2)},
                       {QStringLiteral("IsForooshandeh"), s.below(2)},
                       {QStringLiteral("Res1f"), today(s.db())}};
    if (s.chance(30)) {
        // A party no supplier has yet, now and then one in use.
        if (const auto party = anyRow(s, QStringLiteral("SELECT t.TarafeSanadSN FROM vw_aTarafeSanad t WHERE NOT EXISTS"
                                                        " (SELECT 1 FROM tPeymankar p WHERE p.TarafeSanadID = t.TarafeSanadSN)"
                                                        " ORDER BY t.TarafeSanadSN")))
            values.insert(QStringLiteral("TarafeSanadID"), kv(party->key(u"TarafeSanadSN")));
    }
    // The result is kept because the unit link needs the new supplier's key: a refused insert has
    // none to name, so no link is tried.
    const auto added = s.insertRow(QStringLiteral("new supplier %1").arg(number), suppliersTarget(), values);
    // Its unit link, on the same screen.
    if (added.ok && s.chance(60))
        s.insertRow(QStringLiteral("its unit link"), unitLinksTarget(),
                    {{QStringLiteral("KelvandarXPeymankarSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarID"), kv(siteUnit())},
                     {QStringLiteral("PeymankarID"), added.key},
                     {QStringLiteral("Res2f"), 1}});
}

void deleteSupplier(WriteStep &s, bool withLinks)
{
    s.actAs(s.chance(85) ? kSuper : kBuyer);
    // The newest suppliers, those a mould names first: the runs keep coming
    // back to what they made.
    const auto supplier = s.chance(60)
                              ? s.pick(QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p ORDER BY CASE WHEN EXISTS"
                                                      " (SELECT 1 FROM tGhaleb g WHERE g.SazandehID = p.PeymankarSN)"
                                                      " THEN 0 ELSE 1 END, p.PeymankarSN DESC"))
                              : anyRow(s, QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier"));
    const Key sn = supplier->key(u"PeymankarSN");
    // A supplier no longer worked with: now and then its unit links go
    // first, on the same screen.
    if (withLinks && s.chance(40)) {
        // The links are read in full before the first delete, so the loop does not depend on a
        // table it is changing.
        const db::RecordSet links = s.db().query(QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar"
                                                                " WHERE PeymankarID = ? ORDER BY KelvandarXPeymankarSN"),
                                                 {kv(sn)});
        for (int r = 0; r < links.rowCount(); ++r)
            s.deleteRow(QStringLiteral("delete its unit link"), unitLinksTarget(), kv(links.key(r, u"KelvandarXPeymankarSN")));
    }
    // Tried whatever became of the link deletes above, whose results are not looked at, and also
    // when links were left in place.
    s.deleteRow(QStringLiteral("delete supplier"), suppliersTarget(), kv(sn));
}

void changeUnitLink(WriteStep &s)
{
    // The buyer stands twice in the list and so holds two of its four places.
    s.actAsOneOf({kSuper, kBuyer, kBuyer, kAccountant});
    // 0 to 3 add a link, 4 to 7 switch one between active and inactive, and 8 and 9 delete one.
    const int way = s.below(10);
    if (way < 4) {
        const auto supplier = anyRow(s, QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN"));
        const auto unit = anyRow(s, QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
        if (!supplier || !unit)
            return s.skip(QStringLiteral("no supplier or unit"));
        // Supplier and unit are drawn independently and no existing link is looked up, so the pair
        // may be linked already.
        s.insertRow(QStringLiteral("link supplier to unit"), unitLinksTarget(),
                    {{QStringLiteral("KelvandarXPeymankarSN"), kv(siteFraction())},
                     {QStringLiteral("KelvandarID"), kv(unit->key(u"KelvandarSN"))},
                     {QStringLiteral("PeymankarID"), kv(supplier->key(u"PeymankarSN"))},
                     {QStringLiteral("Res2f"), s.chance(80) ? 1 : 2}});
        return;
    }
    const auto link = anyRow(s, QStringLiteral("SELECT KelvandarXPeymankarSN, Res2f FROM tKelvandarXPeymankar"
                                               " ORDER BY KelvandarXPeymankarSN"));
    if (!link)
        return s.skip(QStringLiteral("no unit link"));
    // Res2f goes from 1 to 2, and from whatever else it holds to 1.
    if (way < 8)
        s.updateRow(QStringLiteral("link status"), unitLinksTarget(), kv(link->key(u"KelvandarXPeymankarSN")),
                    {{QStringLiteral("Res2f"), link->integer(u"Res2f") == 1 ? 2 : 1}});
    else
        s.deleteRow(QStringLiteral("delete unit link"), unitLinksTarget(), kv(link->key(u"KelvandarXPeymankarSN")));
}

} // namespace testsupport::writes
