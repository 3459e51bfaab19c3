// The invoice record below its screens, on a small fixture of invoices of
// every family: which rows the purchase-family conditions keep, an invoice
// type's conditions in a unit, the payable amount and the proposed duty,
// the comparison of line quantities with their receipt links, the move
// between temporary and final by status, right and live cheque requests,
// what cheque requests already asked for, and the invoices of a receipt row.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "invoices/InvoiceRules.h"

#include <QtTest>

using namespace db;
using namespace invoices;

namespace {

// The value travels as a QVariant holding a Key, the form in which keys are bound to statements
// and passed to procedures throughout these tests.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Amounts and quantities are written as text so that a value such as 5.5555 reaches the database
// through Decimal, never through a binary double that could not hold it exactly.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}
// A null that still has the type QString: isNull() is true, isValid() is true and toString() is
// empty. It stands for the NULL family of purchase and store invoices.
QVariant none()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase first, and runs a slot once
// for each row of its _data partner. Helpers must stay out of the slots section, or they would be
// run as tests. The cases share one database and nothing is removed between them, so every case
// builds its own invoice and looks only at that one.
class TestInvoiceRecord : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void families_data();
    void families();
    void typeInUnit();
    void payableAndDuty_data();
    void payableAndDuty();
    void quantitiesAgainstReceipts_data();
    void quantitiesAgainstReceipts();
    void statusMoves_data();
    void statusMoves();
    void requestedAndReceiptRowLookups();

private:
    // Only the user differs from one call to the next; the other session values are fixed, so a
    // different outcome between two users comes from the user. The session stays in force until
    // the next call, also into later cases.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An invoice of the fixture keyed serial.999.
    QVariant addInvoice(int serial, const QVariant &family, const QVariant &mode, const QString &status,
                        const char *jameKol = "0", const char *takhfif = "0");
    // `amount`: the line's GheymateVahed, none when empty.
    QVariant addLine(const QVariant &invoice, const char *quantity, const char *fee = "0", const char *amount = "");
    // A link to `receiptRow`, by default a receipt row of its own (a line
    // names a receipt row once).
    void addLink(const QVariant &line, const char *quantity, const QVariant &receiptRow = {});
    // A cheque request of status `status` asking `amount` for the invoice.
    void addRequest(const QVariant &invoice, int status, const char *amount);
    // Arguments go by position, so their order must match the procedure's parameters. statusMoves
    // goes to Procedures::call instead where it has to name an argument.
    ProcedureResult call(const QString &name, const QVariantList &args)
    {
        return Procedures::callPositional(m_db->main(), name, args);
    }

    // Created once in initTestCase and kept for the whole run, so rows added by one case are still
    // there for the next.
    std::unique_ptr<testsupport::TestDb> m_db;
    QVariant m_supplier, m_unit, m_purchaseType;
    // Both counters are raised before use and never reset, which keeps keys unique in the shared
    // database: the first invoice is 101.999. m_rows serves lines, links and requests together,
    // told apart by the bases 5000, 6000 and 7000.
    int m_serial = 100, m_rows = 0;
};

