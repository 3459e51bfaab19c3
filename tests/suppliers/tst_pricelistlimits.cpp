// The limits of the price lists, below their screens, on both engines: a
// list is made final only with rows (also when its only row goes on another
// workstation at the same moment); the stages keep one end stage, which is
// the last one a list is sent to; no price, discount, duty or consumer price
// is stored below zero, nor a net price, through the row procedure, a row's
// update, a local list's rows and the Excel import, which names the sheet's
// row; a local list's supplier changes only to one whose price lists carry
// the goods of its rows.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Domains.h"
#include "db/Procedures.h"
#include "platform/office/WorkbookReader.h"
#include "platform/rowkit/RowWriter.h"
#include "suppliers/PriceImport.h"

#include <QtTest>

using namespace db;
using Target = rowkit::RowWriter::Target;

namespace {

QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The demo stages: 10 (users 104, 55), 20 (102, 55), 30 the end (103, 55).
const QString kStage20 = QStringLiteral("2.101"), kStage30 = QStringLiteral("3.101");
const Key kTehran = Key::parse(u"1.111").value();

const QString kNoRows = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");
const QString kNotNeighbour = QStringLiteral("مرحله مقصد، مرحله بعد يا قبل اين قرارداد نيست");
const QString kEndKept =
    QStringLiteral("زنجيره مراحل يك مرحله پاياني لازم دارد؛ براي تغيير آن، مرحله ديگري را پاياني كنيد");
const QString kEndNotDeleted = QStringLiteral("مرحله پاياني حذف نمي شود؛ ابتدا مرحله ديگري را پاياني كنيد");
const QString kNegativeNet =
    QStringLiteral("قيمت خالص اين كالا كمتر از صفر مي شود: تخفيف آن از بهاي خريد و عوارض بيشتر است");

const Target kRows{QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"), {}, {}, {}, {}};
const Target kLocalRows{QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadHaSN"), {}, {}, {}, {}};
const Target kLocals{QStringLiteral("tGharardadLocal"), QStringLiteral("GharardadSN"), {}, {}, {}, {}};
const Target kStages{QStringLiteral("Status"), QStringLiteral("StatusId"), {}, {}, {}, Key::parse(u"0.101").value()};

QString field(const QString &table, const QString &column, const QVariant &past)
{
    return Domains::refusal(table, column, past);
}

} // namespace

class TestPriceListLimits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_db = std::make_unique<testsupport::TestDb>(); }
    void cleanupTestCase() { m_db.reset(); }

    void finalNeedsARow();
    void finalWhileTheOnlyRowGoes();
    void stagesKeepOneEnd_data();
    void stagesKeepOneEnd();
    void nothingSentPastTheEnd();
    void noPriceBelowZero_data();
    void noPriceBelowZero();
    void importNamesTheSheetRow_data();
    void importNamesTheSheetRow();
    void localSupplierJudgedAgainstRows_data();
    void localSupplierJudgedAgainstRows();

private:
    Database &d() { return m_db->main(); }
    ProcedureResult callAs(int user, const QString &name, const QVariantMap &params);
    // A temporary list of the case's own at `stage` (none: not sent), of
    // type 1.111, with one row of goods 7.101 priced 1000 / 1200; its key.
    QString addList(const QString &stage);
    QString rowOf(const QString &list);

    std::unique_ptr<testsupport::TestDb> m_db;
    int m_serial = 0;
};

ProcedureResult TestPriceListLimits::callAs(int user, const QString &name, const QVariantMap &params)
{
    d().setSession({user, 23, kTehran});
    ProcedureResult r = Procedures::call(d(), name, params);
    d().setSession({});
    return r;
}

QString TestPriceListLimits::addList(const QString &stage)
{
    const int serial = 7000 - ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(serial);
    d().exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, Sharh, NoeGharardadID, TarafeGharardadID,"
                       " AzDate, TaDate, LimitId, StatusId, Vaziyat) VALUES (?, ?, 'fixture', ?, ?, '13980105',"
                       " '13981229', ?, ?, 1)"),
        {kv(sn), 97100000 + m_serial, kv(QStringLiteral("1.111")), kv(QStringLiteral("2.101")),
         kv(QStringLiteral("1.101")), stage.isEmpty() ? QVariant() : kv(stage)});
    d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                            " VALUES (?, ?, ?, 1000, 1200)"),
             {kv(QStringLiteral("%1.998").arg(serial)), kv(sn), kv(QStringLiteral("7.101"))});
    return sn;
}

