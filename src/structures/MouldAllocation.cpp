#include "structures/MouldAllocation.h"

#include "db/BulkInsert.h"
#include "db/Database.h"
#include "structures/MouldDays.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace structures::allocation {

namespace {

using db::Database;
using db::RecordSet;

QVariant kv(Key k) { return QVariant::fromValue(k); }
QVariant dv(Decimal d) { return QVariant::fromValue(d); }
QVariant dv(const std::optional<Decimal> &d) { return d ? dv(*d) : QVariant(); }

Decimal cut(Decimal d) { return d.rounded(0, Rounding::Down); }

// A mould that takes part, with what its months need.
struct Mould {
    Key key;
    int no = 0;
    QString sharh;
    QString start;
    int goodsRows = 0;
    Decimal capacitySum;
    bool capacityMissing = false;
    QList<Key> goods;   // its goods in the goods list, each once, in entry order
};

struct YearMonth {
    int year, month;
};

QList<YearMonth> planMonths(Database &db)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT PPYear, Mah FROM vw_pNiazFromProductPlanning"
                                                 " GROUP BY PPYear, Mah ORDER BY PPYear, Mah"));
    QList<YearMonth> months;
    for (int i = 0; i < rs.rowCount(); ++i)
        months.append({int(rs.integer(i, u"PPYear")), int(rs.integer(i, u"Mah"))});
    return months;
}

QList<Mould> moulds(Database &db)
{
    const RecordSet ms = db.query(QStringLiteral(
        "SELECT g.GhalebSN, g.GhalebNO, g.Sharh, g.ShorooDate FROM tGhaleb g"
        " WHERE EXISTS (SELECT 1 FROM tTolidateGhaleb t WHERE t.GhalebID = g.GhalebSN)"
        " AND (NOT EXISTS (SELECT 1 FROM tGhalebXPeymankar p WHERE p.GhalebID = g.GhalebSN)"
        " OR EXISTS (SELECT 1 FROM tGhalebXPeymankar p WHERE p.GhalebID = g.GhalebSN AND p.GheyreFaal = 0))"));
    QList<Mould> list;
    QHash<Key, int> at;
    for (int i = 0; i < ms.rowCount(); ++i) {
        Mould m;
        m.key = ms.key(i, u"GhalebSN");
        m.no = int(ms.integer(i, u"GhalebNO"));
        m.sharh = ms.text(i, u"Sharh");
        m.start = ms.text(i, u"ShorooDate");
        list.append(m);
    }
    std::sort(list.begin(), list.end(), [](const Mould &a, const Mould &b) { return a.key < b.key; });
    for (int i = 0; i < list.size(); ++i)
        at.insert(list.at(i).key, i);

    const RecordSet gs = db.query(QStringLiteral(
        "SELECT t.GhalebID, t.KalaID, t.ZarfiateTolid, k.KalaSN AS Known FROM tTolidateGhaleb t"
        " LEFT JOIN vw_aKala k ON k.KalaSN = t.KalaID ORDER BY t.TolidateGhalebSN"));
    QList<QSet<Key>> seen(list.size());
    for (int i = 0; i < gs.rowCount(); ++i) {
        const auto it = at.constFind(gs.key(i, u"GhalebID"));
        if (it == at.constEnd())
            continue;
        Mould &m = list[*it];
        ++m.goodsRows;
        const auto capacity = Decimal::fromVariant(gs.value(i, u"ZarfiateTolid"));
        if (!capacity || capacity->isNegative())
            m.capacityMissing = true;
        else
            m.capacitySum += *capacity;
        const Key goods = gs.key(i, u"KalaID");
        if (!gs.value(i, u"Known").isNull() && !seen[*it].contains(goods)) {
            seen[*it].insert(goods);
            m.goods.append(goods);
        }
    }
    return list;
}

MouldMonth monthOf(const Mould &m, const YearMonth &ym)
{
    MouldMonth r{m.key, m.no, m.sharh, ym.year, ym.month, std::nullopt, !m.goods.isEmpty()};
    if (!m.capacityMissing)
        r.capacity = Decimal::mulDiv(m.capacitySum, Decimal(ghalebDays(m.start, ym.year, ym.month)),
                                     Decimal(m.goodsRows));
    return r;
}

// The plan's row of a goods in a month.
struct PlanRow {
    QVariantList columns;   // PPYear .. Vahed as read
    Decimal niaz;
    Decimal taken;
};

using PlanKey = QPair<qint64, qint64>;

PlanKey planKey(int year, int month, Key goods)
{
    return {qint64(year) * 100 + month, goods.units()};
}

} // namespace

Decimal share(Decimal need, Decimal freeCapacity, Decimal totalNeed)
{
    if (freeCapacity >= totalNeed)
        return cut(need);
    return cut(Decimal::mulDiv(need, freeCapacity, totalNeed, Rounding::Down));
}

Decimal taken(Decimal capacity, Decimal totalNeed)
{
    return cut(capacity >= totalNeed ? totalNeed : capacity);
}

QList<MouldMonth> mouldMonths(Database &db)
{
    const QList<YearMonth> months = planMonths(db);
    QList<MouldMonth> list;
    for (const Mould &m : moulds(db))
        for (const YearMonth &ym : months)
            list.append(monthOf(m, ym));
    return list;
}

void dropTables(Database &db)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kPlanTable));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kMouldTable));
}

void createTables(Database &db)
{
    dropTables(db);
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (PPYear INTEGER, Mah INTEGER, KalaSN NUMERIC(19,4), KalaCode BIGINT,"
                           " KalaDsc VARCHAR(200), Niaz NUMERIC(19,4), Vahed VARCHAR(100), TakhsisKala BIGINT NOT NULL)")
                .arg(kPlanTable));
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (GhalebSN NUMERIC(19,4), GhalebNO INTEGER, Sharh VARCHAR(200),"
                           " PPYear INTEGER, Mah INTEGER, ZarfiatGhaleb NUMERIC(19,4), TakhsisGhaleb BIGINT NOT NULL)")
                .arg(kMouldTable));
}