void TestInvoiceRecord::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // Supplier and unit are taken from rows the database already has; the lowest key makes the
    // choice the same on every run.
    m_supplier =
        QVariant::fromValue(d.query(QStringLiteral("SELECT MIN(PeymankarSN) AS s FROM tPeymankar")).key(0, u"s"));
    m_unit = QVariant::fromValue(d.query(QStringLiteral("SELECT MIN(KelvandarSN) AS s FROM tKelvandar")).key(0, u"s"));
    m_purchaseType = kv(u"90.999");
    // The group code G7 is what typeInUnit expects back from the group lookup.
    d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (?, 'خريد مواد', 'G7')"),
           {m_purchaseType});
    // FactorHa and KalaText are not given here, yet typeInUnit expects true for the first and
    // false for the second: it checks what holds for columns left out, next to the given Disabled
    // 1 and Sanad 0.
    d.exec(QStringLiteral(
               "INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID, Sanad, Disabled)"
               " VALUES (1.999, ?, ?, 0, 1)"),
           {m_purchaseType, m_unit});
    // A type the unit uses without conditions on lines or receipts.
    d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh) VALUES (92.999, 'خدمات')"));
    // FactorHa and Sanad are both 0 so that statusMoves can make an invoice final although it has
    // neither lines nor links.
    d.exec(QStringLiteral(
               "INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID, FactorHa, Sanad)"
               " VALUES (2.999, 92.999, ?, 0, 0)"),
           {m_unit});
    d.exec(QStringLiteral("INSERT INTO tNoeAvarez (NoeAvarezSN, Sharh, Darsad) VALUES (91.999, 'ماليات', 9)"));
    // The supplier is compared in this unit (res3f 0); another one is not.
    d.exec(QStringLiteral("DELETE FROM tKelvandarXPeymankar WHERE KelvandarID = ? AND PeymankarID = ?"),
           {m_unit, m_supplier});
    // The old pair is deleted first so that this is the only row for the unit and supplier, under
    // a known key: quantitiesAgainstReceipts switches res3f through 1.999.
    d.exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, res3f)"
                          " VALUES (1.999, ?, ?, 0)"),
           {m_unit, m_supplier});
}

// The serial must be one not used before, which callers get from ++m_serial. An invalid `mode` is
// stored as NULL, an invoice without a type. `takhfif` is the discount the payable cases subtract;
// the Discount column stays 0.
QVariant TestInvoiceRecord::addInvoice(int serial, const QVariant &family, const QVariant &mode, const QString &status,
                                       const char *jameKol, const char *takhfif)
{
    const QVariant invoice = kv(QStringLiteral("%1.999").arg(serial));
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res2f, Res4f,"
                       " JameKol, Takhfif, Discount) VALUES (?, ?, ?, ?, '14050301', ?, ?, ?, ?, 0)"),
        {invoice, m_unit, mode, m_supplier, family, status, dec(jameKol), dec(takhfif)});
    return invoice;
}

QVariant TestInvoiceRecord::addLine(const QVariant &invoice, const char *quantity, const char *fee, const char *amount)
{
    const QVariant line = kv(QStringLiteral("%1.999").arg(5000 + ++m_rows));
    // Only the first character of `amount` is tested: "" stores NULL, while "0" would store a real
    // zero. The two differ, since a line priced by quantity and fee has no amount of its own.
    m_db->main().exec(
        QStringLiteral(
            "INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad, Fee, GheymateVahed) VALUES (?, ?, ?, ?, ?)"),
        {line, invoice, dec(quantity), dec(fee), *amount ? dec(amount) : QVariant()});
    return line;
}

void TestInvoiceRecord::addLink(const QVariant &line, const char *quantity, const QVariant &receiptRow)
{
    // The order inside the braces matters: elements of a braced list are evaluated left to right,
    // so ++m_rows has run before the fallback reads m_rows. With m_rows at 7, the link and its own
    // receipt row both get 6008.999.
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar)"
                       " VALUES (?, ?, ?, ?)"),
        {kv(QStringLiteral("%1.999").arg(6000 + ++m_rows)), line,
         receiptRow.isValid() ? receiptRow : kv(QStringLiteral("%1.999").arg(6000 + m_rows)), dec(quantity)});
}

void TestInvoiceRecord::addRequest(const QVariant &invoice, int status, const char *amount)
{
    const QVariant request = kv(QStringLiteral("%1.999").arg(7000 + ++m_rows));
    Database &d = m_db->main();
    d.exec(
        QStringLiteral(
            "INSERT INTO tDarkhastCheck (DarkhastCheckSN, PeymankarID, DarkhastCheckDate, Vaziyat) VALUES (?, ?, '14050101', ?)"),
        {request, m_supplier, status});
    d.exec(
        QStringLiteral(
            "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, ?)"),
        {kv(QStringLiteral("%1.999").arg(7000 + ++m_rows)), request, invoice, dec(amount)});
}