QString TestPriceListLimits::rowOf(const QString &list)
{
    return Key::fromVariantOrZero(
               d().scalar(QStringLiteral("SELECT GharardadHaSN FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)}))
        .toString();
}

// A list at its end stage loses its only row (the buyer deletes it while it
// is temporary): making it final is refused, and it stays temporary.
void TestPriceListLimits::finalNeedsARow()
{
    const QString list = addList(kStage30);
    d().setSession({104, 23, kTehran});
    const auto removed = rowkit::RowWriter::remove(d(), kRows, kv(rowOf(list)), {});
    d().setSession({});
    QVERIFY2(removed.ok, qPrintable(removed.error));
    const ProcedureResult r = callAs(103, QStringLiteral("SP_MakeGharardadFinal_II"),
                                     {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 103}});
    QCOMPARE(r.error, kNoRows);
    QCOMPARE(d().scalar(QStringLiteral("SELECT Vaziyat FROM tGharardad WHERE GharardadSN = ?"), {kv(list)}).toInt(), 1);
}

// Two workstations: the buyer deletes the only row and has not committed
// when the end stage's user makes the list final. The final move waits for
// the delete, then finds no row.
void TestPriceListLimits::finalWhileTheOnlyRowGoes()
{
    if (d().engine() != Engine::PostgreSQL)
        QSKIP("SQLite writes one transaction at a time");
    const QString list = addList(kStage30);
    const QString row = rowOf(list);
    QString deleted;
    const QString told = testsupport::writeWhileHeld(
        d(), m_db->server(),
        [&](Database &m) {
            m.setSession({104, 23, kTehran});
            const auto r = rowkit::RowWriter::remove(m, kRows, kv(row), {});
            deleted = r.ok ? QString() : r.error;
        },
        [&](Database &w) {
            w.setSession({103, 23, kTehran});
            const ProcedureResult r =
                Procedures::call(w, QStringLiteral("SP_MakeGharardadFinal_II"),
                                 {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 103}});
            return r.ok ? QString() : r.error;
        });
    d().setSession({});
    QCOMPARE(deleted, QString());
    QCOMPARE(told, kNoRows);
    QCOMPARE(d().scalar(QStringLiteral("SELECT Vaziyat FROM tGharardad WHERE GharardadSN = ?"), {kv(list)}).toInt(), 1);
}

// The stage editor's writes as the super user, each on the demo chain
// (10, 20, 30 the end) undone afterwards: the refusal, and the end stage
// after it.
void TestPriceListLimits::stagesKeepOneEnd_data()
{
    QTest::addColumn<QString>("write"); // insert, update, delete
    QTest::addColumn<QString>("stage"); // update, delete: the stage's key
    QTest::addColumn<int>("code");      // insert: its Code
    QTest::addColumn<int>("endStatus");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("endCode"); // the Code of the end stage after it

    QTest::newRow("the end stage's mark cleared") << "update" << kStage30 << 0 << 0 << kEndKept << 30;
    QTest::newRow("the end stage deleted") << "delete" << kStage30 << 0 << 0 << kEndNotDeleted << 30;
    QTest::newRow("another stage marked as the end") << "update" << kStage20 << 0 << 1 << QString() << 20;
    QTest::newRow("a new end stage after the end") << "insert" << QString() << 40 << 1 << QString() << 40;
    QTest::newRow("a new stage between") << "insert" << QString() << 25 << 0 << QString() << 30;
    QTest::newRow("a stage with no list deleted") << "delete" << kStage20 << 0 << 0 << QString() << 30;
}

void TestPriceListLimits::stagesKeepOneEnd()
{
    QFETCH(QString, write);
    QFETCH(QString, stage);
    QFETCH(int, code);
    QFETCH(int, endStatus);
    QFETCH(QString, error);
    QFETCH(int, endCode);

    // Each case on the demo chain as it is: its writes undone at the end.
    Transaction undo(d());
    d().setSession({55, 23, kTehran});
    // A stage named by lists or referrals keeps them; the case's own.
    d().exec(QStringLiteral("UPDATE tGharardad SET StatusId = NULL WHERE StatusId = ?"), {kv(kStage20)});
    d().exec(QStringLiteral("DELETE FROM Cycle WHERE StatusId = ?"), {kv(kStage20)});
    d().exec(QStringLiteral("DELETE FROM StatusChanges WHERE StatusId = ?"), {kv(kStage20)});
    rowkit::RowWriter::Result r;
    if (write == u"insert")
        r = rowkit::RowWriter::insert(d(), kStages,
                                      {{QStringLiteral("StatusId"), kv(QStringLiteral("0.101"))},
                                       {QStringLiteral("Code"), code},
                                       {QStringLiteral("Dsc"), QStringLiteral("مرحله آزمايشي")},
                                       {QStringLiteral("EndStatus"), endStatus}});
    else if (write == u"update")
        r = rowkit::RowWriter::update(d(), kStages, kv(stage), {{QStringLiteral("EndStatus"), endStatus}}, {}, {});
    else
        r = rowkit::RowWriter::remove(d(), kStages, kv(stage), {});
    d().setSession({});
    QCOMPARE(r.error, error);
    const RecordSet ends = d().query(QStringLiteral("SELECT Code FROM Status WHERE EndStatus = 1"));
    QCOMPARE(ends.rowCount(), 1);
    QCOMPARE(int(ends.integer(0, u"Code")), endCode);
}

// A stage added after the end stage takes no list from it: the end stage is
// the last, where a list is made final.
void TestPriceListLimits::nothingSentPastTheEnd()
{
    Transaction undo(d());
    d().setSession({55, 23, kTehran});
    const auto added = rowkit::RowWriter::insert(d(), kStages,
                                                 {{QStringLiteral("StatusId"), kv(QStringLiteral("0.101"))},
                                                  {QStringLiteral("Code"), 40},
                                                  {QStringLiteral("Dsc"), QStringLiteral("پس از پايان")},
                                                  {QStringLiteral("EndStatus"), 0}});
    QVERIFY2(added.ok, qPrintable(added.error));
    const QString list = addList(kStage30);
    const QVariant after = added.key;
    const ProcedureResult sent = Procedures::call(d(), QStringLiteral("SP_SendGharardadToStatus"),
                                                  {{QStringLiteral("GharardadSN"), kv(list)},
                                                   {QStringLiteral("StatusId"), after},
                                                   {QStringLiteral("UserID"), 55}});
    QCOMPARE(sent.error, kNotNeighbour);
    const ProcedureResult final =
        Procedures::call(d(), QStringLiteral("SP_MakeGharardadFinal_II"),
                         {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 55}});
    d().setSession({});
    QVERIFY2(final.ok, qPrintable(final.error));
}

