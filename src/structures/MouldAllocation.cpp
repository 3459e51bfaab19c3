#include "structures/MouldAllocation.h"

#include "db/BulkInsert.h"
#include "db/BulkRead.h"
#include "db/Database.h"
#include "structures/MouldDays.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace structures::allocation {

namespace {

using db::Database;
using db::RecordSet;

// A mould that takes part, with what its months need.
struct Mould {
    int row = 0; // its row in the moulds table of the results
    Key key;
    std::optional<qint64> number;
    QString description;
    int start = 0; // its start of use as 14050716, 0 for none
    int goodsRows = 0;
    Decimal capacitySum; // of the rows that have a capacity
    bool anyCapacity = false;
    bool tooLarge = false;   // a capacity, or their sum, beyond what a Decimal holds
    bool knownGoods = false; // one of its goods is in the goods list
    QList<Key> goods;        // its goods in the goods list, each once, in entry order
};

struct YearMonth {
    int year, month;
    friend bool operator==(const YearMonth &, const YearMonth &) = default;
    friend auto operator<=>(const YearMonth &, const YearMonth &) = default;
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

std::vector<Mould> moulds(Database &db)
{
    const RecordSet ms =
        db.query(QStringLiteral("SELECT mould.GhalebSN, %1 AS ShownNo, %2 AS ShownSharh, mould.ShorooDate"
                                " FROM tGhaleb mould LEFT JOIN vw_aKala goods ON goods.KalaSN = mould.KalaID"
                                " WHERE EXISTS (SELECT 1 FROM tTolidateGhaleb t WHERE t.GhalebID = mould.GhalebSN)"
                                " AND (NOT EXISTS (SELECT 1 FROM tGhalebXPeymankar p WHERE p.GhalebID = mould.GhalebSN)"
                                " OR EXISTS (SELECT 1 FROM tGhalebXPeymankar p WHERE p.GhalebID = mould.GhalebSN"
                                " AND p.GheyreFaal = 0))")
                     .arg(mouldNumberSql(), mouldDescriptionSql()));
    std::vector<Mould> list;
    list.reserve(size_t(ms.rowCount()));
    for (int i = 0; i < ms.rowCount(); ++i) {
        Mould m;
        m.key = ms.key(i, u"GhalebSN");
        if (!ms.value(i, u"ShownNo").isNull())
            m.number = ms.integer(i, u"ShownNo");
        m.description = ms.text(i, u"ShownSharh").trimmed();
        if (!m.number)
            m.description = QStringLiteral("%1 (%2)").arg(m.description, m.key.toString()).trimmed();
        m.start = startDateNumber(ms.text(i, u"ShorooDate"));
        list.push_back(m);
    }
    std::sort(list.begin(), list.end(), [](const Mould &a, const Mould &b) { return a.key < b.key; });
    QHash<Key, int> at;
    for (int i = 0; i < int(list.size()); ++i) {
        list[size_t(i)].row = i + 1;
        at.insert(list[size_t(i)].key, i);
    }

    const db::UnitRows gs = db::readUnits(
        db,
        QStringLiteral("SELECT t.GhalebID, t.KalaID, t.ZarfiateTolid, k.KalaSN AS Known FROM tTolidateGhaleb t"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = t.KalaID ORDER BY t.TolidateGhalebSN"));
    enum { GhalebID, KalaID, ZarfiateTolid, Known };
    std::vector<QSet<Key>> seen(list.size());
    for (qsizetype i = 0; i < gs.rows(); ++i) {
        const auto it = at.constFind(Key::fromUnits(gs.units(i, GhalebID)));
        if (it == at.constEnd())
            continue;
        Mould &m = list[size_t(*it)];
        ++m.goodsRows;
        // SUM(ZarfiateTolid) / COUNT(KalaID): a row without a capacity
        // counts in the number only.
        switch (gs.state(i, ZarfiateTolid)) {
        case db::UnitRows::Number:
            try {
                m.capacitySum += Decimal::fromUnits(gs.units(i, ZarfiateTolid));
                m.anyCapacity = true;
            } catch (const DecimalOverflow &) {
                m.tooLarge = true;
            }
            break;
        case db::UnitRows::Null: break;
        case db::UnitRows::Unreadable: m.tooLarge = true; break;
        }
        if (gs.state(i, Known) == db::UnitRows::Null)
            continue;
        m.knownGoods = true;
        const Key goods = Key::fromUnits(gs.units(i, KalaID));
        if (!seen[size_t(*it)].contains(goods)) {
            seen[size_t(*it)].insert(goods);
            m.goods.append(goods);
        }
    }
    return list;
}

// A mould's capacity in a plan month, and why it takes no part, if so.
struct MonthCapacity {
    std::optional<Decimal> capacity;
    std::optional<SkipReason> skip;
};

MonthCapacity capacityOf(const Mould &m, const YearMonth &ym)
{
    MonthCapacity r;
    bool tooLarge = m.tooLarge;
    if (m.anyCapacity && !tooLarge) {
        try {
            r.capacity =
                Decimal::mulDiv(m.capacitySum, Decimal(ghalebDays(m.start, ym.year, ym.month)), Decimal(m.goodsRows));
        } catch (const DecimalOverflow &) {
            tooLarge = true;
        }
    }
    if (!m.knownGoods)
        r.skip = SkipReason::NoGoods;
    else if (tooLarge)
        r.skip = SkipReason::TooLarge;
    else if (!r.capacity)
        r.skip = SkipReason::NoCapacity;
    else if (r.capacity->isNegative())
        r.skip = SkipReason::NegativeCapacity;
    return r;
}

MouldMonth monthOf(const Mould &m, const YearMonth &ym, const MonthCapacity &c)
{
    return {m.key, m.number, m.description, ym.year, ym.month, c.capacity, c.skip};
}

// The allocation's arithmetic in ten-thousandths, on figures that are never
// below zero: whole pieces are the units cut to a multiple of One.
qint64 cutUnits(qint64 units)
{
    return units - units % Decimal::One;
}

qint64 shareUnits(qint64 need, qint64 freeCapacity, qint64 totalNeed)
{
    if (freeCapacity >= totalNeed)
        return cutUnits(need);
    qint64 product;
    if (!__builtin_mul_overflow(need, freeCapacity, &product))
        return cutUnits(product / totalNeed);
    return cutUnits(qint64(__int128(need) * freeCapacity / totalNeed));
}

qint64 takenUnits(qint64 capacity, qint64 totalNeed)
{
    return cutUnits(capacity >= totalNeed ? totalNeed : capacity);
}

// The plan rows as the allocation reads them: flat arrays by the order the
// engine returned them.
struct Plan {
    std::vector<qint64> rowNo;
    std::vector<qint64> need;      // ten-thousandths as planned; NULL, negative and unreadable needs are 0
    std::vector<qint64> taken;     // ten-thousandths, whole pieces
    std::vector<int> problem;      // 0 none, 1 below zero, 2 unreadable
    std::vector<YearMonth> months; // distinct, in order
    std::vector<int> at;           // months x goods: the plan row, -1 none
    QHash<qint64, int> goodsIndex; // goods key units -> column of `at`

    // The columns of `at` of the goods; a goods the plan never needs has none.
    std::vector<int> columnsOf(const QList<Key> &goods) const
    {
        std::vector<int> columns;
        for (Key g : goods)
            if (const auto it = goodsIndex.constFind(g.units()); it != goodsIndex.constEnd())
                columns.push_back(*it);
        return columns;
    }
    int row(int month, int column) const { return at[size_t(month) * size_t(goodsIndex.size()) + size_t(column)]; }
};

// The engine builds the plan rows; the allocation reads what it needs of
// them in the same pass: on PostgreSQL as the statement returns them (RowNo
// first), on SQLite as the statement notes them (RowNo is the row's place).
Plan readPlan(Database &db)
{
    const bool sqlite = db.engine() == db::Engine::SQLite;
    const db::UnitRows rows = sqlite ? db::insertNotingRows(db, planRowsStatement(PlanRead::Noted), 4)
                                     : db::readUnits(db, planRowsStatement(PlanRead::Returning));
    const int first = sqlite ? 0 : 1;
    const int RowNo = 0, Year = first, Month = first + 1, Goods = first + 2, Need = first + 3;
    Plan p;
    const qsizetype n = rows.rows();
    p.rowNo.resize(size_t(n));
    p.need.resize(size_t(n));
    p.taken.resize(size_t(n));
    p.problem.resize(size_t(n));
    std::vector<int> monthAt(static_cast<size_t>(n)), goodsAt(static_cast<size_t>(n));
    QHash<qint64, int> monthIndex;
    for (qsizetype i = 0; i < n; ++i) {
        p.rowNo[size_t(i)] = sqlite ? i + 1 : rows.units(i, RowNo) / Decimal::One;
        const YearMonth ym{int(rows.units(i, Year) / Decimal::One), int(rows.units(i, Month) / Decimal::One)};
        const qint64 ymKey = qint64(ym.year) * 100 + ym.month;
        auto mi = monthIndex.find(ymKey);
        if (mi == monthIndex.end()) {
            mi = monthIndex.insert(ymKey, int(p.months.size()));
            p.months.push_back(ym);
        }
        monthAt[size_t(i)] = *mi;
        const qint64 goods = rows.units(i, Goods);
        auto gi = p.goodsIndex.find(goods);
        if (gi == p.goodsIndex.end())
            gi = p.goodsIndex.insert(goods, int(p.goodsIndex.size()));
        goodsAt[size_t(i)] = *gi;
        switch (rows.state(i, Need)) {
        case db::UnitRows::Number:
            p.need[size_t(i)] = rows.units(i, Need);
            if (p.need[size_t(i)] < 0) {
                p.problem[size_t(i)] = 1;
                p.need[size_t(i)] = 0;
            }
            break;
        case db::UnitRows::Null: break;
        case db::UnitRows::Unreadable: p.problem[size_t(i)] = 2; break;
        }
    }
    // Months in order, the row index of each month and goods.
    std::vector<int> order(p.months.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return p.months[size_t(a)] < p.months[size_t(b)]; });
    std::vector<int> rank(order.size());
    std::vector<YearMonth> sorted(order.size());
    for (size_t r = 0; r < order.size(); ++r) {
        rank[size_t(order[r])] = int(r);
        sorted[r] = p.months[size_t(order[r])];
    }
    p.months = sorted;
    const size_t goodsCount = size_t(p.goodsIndex.size());
    p.at.assign(p.months.size() * goodsCount, -1);
    for (qsizetype i = 0; i < n; ++i)
        p.at[size_t(rank[size_t(monthAt[size_t(i)])]) * goodsCount + size_t(goodsAt[size_t(i)])] = int(i);
    return p;
}

// The plan rows that counted as 0, named by their goods.
QList<PlanProblem> planProblems(Database &db, const Plan &plan)
{
    QList<PlanProblem> list;
    if (std::none_of(plan.problem.begin(), plan.problem.end(), [](int p) { return p != 0; }))
        return list;
    QHash<qint64, int> problemOf;
    for (size_t i = 0; i < plan.problem.size(); ++i)
        if (plan.problem[i])
            problemOf.insert(plan.rowNo[i], plan.problem[i]);
    const RecordSet rs = db.query(QStringLiteral("SELECT RowNo, PPYear, Mah, KalaCode, KalaDsc FROM %1"
                                                 " WHERE Niaz < 0 OR Niaz > ? ORDER BY KalaCode, PPYear, Mah")
                                      .arg(kPlanRows),
                                  {QVariant::fromValue(Decimal::fromUnits(std::numeric_limits<qint64>::max()))});
    for (int i = 0; i < rs.rowCount(); ++i) {
        const int kind = problemOf.value(rs.integer(i, u"RowNo"));
        if (kind == 0)
            continue;
        list.append({int(rs.integer(i, u"PPYear")), int(rs.integer(i, u"Mah")),
                     QStringLiteral("%1 - %2").arg(rs.text(i, u"KalaCode"), rs.text(i, u"KalaDsc").trimmed()),
                     kind == 1});
    }
    return list;
}

QString reasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::NoGoods: return QStringLiteral("كالاي توليدي آن در ليست كالاها نيست");
    case SkipReason::NoCapacity: return QStringLiteral("هيچ كالاي آن ظرفيت توليد ندارد");
    case SkipReason::NegativeCapacity: return QStringLiteral("ظرفيت توليد آن منفي است");
    case SkipReason::TooLarge: return QStringLiteral("ظرفيت توليد يا نياز كالاهاي آن بيش از اندازه بزرگ است");
    }
    return {};
}

QString monthText(int year, int month)
{
    return QStringLiteral("%1/%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

Decimal share(Decimal need, Decimal freeCapacity, Decimal totalNeed)
{
    return Decimal::fromUnits(shareUnits(need.units(), freeCapacity.units(), totalNeed.units()));
}

Decimal taken(Decimal capacity, Decimal totalNeed)
{
    return Decimal::fromUnits(takenUnits(capacity.units(), totalNeed.units()));
}

QString mouldNumberSql()
{
    return QStringLiteral("CASE WHEN COALESCE(mould.GhalebNO, 0) <> 0 THEN mould.GhalebNO ELSE mould.PlaqueNo END");
}

QString mouldDescriptionSql()
{
    return QStringLiteral("CASE WHEN TRIM(COALESCE(mould.Sharh, '')) <> '' THEN TRIM(mould.Sharh)"
                          " ELSE COALESCE(goods.Dsc, '') END");
}

QList<MouldMonth> mouldMonths(Database &db)
{
    const QList<YearMonth> months = planMonths(db);
    QList<MouldMonth> list;
    for (const Mould &m : moulds(db))
        for (const YearMonth &ym : months)
            list.append(monthOf(m, ym, capacityOf(m, ym)));
    return list;
}

void dropTables(Database &db)
{
    for (const QString &v : {kPlanTable, kMouldTable})
        db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(v));
    for (const QString &t : {kPlanTaken, kPlanRows, kMouldMonths, kMoulds})
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
}

void createTables(Database &db)
{
    // Made once per connection, emptied for every later calculation: a
    // result list still open on a result screen reads these tables, and an
    // engine drops no table a statement of its connection is reading
    // (SQLite: "database table is locked").
    // Plan rows are numbered by the engine as they are written. On SQLite
    // the numbers are the tables' own row numbers, which cost nothing; on
    // PostgreSQL the views join by hashing, without an index to keep.
    const bool sqlite = db.engine() == db::Engine::SQLite;
    const QString numbered = sqlite ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("BIGSERIAL");
    const QString rowNumber = sqlite ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("BIGINT NOT NULL");
    const QString view =
        sqlite ? QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS") : QStringLiteral("CREATE OR REPLACE TEMP VIEW");
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (RowNo %2, PPYear INTEGER, Mah INTEGER,"
                           " KalaSN NUMERIC(19,4), KalaCode BIGINT, KalaDsc VARCHAR(200), Niaz NUMERIC(19,4),"
                           " Vahed VARCHAR(100))")
                .arg(kPlanRows, numbered));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (RowNo %2, TakhsisKala BIGINT NOT NULL)")
                .arg(kPlanTaken, rowNumber));
    db.exec(QStringLiteral("%1 %2 AS SELECT p.PPYear, p.Mah, p.KalaSN, p.KalaCode, p.KalaDsc, p.Niaz,"
                           " p.Vahed, COALESCE(a.TakhsisKala, 0) AS TakhsisKala"
                           " FROM %3 p LEFT JOIN %4 a ON a.RowNo = p.RowNo")
                .arg(view, kPlanTable, kPlanRows, kPlanTaken));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (MouldRow %2, GhalebSN NUMERIC(19,4), GhalebNO BIGINT,"
                           " Sharh VARCHAR(300))")
                .arg(kMoulds, rowNumber));
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (MouldRow INTEGER NOT NULL, PPYear INTEGER,"
                           " Mah INTEGER, ZarfiatGhaleb NUMERIC(19,4), TakhsisGhaleb BIGINT NOT NULL)")
                .arg(kMouldMonths));
    db.exec(QStringLiteral("%1 %2 AS SELECT g.GhalebSN, g.GhalebNO, g.Sharh, m.PPYear, m.Mah,"
                           " m.ZarfiatGhaleb, m.TakhsisGhaleb, m.MouldRow"
                           " FROM %3 m INNER JOIN %4 g ON g.MouldRow = m.MouldRow")
                .arg(view, kMouldTable, kMouldMonths, kMoulds));
    for (const QString &t : {kPlanTaken, kPlanRows, kMouldMonths, kMoulds})
        db.exec(QStringLiteral("DELETE FROM %1").arg(t));
}