void TestInvoiceRecord::families_data()
{
    QTest::addColumn<QVariant>("family");
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<bool>("purchase");
    QTest::addColumn<bool>("notStore");
    QTest::newRow("purchase invoice of a type") << none() << kv(u"90.999") << true << true;
    // In SQL a comparison with NULL is neither true nor false, so a plain "type is not a store
    // type" condition would drop this row. It has to be kept by both conditions.
    QTest::newRow("purchase invoice without a type yet") << none() << QVariant() << true << true;
    QTest::newRow("store invoice") << none() << kv(u"1.842") << false << false;
    QTest::newRow("cash-paid store invoice") << none() << kv(u"2.842") << false << false;
    // Same type as the first row, so the family alone takes it out of the purchase condition while
    // it remains a non-store invoice.
    QTest::newRow("petty-cash invoice") << QVariant(QStringLiteral("1")) << kv(u"90.999") << false << true;
    QTest::newRow("unit expense petty-cash invoice") << QVariant(QStringLiteral("3")) << kv(u"90.999") << false << true;
}

void TestInvoiceRecord::families()
{
    QFETCH(QVariant, family);
    QFETCH(QVariant, mode);
    QFETCH(bool, purchase);
    QFETCH(bool, notStore);
    const QVariant invoice = addInvoice(++m_serial, family, mode, QStringLiteral("1"));
    // Each condition comes as SQL text for the alias f together with its own parameters, and both
    // are tried on the same invoice.
    for (const auto &[fragment, expected] : {std::pair{purchaseInvoice(QStringLiteral("f")), purchase},
                                             std::pair{notStoreInvoice(QStringLiteral("f")), notStore}}) {
        // The invoice key comes first because its placeholder stands before those of the fragment
        // in the statement below.
        QVariantList params{invoice};
        params += fragment.params;
        const RecordSet rs = m_db->main().query(
            QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE f.FactorSN = ? AND %1").arg(fragment.text), params);
        // The key limits the query to one invoice, so an empty result means the condition rejected
        // it, whatever earlier cases left in the table.
        QCOMPARE(!rs.isEmpty(), expected);
    }
}

void TestInvoiceRecord::typeInUnit()
{
    actAs(55);
    const ProcedureResult known = call(QStringLiteral("_sp_Get_NoeFactor_Info"), {m_purchaseType, m_unit});
    QVERIFY2(known.ok, qPrintable(known.error));
    QCOMPARE(known.output(u"Disabled").toBool(), true);
    QCOMPARE(known.output(u"FactorHa").toBool(), true);
    QCOMPARE(known.output(u"Sanad").toBool(), false);
    QCOMPARE(known.output(u"KalaText").toBool(), false);
    // The store modes have no unit rows: every flag NULL.
    const ProcedureResult unknown = call(QStringLiteral("_sp_Get_NoeFactor_Info"), {kv(u"1.842"), m_unit});
    // A type without a row for the unit is an answer, not a failure: the call succeeds and the
    // outputs carry the news.
    QVERIFY(unknown.ok);
    // isNull() is needed here, as toBool() would also give false for a flag that is stored as 0.
    QVERIFY(unknown.output(u"Disabled").isNull());
    QVERIFY(unknown.output(u"Sanad").isNull());
    const ProcedureResult group = call(QStringLiteral("_sp_Get_NoeFactor_Group"), {m_purchaseType});
    QVERIFY(group.ok);
    QCOMPARE(group.outputs.value(QStringLiteral("Res2f")).toString(), QStringLiteral("G7"));
}

void TestInvoiceRecord::payableAndDuty_data()
{
    QTest::addColumn<QVariant>("family");
    QTest::addColumn<QString>("jameKol");
    QTest::addColumn<QString>("takhfif");
    QTest::addColumn<QStringList>("lines"); // quantity:fee of unit petty-cash lines, =amount of the others
    QTest::addColumn<QString>("duty");      // 9 percent, whole rials
    QTest::addColumn<QString>("payable");   // with the duty recorded
    // 600000 + 400000 - 100000 = 900000; 9 percent of it is 81000, and the two together are
    // 981000. The discount comes off before the duty is taken.
    QTest::newRow("purchase: lines less discount, plus the duty")
        << none() << "1000000"
        << "100000" << QStringList{"=600000", "=400000"} << "81000"
        << "981000";
    // 9 percent of 1005 is 90.45, proposed as 90, so the payable amount is 1095.
    QTest::newRow("duty rounded to whole rials") << none() << "1005"
                                                 << "0" << QStringList{"=1005"} << "90"
                                                 << "1095";
    // 9 % of 5.5555 is 0.499995: 0 rials, never 0.5 first and then 1.
    QTest::newRow("duty rounded once") << none() << "5.5555"
                                       << "0" << QStringList{"=5.5555"} << "0"
                                       << "5.5555";
    // The typed total is ten times the single line, so using it by mistake would show: 9 percent
    // of 301000 is 27090, which makes 328090.
    QTest::newRow("purchase: the lines count, never the typed total") << none() << "3010000"
                                                                      << "0" << QStringList{"=301000"} << "27090"
                                                                      << "328090";
    // 500 + 550 - 50 = 1000, duty 90, payable 1090, while the typed total is 0.
    QTest::newRow("petty cash: its typed line amounts") << QVariant(QStringLiteral("1")) << "0"
                                                        << "50" << QStringList{"=500", "=550"} << "90"
                                                        << "1090";
    // 2.5 x 1000 + 4 x 250.25 = 3501; 9 percent is 315.09, proposed as 315, and the payable amount
    // is 3816.
    QTest::newRow("unit petty cash: its priced lines") << QVariant(QStringLiteral("2")) << "0"
                                                       << "0" << QStringList{"2.5:1000", "4:250.25"} << "315"
                                                       << "3816";
}

void TestInvoiceRecord::payableAndDuty()
{
    QFETCH(QVariant, family);
    QFETCH(QString, jameKol);
    QFETCH(QString, takhfif);
    QFETCH(QStringList, lines);
    QFETCH(QString, duty);
    QFETCH(QString, payable);
    actAs(55);
    Database &d = m_db->main();
    const QVariant invoice =
        addInvoice(++m_serial, family, m_purchaseType, QStringLiteral("1"), qPrintable(jameKol), qPrintable(takhfif));
    // "=600000" becomes a line of quantity 1, fee 0 and that amount; "2.5:1000" becomes quantity
    // 2.5 at fee 1000 with no amount.
    for (const QString &l : lines)
        if (l.startsWith(u'='))
            addLine(invoice, "1", "0", qPrintable(l.mid(1)));
        else
            addLine(invoice, qPrintable(l.section(u':', 0, 0)), qPrintable(l.section(u':', 1, 1)));
    const ProcedureResult proposed = call(QStringLiteral("_sp_Calculate_Avarez_Factor"), {invoice, kv(u"91.999")});
    QVERIFY2(proposed.ok, qPrintable(proposed.error));
    // Compared as text, so the whole-rial form is checked along with the value.
    QCOMPARE(Decimal::fromVariantOrZero(proposed.output(u"Mablagh")).toString(), duty);
    // The proposed duty has to be recorded before the total is asked for, because the expected
    // payable amounts include it. Reusing m_serial for its key works as each case has its own
    // serial and adds one duty.
    d.exec(QStringLiteral(
               "INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, 91.999, ?)"),
           {kv(QStringLiteral("%1.999").arg(m_serial)), invoice, proposed.output(u"Mablagh")});
    const ProcedureResult total = call(QStringLiteral("_sp_GetSet_MablaghKol_Factor"), {invoice, 1});
    QVERIFY2(total.ok, qPrintable(total.error));
    QCOMPARE(Decimal::fromVariantOrZero(total.output(u"Mablagh")).toString(), payable);
    // addInvoice left Mablagh and Price unset, so what is read here shows that the call stored its
    // result as well as returning it.
    const RecordSet stored =
        d.query(QStringLiteral("SELECT Mablagh, Price FROM tFactor WHERE FactorSN = ?"), {invoice});
    QCOMPARE(stored.decimal(0, u"Mablagh").toString(), payable);
    // Only unit petty-cash invoices keep it in Price as well.
    QCOMPARE(stored.value(0, u"Price").isNull(), family.toString() != u"2");
}

void TestInvoiceRecord::quantitiesAgainstReceipts_data()
{
    QTest::addColumn<QStringList>("lines"); // line quantity, then its links' quantities
    QTest::addColumn<bool>("exempt");
    QTest::addColumn<int>("differing");
    QTest::newRow("every line covered exactly") << QStringList{"10:4:6", "2.5:2.5"} << false << 0;
    // 4 + 5.9999 leaves 0.0001 of the first line open, and the line of 3 has nothing linked at
    // all, so both count.
    QTest::newRow("a line short by a ten-thousandth, one without links")
        << QStringList{"10:4:5.9999", "3"} << false << 2;
    // The links come to 1.0001 against 1: too much counts as a difference just as too little does.
    QTest::newRow("links above the quantity") << QStringList{"1:1:0.0001"} << false << 1;
    // 4 against 10 would count as one differing line; the exemption alone brings it to 0.
    QTest::newRow("a supplier the unit does not compare") << QStringList{"10:4"} << true << 0;
}

void TestInvoiceRecord::quantitiesAgainstReceipts()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, exempt);
    QFETCH(int, differing);
    actAs(55);
    // Set in every case, also back to 0, since the row is shared and an exemption would otherwise
    // carry over into later cases.
    m_db->main().exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = ? WHERE KelvandarXPeymankarSN = 1.999"),
                      {exempt ? 1 : 0});
    const QVariant invoice = addInvoice(++m_serial, none(), m_purchaseType, QStringLiteral("1"));
    QVariant firstLine;
    for (const QString &l : lines) {
        const QStringList parts = l.split(u':');
        const QVariant line = addLine(invoice, qPrintable(parts.first()));
        if (!firstLine.isValid())
            firstLine = line;
        for (int i = 1; i < parts.size(); ++i)
            addLink(line, qPrintable(parts.at(i)));
    }
    const ProcedureResult r = call(QStringLiteral("_sp_Get_Factor_SumResid"), {invoice, m_supplier, m_unit});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"Count").toInt(), differing);
    // This lookup is given only the line, neither supplier nor unit, so it reports 10 and 4 even
    // in the exempt case, where the count above is 0.
    const ProcedureResult one = call(QStringLiteral("_sp_Get_FactorHa_SumResid"), {firstLine});
    QVERIFY(one.ok);
    const QStringList first = lines.first().split(u':');
    Decimal linked;
    for (int i = 1; i < first.size(); ++i)
        linked += Decimal::parse(first.at(i)).value();
    QCOMPARE(Decimal::fromVariantOrZero(one.output(u"Tedad")), Decimal::parse(first.first()).value());
    QCOMPARE(Decimal::fromVariantOrZero(one.output(u"Meghdar")), linked);
}