// A row with a price past zero, written on each path a screen takes: the
// field named by its domain, or the net price; nothing stored.
void TestPriceListLimits::noPriceBelowZero_data()
{
    QTest::addColumn<QString>("path"); // procedure, update, local, local update
    QTest::addColumn<QString>("prices");
    QTest::addColumn<QString>("column"); // the field refused; empty: the net price

    const QStringList paths{QStringLiteral("procedure"), QStringLiteral("update"), QStringLiteral("local"),
                            QStringLiteral("local update")};
    for (const QString &path : paths) {
        const QByteArray p = path.toLatin1();
        QTest::addRow("%s: consumer price -1500", p.constData()) << path << "Price=1000;SalePrice=-1500"
                                                                 << "SalePrice";
        QTest::addRow("%s: price -1000", p.constData()) << path << "Price=-1000;SalePrice=1200"
                                                        << "Price";
        QTest::addRow("%s: discount 5000 on 1000", p.constData())
            << path << "Price=1000;Discount=5000;SalePrice=1200" << QString();
        QTest::addRow("%s: duty -1500", p.constData()) << path << "Price=1000;Vat=-1500;SalePrice=1200"
                                                       << "Vat";
        QTest::addRow("%s: discount percent 150", p.constData())
            << path << "Price=1000;DiscountPercent=150;SalePrice=1200"
            << "DiscountPercent";
    }
}