QString planRowsStatement(PlanRead read)
{
    // Returning the rows is PostgreSQL's way, and there the rows are
    // numbered by the statement itself: a sequence drawn for each row costs
    // more than the numbering. On SQLite the noting call numbers them.
    QString number;
    if (read == PlanRead::Returning)
        number = QStringLiteral("row_number() OVER ()");
    else if (read == PlanRead::Noted)
        number = QStringLiteral("%1(PPYear, Mah, KalaSN, Niaz)").arg(QLatin1String(db::kNotedRow));
    return QStringLiteral(
               "INSERT INTO %1 (%2PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed)"
               " SELECT %3PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed FROM vw_pNiazFromProductPlanning%4")
        .arg(kPlanRows, number.isEmpty() ? QString() : QStringLiteral("RowNo, "),
             number.isEmpty() ? QString() : number + QStringLiteral(", "),
             read == PlanRead::Returning ? QStringLiteral(" RETURNING RowNo, PPYear, Mah, KalaSN, Niaz") : QString());
}

Result allocate(Database &db, const Progress &progress)
{
    // Written for the user: each statement is put to its table's declaration.
    const Database::ProgramWrite program(db);
    db::Transaction tx(db);
    createTables(db);
    Plan plan = readPlan(db);
    const std::vector<Mould> ms = moulds(db);

    Result result;
    result.mouldMonths = int(ms.size() * plan.months.size());
    {
        std::vector<db::BulkValue> mouldRows;
        mouldRows.reserve(ms.size() * 4);
        for (const Mould &m : ms) {
            mouldRows.push_back(db::BulkValue::whole(m.row));
            mouldRows.push_back(db::BulkValue::of(m.key));
            mouldRows.push_back(m.number ? db::BulkValue::whole(*m.number) : db::BulkValue::null());
            mouldRows.push_back(db::BulkValue::of(m.description));
        }
        db::bulkInsert(db, kMoulds,
                       {QStringLiteral("MouldRow"), QStringLiteral("GhalebSN"), QStringLiteral("GhalebNO"),
                        QStringLiteral("Sharh")},
                       mouldRows);
    }
    // The mould months go to the engine as they are computed: the engine
    // writes them while the next ones are computed.
    db::BulkWriter monthRows(db, kMouldMonths,
                             {QStringLiteral("MouldRow"), QStringLiteral("PPYear"), QStringLiteral("Mah"),
                              QStringLiteral("ZarfiatGhaleb"), QStringLiteral("TakhsisGhaleb")});
    std::vector<int> rows;
    std::vector<qint64> needs;
    int done = 0;
    for (const Mould &m : ms) {
        const std::vector<int> columns = plan.columnsOf(m.goods);
        for (int mi = 0; mi < int(plan.months.size()); ++mi) {
            const YearMonth &ym = plan.months[size_t(mi)];
            MonthCapacity c = capacityOf(m, ym);
            qint64 given = 0;
            if (!c.skip) {
                const qint64 capacity = c.capacity->units();
                rows.clear();
                needs.clear();
                qint64 total = 0;
                bool tooLarge = false;
                for (const int column : columns) {
                    const int r = plan.row(mi, column);
                    if (r < 0)
                        continue; // not planned that month: a need of 0
                    const qint64 need = std::max<qint64>(0, plan.need[size_t(r)] - plan.taken[size_t(r)]);
                    rows.push_back(r);
                    needs.push_back(need);
                    tooLarge = tooLarge || __builtin_add_overflow(total, need, &total);
                }
                if (tooLarge) {
                    c.skip = SkipReason::TooLarge;
                    c.capacity.reset();
                } else {
                    for (size_t i = 0; i < rows.size(); ++i)
                        plan.taken[size_t(rows[i])] += shareUnits(needs[i], capacity, total);
                    given = takenUnits(capacity, total);
                }
            }
            if (c.skip)
                result.skipped.append({monthOf(m, ym, c), *c.skip});
            monthRows.add(db::BulkValue::whole(m.row));
            monthRows.add(db::BulkValue::whole(ym.year));
            monthRows.add(db::BulkValue::whole(ym.month));
            monthRows.add(c.capacity ? db::BulkValue::of(*c.capacity) : db::BulkValue::null());
            monthRows.add(db::BulkValue::whole(given / Decimal::One));
            if (progress && (++done % 1024 == 0 || done == result.mouldMonths))
                progress(done, result.mouldMonths);
        }
    }
    monthRows.finish();

    db::BulkWriter takenRows(db, kPlanTaken, {QStringLiteral("RowNo"), QStringLiteral("TakhsisKala")});
    for (size_t i = 0; i < plan.taken.size(); ++i)
        if (plan.taken[i] != 0) {
            takenRows.add(db::BulkValue::whole(plan.rowNo[i]));
            takenRows.add(db::BulkValue::whole(plan.taken[i] / Decimal::One));
        }
    takenRows.finish();
    result.planProblems = planProblems(db, plan);
    tx.commit();
    return result;
}