void TestInvoiceRecord::statusMoves_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("chequeRequest"); // status of a request paying it; 0 none
    QTest::addColumn<bool>("moved");
    // A type without conditions on lines or receipts, so that the bare invoices of these cases are
    // moved or refused for the user, the status or a cheque request.
    const QVariant purchase = kv(u"92.999");
    QTest::newRow("made final with the update right") << 104 << purchase << "1" << 4 << 0 << true;
    QTest::newRow("made final without it") << 107 << purchase << "1" << 4 << 0 << false;
    // User 55 may move a final invoice back, as the next row shows; here the refusal comes from
    // asking for the status it already has.
    QTest::newRow("final already") << 55 << purchase << "4" << 4 << 0 << false;
    QTest::newRow("back to temporary by the item's holder") << 55 << purchase << "4" << 1 << 0 << true;
    // The same user 104 makes an invoice final in the first row: going forward and going back need
    // different rights.
    QTest::newRow("back to temporary without the item") << 104 << purchase << "4" << 1 << 0 << false;
    QTest::newRow("a live cheque request pays it") << 55 << purchase << "4" << 1 << 2 << false;
    // Differs from the row above only in the request's status, 6 instead of 2, which is enough to
    // let the move through.
    QTest::newRow("only a void cheque request names it") << 55 << purchase << "4" << 1 << 6 << true;
    QTest::newRow("store invoices move by their own commands") << 55 << kv(u"1.842") << "1" << 4 << 0 << false;
    QTest::newRow("no status beyond temporary and final") << 55 << purchase << "1" << 2 << 0 << false;
}