void TestPriceListLimits::noPriceBelowZero()
{
    QFETCH(QString, path);
    QFETCH(QString, prices);
    QFETCH(QString, column);

    const bool local = path.startsWith(u"local");
    const QString table = local ? QStringLiteral("tGharardadHaLocal") : QStringLiteral("tGharardadHa");
    QVariantMap values;
    for (const QString &pair : prices.split(u';'))
        values.insert(pair.section(u'=', 0, 0), QVariant::fromValue(Decimal::parse(pair.section(u'=', 1)).value()));
    const QString expected = column.isEmpty() ? kNegativeNet : field(table, column, values.value(column));
    QVERIFY(!expected.isEmpty());

    // The list of the case's own: a price list, or a local list of the
    // Tehran unit for supplier 1.101 with one of its goods.
    QString list, goods = QStringLiteral("7.101");
    if (local) {
        const int serial = 8000 + ++m_serial;
        list = QStringLiteral("%1.999").arg(serial);
        goods = Key::fromVariantOrZero(
                    d().scalar(QStringLiteral("SELECT Kalaid FROM vw_KalaPeymankar WHERE TarafeGharardadId = 1.101"
                                              " ORDER BY Kalaid LIMIT 1")))
                    .toString();
        d().exec(QStringLiteral("INSERT INTO tGharardadLocal (GharardadSN, GharardadNO, Sharh, NoeGharardadID,"
                                " TarafeGharardadID, AzDate, TaDate, Vaziyat, KelvandarID) VALUES (?, ?, 'fixture',"
                                " 1.111, 1.101, '13980105', '13981229', 1, 1.101)"),
                 {kv(list), 98900000 + serial});
    } else {
        list = addList(QString());
        d().exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)});
    }
    const QString rowKey = QStringLiteral("%1.997").arg(9000 + m_serial);
    const bool update = path.endsWith(u"update");
    if (update)
        d().exec(QStringLiteral("INSERT INTO %1 (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, ?, 1000, 1200)")
                     .arg(table),
                 {kv(rowKey), kv(list), kv(goods)});

    d().setSession({104, 23, kTehran});
    QString error;
    if (update) {
        const auto r = rowkit::RowWriter::update(d(), local ? kLocalRows : kRows, kv(rowKey), values, {}, {});
        error = r.error;
    } else {
        QVariantMap params = values;
        params.insert(QStringLiteral("GharardadHaSN"), kv(QStringLiteral("0.101")));
        params.insert(QStringLiteral("GharardadId"), kv(list));
        params.insert(QStringLiteral("KalaID"), kv(goods));
        const ProcedureResult r = Procedures::call(
            d(), local ? QStringLiteral("SP_tGharardadHaLocal_Insert") : QStringLiteral("SP_tGharardadHa_Insert"),
            params);
        error = r.error;
    }
    d().setSession({});
    QCOMPARE(error, expected);
    // Nothing past zero is stored.
    QCOMPARE(
        d().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GharardadId = ? AND (Price < 0 OR Discount > Price"
                                  " OR Vat < 0 OR SalePrice < 0 OR DiscountPercent > 100)")
                       .arg(table),
                   {kv(list)})
            .toInt(),
        0);
}

// A sheet whose third row holds a value a list's row does not hold: it
// loads, as the sheet shows it, and the insert refuses it, naming the
// sheet's row, its barcode and the field; nothing is inserted.
void TestPriceListLimits::importNamesTheSheetRow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");

    QTest::newRow("price below zero") << "1.111"
                                      << "Price"
                                      << "-1000";
    QTest::newRow("consumer price below zero") << "1.111"
                                               << "SalePrice"
                                               << "-1500";
    QTest::newRow("discount percent past 100") << "1.111"
                                               << "DiscountPercent"
                                               << "150";
    QTest::newRow("participation below zero") << "2.111"
                                              << "PricePercent"
                                              << "-5";
}

void TestPriceListLimits::importNamesTheSheetRow()
{
    QFETCH(QString, type);
    QFETCH(QString, column);
    QFETCH(QString, value);

    namespace pi = suppliers::priceimport;
    const pi::Layout layout = pi::layoutOf(Key::parse(type));
    office::Sheet sheet;
    pi::ColumnMap map;
    for (const pi::Target &t : pi::targets(layout)) {
        sheet.columns << t.key;
        map.insert(t.key, t.key);
    }
    // Four goods, one a row.
    const RecordSet codes =
        d().query(QStringLiteral("SELECT CAST(KalaCode AS VARCHAR(30)) AS Code FROM vw_aKala ORDER BY KalaSN LIMIT 4"));
    QCOMPARE(codes.rowCount(), 4);
    for (int r = 0; r < 4; ++r) {
        QList<office::Cell> cells;
        for (const QString &k : std::as_const(sheet.columns)) {
            if (k == u"BarCode")
                cells << office::Cell{office::Cell::Text, codes.text(r, u"Code")};
            else if (r == 2 && k == column)
                cells << office::Cell{office::Cell::Number, value};
            else
                cells << office::Cell{office::Cell::Number,
                                      k == u"SalePrice" ? QStringLiteral("1500") : QStringLiteral("10")};
        }
        sheet.rows << cells;
    }
    const QString list = addList(QString());
    d().exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)});
    d().exec(QStringLiteral("UPDATE tGharardad SET NoeGharardadID = ? WHERE GharardadSN = ?"), {kv(type), kv(list)});

    pi::Import import;
    QString error;
    d().setSession({104, 23, kTehran});
    const bool loaded = import.load(d(), sheet, layout, map, error);
    const pi::Import::Result inserted = import.insert(d(), Key::parse(list).value(), kTehran);
    d().setSession({});
    QVERIFY2(loaded, qPrintable(error));
    QVERIFY(!inserted.ok);
    QCOMPARE(
        inserted.error,
        QStringLiteral("رديف 4 اكسل، باركد %1: %2")
            .arg(codes.text(2, u"Code"),
                 field(QStringLiteral("tGharardadHa"), column, QVariant::fromValue(Decimal::parse(value).value()))));
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)}).toInt(),
             0);
}