QString closingMessage(const Result &result)
{
    if (result.skipped.isEmpty() && result.planProblems.isEmpty())
        return {};
    QStringList lines;
    if (!result.skipped.isEmpty()) {
        // One line per mould and reason, naming its months.
        lines << QStringLiteral("اين قالبها در اين ماه ها در تخصيص شركت داده نشدند:");
        for (int i = 0; i < result.skipped.size();) {
            const Skipped &first = result.skipped.at(i);
            QStringList months;
            for (; i < result.skipped.size() && result.skipped.at(i).at.mould == first.at.mould
                 && result.skipped.at(i).reason == first.reason;
                 ++i)
                months << monthText(result.skipped.at(i).at.year, result.skipped.at(i).at.month);
            const QString number = first.at.number ? QString::number(*first.at.number) : QString();
            lines << QStringLiteral("قالب %1 - %2: %3 (%4)")
                         .arg(number, first.at.description, reasonText(first.reason),
                              months.join(QStringLiteral("، ")));
        }
    }
    if (!result.planProblems.isEmpty()) {
        // One line per goods and kind of problem, naming its months.
        lines << QStringLiteral("نياز اين كالاها در برنامه توليد در اين ماه ها صفر حساب شد:");
        for (int i = 0; i < result.planProblems.size();) {
            const PlanProblem &first = result.planProblems.at(i);
            QStringList months;
            for (; i < result.planProblems.size() && result.planProblems.at(i).goods == first.goods
                 && result.planProblems.at(i).negative == first.negative;
                 ++i)
                months << monthText(result.planProblems.at(i).year, result.planProblems.at(i).month);
            lines << QStringLiteral("كالاي %1: %2 (%3)")
                         .arg(first.goods,
                              first.negative ? QStringLiteral("نياز منفي است") : QStringLiteral("نياز خوانده نشد"),
                              months.join(QStringLiteral("، ")));
        }
    }
    // A long list is cut short: the first lines say enough to start with.
    constexpr int kMostLines = 40;
    if (lines.size() > kMostLines) {
        const qsizetype more = lines.size() - kMostLines;
        lines = lines.mid(0, kMostLines);
        lines << QStringLiteral("... و %1 مورد ديگر").arg(more);
    }
    return lines.join(u'\n');
}

} // namespace structures::allocation
