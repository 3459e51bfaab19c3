// Random sequences of the writes of cheque requests, as the accountant and
// the super user make them, with the treasury writing cheques beside them;
// every invariant of the payments is checked after every step.

#include "support/RandomWrites.h"
#include "support/TestDb.h"

#include "invoices/ChequeRequestCodes.h"
#include "payments/ChequeRequestRules.h"
#include "requests/ServerToday.h"

#include <QtTest>

using namespace testsupport;

namespace {

const Key kFraction = Key::parse(u"0.101").value();
const rowkit::RowWriter::Target kHeaders{QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {},
                                         kFraction};
const rowkit::RowWriter::Target kLines{QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {},
                                       kFraction};
const int kSuperUser = 55, kAccountant = 106;

QVariant kv(Key k) { return QVariant::fromValue(k); }
QVariant dv(Decimal d) { return QVariant::fromValue(d); }

void newRequest(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    const auto supplier = s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE %1 ORDER BY PeymankarSN")
                                     .arg(payments::cheques::supplierCondition()));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier to pay"));
    const QString today = requests::serverToday();
    s.insertRow(QStringLiteral("new cheque request"), kHeaders,
                {{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                 {QStringLiteral("DarkhastCheckDate"), today},
                 {QStringLiteral("NiazDate"), today},
                 {QStringLiteral("HazinehID"), kv(Key::parse(u"1.111").value())},
                 {QStringLiteral("PeymankarID"), kv(supplier->key(u"PeymankarSN"))},
                 {QStringLiteral("res2f"), QStringLiteral("1")}});
}

void addLine(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    const auto request = s.pick(QStringLiteral("SELECT DarkhastCheckSN, PeymankarID FROM tDarkhastCheck WHERE Vaziyat = 1"
                                               " AND PeymankarID IS NOT NULL ORDER BY DarkhastCheckSN DESC"));
    if (!request)
        return s.skip(QStringLiteral("no draft request"));
    const Key supplier = request->key(u"PeymankarID");
    QVariantList params;
    const bool invoice = s.chance(50);
    const QString list = invoice ? payments::cheques::invoicePickList(supplier, Key(), params)
                                 : payments::cheques::contractPickList(supplier, Key(), params);
    const auto document = s.pick(list, params);
    if (!document)
        return s.skip(QStringLiteral("nothing offered to the supplier"));
    const Key doc = document->key(invoice ? u"FactorSN" : u"GharardadSN");
    const auto left = payments::cheques::remainderOf(s.db(), invoice ? doc : Key(), invoice ? Key() : doc, Key());
    const Decimal amount = s.amountNear(left ? left->remainder : Decimal(1000));
    s.insertRow(QStringLiteral("line on %1 %2").arg(invoice ? QStringLiteral("invoice") : QStringLiteral("contract"), doc.toString()),
                kLines,
                {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                 {QStringLiteral("DarkhastCheckID"), kv(request->key(u"DarkhastCheckSN"))},
                 {invoice ? QStringLiteral("FactorID") : QStringLiteral("GharardadID"), kv(doc)},
                 {QStringLiteral("Mablagh"), dv(amount)}});
}

void changeLineAmount(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    const auto line = s.pick(QStringLiteral("SELECT h.DarkhastCheckHaSN, h.FactorID, h.GharardadID, h.Mablagh FROM tDarkhastCheckHa h"
                                            " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
                                            " ORDER BY CASE WHEN d.Vaziyat = 1 THEN 0 ELSE 1 END, h.DarkhastCheckHaSN DESC"));
    if (!line)
        return s.skip(QStringLiteral("no line"));
    const Key sn = line->key(u"DarkhastCheckHaSN");
    const auto left = payments::cheques::remainderOf(s.db(), line->key(u"FactorID"), line->key(u"GharardadID"), sn);
    const Decimal amount = s.amountNear(left ? left->remainder : line->decimal(u"Mablagh"));
    s.updateRow(QStringLiteral("line amount"), kLines, kv(sn), {{QStringLiteral("Mablagh"), dv(amount)}});
}

void move(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    const auto request = s.pick(QStringLiteral("SELECT DarkhastCheckSN, Vaziyat FROM tDarkhastCheck ORDER BY DarkhastCheckSN DESC"));
    if (!request)
        return s.skip(QStringLiteral("no request"));
    // Mostly the moves the screen offers at the status, now and then any.
    const int status = int(request->integer(u"Vaziyat"));
    int to = status == payments::cheques::Draft ? payments::cheques::Confirmed
                                                : s.oneOf(QList<int>{payments::cheques::Draft, payments::cheques::Void});
    if (s.chance(10))
        to = s.oneOf(QList<int>{payments::cheques::Confirmed, payments::cheques::Draft, payments::cheques::Void});
    QVariantMap params{{QStringLiteral("DarkhastCheckSN"), kv(request->key(u"DarkhastCheckSN"))},
                       {QStringLiteral("Vaziyat"), to},
                       {QStringLiteral("Status"), request->integer(u"Vaziyat")}};
    if (to == payments::cheques::Void)
        params.insert(QStringLiteral("Reason"), QStringLiteral("تكراري"));
    s.call(QStringLiteral("move to %1").arg(to), QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"), params);
}

// The treasury (its own system) writes the cheque of a live pay order.
void writeCheque(WriteStep &s)
{
    s.actAs(kSuperUser);
    const auto order = s.pick(QStringLiteral("SELECT o.OrderID, o.Payamount FROM Khazaneh.PayOrder o WHERE o.Ebtaled = 0"
                                             " AND NOT EXISTS (SELECT 1 FROM Khazaneh.Cheque c WHERE c.OrderID = o.OrderID)"
                                             " ORDER BY o.OrderID DESC"));
    if (!order)
        return s.skip(QStringLiteral("no pay order waiting for its cheque"));
    s.other(QStringLiteral("treasury writes the cheque of pay order %1").arg(order->integer(u"OrderID")), [&] {
        const qint64 id = s.db().scalar(QStringLiteral("SELECT COALESCE(MAX(ChequeID), 0) + 1 FROM Khazaneh.Cheque")).toLongLong();
        s.db().exec(QStringLiteral("INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                                   " VALUES (?, ?, ?, ?, ?, 1)"),
                    {id, order->integer(u"OrderID"), QString::number(900000 + id), requests::serverToday(),
                     dv(order->decimal(u"Payamount"))});
        return QString();
    });
}

RandomRun paymentRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("cheque requests");
    run.invariants = paymentInvariants();
    run.writes = {
        {QStringLiteral("new request"), 2, false, newRequest},
        {QStringLiteral("new line"), 4, true, addLine},
        {QStringLiteral("line amount"), 3, true, changeLineAmount},
        {QStringLiteral("status move"), 4, true, move},
        {QStringLiteral("cheque written"), 1, false, writeCheque},
    };
    return run;
}

} // namespace

class TestPaymentInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(3, 60); }
    void randomWrites() { runRandomWritesRow(paymentRun()); }
};

QTEST_GUILESS_MAIN(TestPaymentInvariants)
#include "tst_paymentinvariants.moc"