// A temporary local list of the Tehran unit for supplier A with a row of
// goods G; its supplier set to B: accepted only when B's price lists carry
// G, or the list has no row. Suppliers A, B and C of the case, active in
// the unit: A's and B's lists carry G, C's carry only another goods.
void TestPriceListLimits::localSupplierJudgedAgainstRows_data()
{
    QTest::addColumn<QString>("to"); // B or C
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("to a supplier that sells its goods") << "B" << true << true;
    QTest::newRow("to a supplier that does not") << "C" << true << false;
    QTest::newRow("to any supplier while it has no row") << "C" << false << true;
}

void TestPriceListLimits::localSupplierJudgedAgainstRows()
{
    QFETCH(QString, to);
    QFETCH(bool, withRow);
    QFETCH(bool, accepted);

    const int n = ++m_serial;
    const auto supplier = [&](int which) { return QStringLiteral("%1%2.999").arg(n).arg(which + 70); };
    const QStringList goods = [&] {
        QStringList g;
        const RecordSet rs = d().query(QStringLiteral("SELECT KalaSN FROM vw_aKala ORDER BY KalaSN LIMIT 2"));
        for (int r = 0; r < rs.rowCount(); ++r)
            g << rs.key(r, u"KalaSN").toString();
        return g;
    }();
    QCOMPARE(goods.size(), 2);
    for (int which = 0; which < 3; ++which) {
        d().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, ?)"),
                 {kv(supplier(which)), 700000 + n * 3 + which, QStringLiteral("تامين كننده %1").arg(which)});
        d().exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID,"
                                " Res2f) VALUES (?, 1.101, ?, 1)"),
                 {kv(QStringLiteral("%1%2.998").arg(n).arg(which + 70)), kv(supplier(which))});
        // Its price list, carrying G (A and B) or the other goods (C).
        const QString priceList = QStringLiteral("%1%2.996").arg(n).arg(which + 70);
        d().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                                " AzDate, TaDate, Vaziyat) VALUES (?, ?, 1.111, ?, '13980101', '13981229', 1)"),
                 {kv(priceList), 96100000 + n * 3 + which, kv(supplier(which))});
        d().exec(
            QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                           " VALUES (?, ?, ?, 1000, 1200)"),
            {kv(QStringLiteral("%1%2.995").arg(n).arg(which + 70)), kv(priceList), kv(goods.at(which == 2 ? 1 : 0))});
    }
    const QString list = QStringLiteral("%1.994").arg(8500 + n);
    d().exec(QStringLiteral("INSERT INTO tGharardadLocal (GharardadSN, GharardadNO, Sharh, NoeGharardadID,"
                            " TarafeGharardadID, AzDate, TaDate, Vaziyat, KelvandarID) VALUES (?, ?, 'fixture', 1.111,"
                            " ?, '13980105', '13981229', 1, 1.101)"),
             {kv(list), 98800000 + n, kv(supplier(0))});
    if (withRow)
        d().exec(QStringLiteral("INSERT INTO tGharardadHaLocal (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, ?, 1000, 1200)"),
                 {kv(QStringLiteral("%1.993").arg(8500 + n)), kv(list), kv(goods.at(0))});

    d().setSession({104, 23, kTehran});
    const auto r = rowkit::RowWriter::update(
        d(), kLocals, kv(list), {{QStringLiteral("TarafeGharardadID"), kv(supplier(to == u"B" ? 1 : 2))}}, {}, {});
    d().setSession({});
    QCOMPARE(r.ok, accepted);
    if (!accepted)
        QVERIFY2(r.error.startsWith(QStringLiteral("كالاهاي رديفهاي اين قرارداد در مصوبه هاي اين تامين كننده نيست")),
                 qPrintable(r.error));
    // Every row's goods is one the list's supplier sells.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardadHaLocal h INNER JOIN tGharardadLocal g"
                                       " ON g.GharardadSN = h.GharardadId WHERE g.GharardadSN = ? AND NOT EXISTS"
                                       " (SELECT 1 FROM vw_KalaPeymankar v WHERE v.Kalaid = h.KalaID"
                                       " AND v.TarafeGharardadId = g.TarafeGharardadID)"),
                        {kv(list)})
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestPriceListLimits)
#include "tst_pricelistlimits.moc"
