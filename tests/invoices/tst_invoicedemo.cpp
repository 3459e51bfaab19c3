// The demo's invoices are documents the program itself could have made:
// each one is checked by the rules its writes and status moves enforce.
//   - a final purchase invoice passes what making it final asks: a type its
//     unit offers, lines, every line on receipt rows (when its type asks)
//     of its goods and of its supplier's party, of the line's quantity when
//     the supplier is compared, the typed total of the lines;
//   - a final unit petty-cash invoice has a type its unit offers, lines
//     when the type asks for them, its receipt links of its lines' goods
//     and supplier; a final petty-cash invoice has lines; every typed total
//     is that of the lines;
//   - a store invoice names a final receipt of its supplier's party and
//     holds one line per row of it; from final on its header is the sum of
//     its lines; a cash-paid one's live payment request asks for its payable;
//   - the stored payable of every other invoice is its lines less the
//     discount plus the duties;
//   - no receipt row is taken beyond its quantity, nor by a store invoice
//     and anything else.

#include "support/TestDb.h"

#include "db/Session.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceRules.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/ReceiptRemainder.h"
#include "invoices/StoreTotals.h"
#include "invoices/UnitPettyCash.h"

#include <QtTest>

using namespace db;
using namespace invoices;

class TestInvoiceDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void finalInvoicesMeetTheirRules();
    void storeInvoicesStandOnTheirReceipts();
    void payablesFollowTheLines();
    void receiptRowsTakenOnce();

private:
    Database &db() { return m_db->main(); }
    QString name(int row, const RecordSet &rs) const
    {
        return rs.text(row, u"FactorNO") + u' ' + rs.key(row, u"FactorSN").toString();
    }

    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestInvoiceDemo::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    db().setSession(Session{55, 23, Key::parse(u"1.111").value()});
}

void TestInvoiceDemo::finalInvoicesMeetTheirRules()
{
    const Fragment notStore = notStoreInvoice(QStringLiteral("f"));
    const RecordSet rs =
        db().query(QStringLiteral("SELECT f.FactorSN, f.FactorNO, f.Res2f FROM tFactor f WHERE f.Res4f = '4' AND %1"
                                  " ORDER BY f.FactorSN")
                       .arg(notStore.text),
                   notStore.params);
    QVERIFY(rs.rowCount() > 0);
    QStringList broken;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Key invoice = rs.key(r, u"FactorSN");
        const QString family = rs.text(r, u"Res2f").trimmed();
        std::optional<QString> refusal;
        const RecordSet head =
            db().query(QStringLiteral("SELECT NoeFactorID, KelvandarID FROM tFactor WHERE FactorSN = ?"),
                       {QVariant::fromValue(invoice)});
        const auto type = purchase::typeInUnit(db(), head.key(0, u"NoeFactorID"), head.key(0, u"KelvandarID"));
        const int lines = purchase::lineCount(db(), invoice);
        if (family.isEmpty())
            // Type, lines, every line on receipts of its goods and supplier,
            // quantities those of the receipts, typed total: what making it
            // final asks.
            refusal = purchase::finalisingRefusal(db(), invoice);
        else if (family != u"1" && (!type || type->disabled))
            refusal = QStringLiteral("no invoice type its unit offers");
        else if (lines == 0 && (family == u"1" || type->lines))
            refusal = QStringLiteral("final without lines");
        else if (unitcash::isUnitFamily(family))
            refusal = receipts::mismatchedLinkRefusal(db(), invoice);
        if (!refusal)
            refusal = amounts::typedTotalRefusal(db(), invoice);
        if (refusal)
            broken << name(r, rs) + QStringLiteral(": ") + *refusal;
    }
    for (const QString &b : std::as_const(broken))
        qWarning().noquote() << b;
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