void TestInvoiceRecord::statusMoves()
{
    QFETCH(int, user);
    QFETCH(QVariant, mode);
    QFETCH(QString, stored);
    QFETCH(int, wanted);
    QFETCH(int, chequeRequest);
    QFETCH(bool, moved);
    const QVariant invoice = addInvoice(++m_serial, none(), mode, stored);
    if (chequeRequest)
        addRequest(invoice, chequeRequest, "1000");
    actAs(user);
    const ProcedureResult r = call(QStringLiteral("_sp_Change_Vaziyat_Factor"), {invoice, wanted});
    QCOMPARE(r.ok, moved);
    // A refusal must come with a message to show.
    QVERIFY(r.ok || !r.error.isEmpty());
    const QString now =
        m_db->main().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString();
    // Read back from the table, so a refused move is also shown to have left the status untouched.
    QCOMPARE(now, moved ? QString::number(wanted) : stored);
    // A status the screen showed that is no longer stored is refused.
    if (moved) {
        // The stale call asks for the opposite of the new status, so it is not refused merely for
        // being there already. After 4 to 1, it asks for 4 while claiming the stored status is
        // still 4, though it is now 1.
        const ProcedureResult stale = Procedures::call(m_db->main(), QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                                       {{QStringLiteral("FactorSN"), invoice},
                                                        {QStringLiteral("NewStatus"), wanted == 4 ? 1 : 4},
                                                        {QStringLiteral("Status"), stored}});
        QVERIFY(!stale.ok);
    }
}