void indexTables(Database &db)
{
    db.exec(QStringLiteral("CREATE INDEX ix_%1 ON %1 (KalaSN, PPYear, Mah)").arg(kPlanTable));
    db.exec(QStringLiteral("CREATE INDEX ix_%1 ON %1 (GhalebSN, PPYear, Mah)").arg(kMouldTable));
}

Result allocate(Database &db, const Progress &progress)
{
    db::Transaction tx(db);
    createTables(db);

    QList<PlanRow> plan;
    QHash<PlanKey, int> planAt;   // the view gives one row per year, month and goods
    const RecordSet ps = db.query(QStringLiteral("SELECT PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed"
                                                 " FROM vw_pNiazFromProductPlanning"));
    for (int i = 0; i < ps.rowCount(); ++i) {
        plan.append({ps.row(i), ps.decimal(i, u"Niaz"), Decimal()});
        planAt.insert(planKey(int(ps.integer(i, u"PPYear")), int(ps.integer(i, u"Mah")), ps.key(i, u"KalaSN")), i);
    }
    const auto find = [&](int year, int month, Key goods) -> PlanRow * {
        const auto it = planAt.constFind(planKey(year, month, goods));
        return it == planAt.constEnd() ? nullptr : &plan[*it];
    };

    QList<YearMonth> months;
    for (const PlanKey &k : planAt.keys())
        months.append({int(k.first / 100), int(k.first % 100)});
    std::sort(months.begin(), months.end(),
              [](const YearMonth &a, const YearMonth &b) { return a.year * 100 + a.month < b.year * 100 + b.month; });
    months.erase(std::unique(months.begin(), months.end(),
                             [](const YearMonth &a, const YearMonth &b) { return a.year == b.year && a.month == b.month; }),
                 months.end());
    const QList<Mould> ms = moulds(db);
    Result result;
    result.mouldMonths = int(ms.size() * months.size());
    QList<QVariantList> mouldRows;
    mouldRows.reserve(result.mouldMonths);
    int done = 0;
    for (const Mould &m : ms) {
        for (const YearMonth &ym : months) {
            const MouldMonth mm = monthOf(m, ym);
            Decimal given;
            if (!mm.knownGoods) {
                result.skipped.append({mm, SkipReason::NoGoods});
            } else if (!mm.capacity) {
                result.skipped.append({mm, SkipReason::NoCapacity});
            } else {
                QList<PlanRow *> rows;
                QList<Decimal> needs;
                Decimal total;
                for (Key goods : m.goods) {
                    PlanRow *row = find(ym.year, ym.month, goods);
                    const Decimal need = row ? row->niaz - row->taken : Decimal();
                    rows.append(row);
                    needs.append(need);
                    total += need;
                }
                for (int i = 0; i < rows.size(); ++i)
                    if (rows.at(i))
                        rows.at(i)->taken += share(needs.at(i), *mm.capacity, total);
                given = taken(*mm.capacity, total);
            }
            mouldRows.append({kv(mm.mould), mm.ghalebNo, mm.sharh, mm.year, mm.month, dv(mm.capacity),
                              QVariant(qlonglong(given.wholePart()))});
            if (progress && (++done % 256 == 0 || done == result.mouldMonths))
                progress(done, result.mouldMonths);
        }
    }

    QList<QVariantList> planRows;
    planRows.reserve(plan.size());
    for (const PlanRow &p : plan)
        planRows.append(p.columns + QVariantList{qlonglong(p.taken.wholePart())});
    db::bulkInsert(db, kPlanTable,
               {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("KalaSN"), QStringLiteral("KalaCode"),
                QStringLiteral("KalaDsc"), QStringLiteral("Niaz"), QStringLiteral("Vahed"), QStringLiteral("TakhsisKala")},
               planRows);
    db::bulkInsert(db, kMouldTable,
               {QStringLiteral("GhalebSN"), QStringLiteral("GhalebNO"), QStringLiteral("Sharh"), QStringLiteral("PPYear"),
                QStringLiteral("Mah"), QStringLiteral("ZarfiatGhaleb"), QStringLiteral("TakhsisGhaleb")},
               mouldRows);
    indexTables(db);
    tx.commit();
    return result;
}

QString skippedMessage(const Result &result)
{
    if (result.skipped.isEmpty())
        return {};
    // One line per mould and reason, naming its months.
    QStringList lines{QStringLiteral("اين قالبها در اين ماه ها در تخصيص شركت داده نشدند:")};
    for (int i = 0; i < result.skipped.size();) {
        const Skipped &first = result.skipped.at(i);
        QStringList months;
        for (; i < result.skipped.size() && result.skipped.at(i).at.mould == first.at.mould
               && result.skipped.at(i).reason == first.reason;
             ++i)
            months << QStringLiteral("%1/%2").arg(result.skipped.at(i).at.year).arg(result.skipped.at(i).at.month, 2, 10,
                                                                                   QLatin1Char('0'));
        const QString why = first.reason == SkipReason::NoGoods
                                ? QStringLiteral("كالاي توليدي آن در ليست كالاها نيست")
                                : QStringLiteral("ظرفيت توليد يكي از كالاهاي آن خالي يا منفي است");
        lines << QStringLiteral("قالب %1 - %2: %3 (%4)")
                     .arg(first.at.ghalebNo)
                     .arg(first.at.sharh.trimmed(), why, months.join(QStringLiteral("، ")));
    }
    return lines.join(u'\n');
}

} // namespace structures::allocation