void TestInvoiceDemo::storeInvoicesStandOnTheirReceipts()
{
    const RecordSet rs = db().query(
        QStringLiteral(
            "SELECT f.FactorSN, f.FactorNO, f.NoeFactorID, f.Res4f, f.Price,"
            " (SELECT COUNT(*) FROM vw_Sanad s INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadId"
            "  WHERE s.SanadId = f.SanadId AND p.PeymankarSN = f.SaderKonandehID) AS Receipts,"
            " (SELECT COUNT(*) FROM Anbar.aRadifeSanad r WHERE r.SanadID = f.SanadId AND r.ESVaziyat IS NULL) AS Rows,"
            " (SELECT COUNT(*) FROM tFactorHa h WHERE h.FactorID = f.FactorSN) AS Lines,"
            " (SELECT MIN(q.Amount) FROM SornikaFinanceDataBase.FundPayRequest q WHERE q.FactorSN = f.FactorSN AND q.Canceled = 0)"
            "  AS Requested"
            " FROM tFactor f WHERE f.NoeFactorID IN (?, ?) ORDER BY f.FactorSN"),
        {QVariant::fromValue(kStoreMode), QVariant::fromValue(kCashPaidMode)});
    QVERIFY(rs.rowCount() > 0);
    QStringList broken;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Key invoice = rs.key(r, u"FactorSN");
        const int status = rs.text(r, u"Res4f").trimmed().toInt();
        if (rs.integer(r, u"Receipts") != 1)
            broken << name(r, rs) + QStringLiteral(": no final receipt of its supplier");
        else if (rs.integer(r, u"Lines") != rs.integer(r, u"Rows") && status != StoreTemporary)
            broken << name(r, rs) + QStringLiteral(": lines other than its receipt's rows");
        if (status >= StoreFinal)
            if (const auto refusal = store::totalsRefusal(db(), invoice))
                broken << name(r, rs) + QStringLiteral(": ") + *refusal;
        const bool sent = rs.key(r, u"NoeFactorID") == kCashPaidMode && status >= StoreFinal;
        if (sent && rs.decimal(r, u"Requested") != rs.decimal(r, u"Price"))
            broken << name(r, rs) + QStringLiteral(": payment request other than its payable");
    }
    for (const QString &b : std::as_const(broken))
        qWarning().noquote() << b;
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

void TestInvoiceDemo::payablesFollowTheLines()
{
    const Fragment notStore = notStoreInvoice(QStringLiteral("f"));
    const RecordSet rs = db().query(
        QStringLiteral("SELECT f.FactorSN, f.FactorNO, f.Mablagh FROM tFactor f WHERE %1 ORDER BY f.FactorSN")
            .arg(notStore.text),
        notStore.params);
    QStringList broken;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Key invoice = rs.key(r, u"FactorSN");
        Decimal duties;
        const RecordSet d = db().query(QStringLiteral("SELECT Mablagh FROM tAvarezeFactor WHERE FactorID = ?"),
                                       {QVariant::fromValue(invoice)});
        for (int i = 0; i < d.rowCount(); ++i)
            duties += d.decimal(i, u"Mablagh");
        const Decimal payable = amounts::amountBeforeDuties(db(), invoice).value_or(Decimal()) + duties;
        if (payable != rs.decimal(r, u"Mablagh"))
            broken << name(r, rs)
                    + QStringLiteral(": stored %1, lines %2")
                          .arg(rs.decimal(r, u"Mablagh").toString(), payable.toString());
    }
    for (const QString &b : std::as_const(broken))
        qWarning().noquote() << b;
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

void TestInvoiceDemo::receiptRowsTakenOnce()
{
    // Per row and sum group what the links took, and whether a store
    // invoice that is not void takes the row too.
    const RecordSet rs = db().query(
        QStringLiteral(
            "SELECT r.RadifeSanadSN, r.MeghdareVaredeh, x.Res2f, SUM(x.Meghdar) AS Taken,"
            " (SELECT COUNT(*) FROM tFactor u WHERE u.SanadId = r.SanadID AND u.Res4f <> ?) AS Stores"
            " FROM Anbar.aRadifeSanad r INNER JOIN (SELECT RadifeSanadID, Res2f, Meghdar FROM tFactorHaXSanad"
            " UNION ALL SELECT RadifeSanadID, Res2f, Meghdar FROM tGharardadHaXSanad) x ON x.RadifeSanadID = r.RadifeSanadSN"
            " GROUP BY r.RadifeSanadSN, r.MeghdareVaredeh, r.SanadID, x.Res2f ORDER BY r.RadifeSanadSN"),
        {QString::number(StoreVoid)});
    QStringList broken;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString row = rs.key(r, u"RadifeSanadSN").toString();
        if (rs.decimal(r, u"Taken").rounded(4) > rs.decimal(r, u"MeghdareVaredeh"))
            broken << row
                    + QStringLiteral(": %1 taken of %2")
                          .arg(rs.decimal(r, u"Taken").toString(), rs.decimal(r, u"MeghdareVaredeh").toString());
        if (rs.integer(r, u"Stores") > 0)
            broken << row + QStringLiteral(": taken by a store invoice and a link");
    }
    for (const QString &b : std::as_const(broken))
        qWarning().noquote() << b;
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestInvoiceDemo)
#include "tst_invoicedemo.moc"