void TestInvoiceRecord::requestedAndReceiptRowLookups()
{
    actAs(55);
    const QVariant invoice = addInvoice(++m_serial, none(), m_purchaseType, QStringLiteral("4"));
    // 1000.5 + 2000.25 = 3000.75 is the expected sum; the third request, of status 6, is void and
    // its 99999 must stay out.
    addRequest(invoice, 1, "1000.5");
    addRequest(invoice, 2, "2000.25");
    addRequest(invoice, 6, "99999");
    const ProcedureResult asked = call(QStringLiteral("_sp_Get_Factor_DarkhstCheckShodeh_Info"), {invoice});
    QVERIFY(asked.ok);
    QCOMPARE(Decimal::fromVariantOrZero(asked.output(u"Mablagh")).toString(), QStringLiteral("3000.75"));

    // One receipt row shared by two invoices' lines, another by none.
    const QVariant other = addInvoice(++m_serial, none(), m_purchaseType, QStringLiteral("1"));
    const QVariant row = kv(u"777.999");
    addLink(addLine(invoice, "1"), "1", row);
    addLink(addLine(other, "1"), "0.5", row);
    // A second line of the same invoice on the same receipt row: the invoice must still be named
    // once in the result.
    addLink(addLine(other, "1"), "0.5", row);
    const ProcedureResult both = call(QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"), {row});
    QVERIFY(both.ok);
    QStringList expected{Key::fromVariant(invoice)->toString(), Key::fromVariant(other)->toString()};
    // The keys come comma-separated in key order, the earlier invoice having the lower serial.
    QCOMPARE(both.output(u"FactorSNs").toString(), expected.join(u','));
    // A receipt row that no line names gives empty text. QString compares null and empty as equal,
    // so either passes.
    QCOMPARE(call(QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"), {kv(u"778.999")}).output(u"FactorSNs").toString(),
             QString());

    const QVariant list = m_db->main().scalar(QStringLiteral("SELECT MIN(GharardadSN) FROM tGharardad"));
    // The expected party is read straight from the contract's row, so the test depends on no
    // particular contract in the database.
    const QVariant party =
        m_db->main().scalar(QStringLiteral("SELECT TarafeGharardadID FROM tGharardad WHERE GharardadSN = ?"), {list});
    const ProcedureResult owner = call(QStringLiteral("_sp_Get_Gharardad_Peymankar"), {list});
    QVERIFY(owner.ok);
    // Both sides are turned into keys first, so a difference in how the two variants hold the
    // value does not matter.
    QCOMPARE(Key::fromVariant(owner.output(u"PeymankarID")), Key::fromVariant(party));
}

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestInvoiceRecord)
#include "tst_invoicerecord.moc"
