// Demo payments of the report invoices (demo_reports.cpp), so that report
// 12 shows what paid each invoice and report 09 follows the requests up:
//   450 confirmed for PF-60001, known to the treasury by its receipt number
//       (no serial number), its cheque handed over;
//   451 confirmed for part of PF-60002 under serial number 451 (receipt
//       number 455), under review, no cheque yet;
//   452 confirmed for part of PF-60004 (of the first supplier), its cheque
//       written;
//   453 a draft of the first supplier, no line yet (no pay order yet);
//   454 void for PF-60001, its pay order cancelled;
// and the petty-cash invoice PF-60005 on the final settlement 82001 (the
// void settlement 82003 named it before). All dated in the current year,
// today at the latest. Keys from 8201.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using namespace db;
using demo::insert;
using demo::decimal;
using demo::nullText;
using demo::siteKey;

QVariant text(const char *t) { return t ? QVariant(QString::fromLatin1(t)) : nullText(); }

// `n` days before today, never before the first day of this year.
QString daysAgo(int n)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int first = jalali::dayNumber(today.year, 1, 1);
    return jalali::compose8(jalali::fromDayNumber(std::max(first, jalali::dayNumber(today) - n)));
}

struct Request {
    int serial;
    const char *receiptNo, *serialNo;   // DarkhastCheckNO, Shomareh
    int status;
    int invoice;                        // whose supplier it pays
    const char *amount;
};

struct Line {
    int serial, request, invoice;
    const char *amount;
};

// The pay order of a request: its step and desk, cancelled or not, and its
// cheque when one was written.
struct PayOrder {
    int serial, orderNo;
    const char *amount;
    int step, location, cancelled;
    const char *chequeNo;
    int chequeDaysAgo, chequeStatus;
};

// An invoice stands on one request that is not void: each request pays
// invoices of its own supplier that no other such request holds.
const Request kRequests[] = {
    {8201, "450", nullptr, 2, 60001, "60000"},
    {8202, "455", "451", 2, 60002, "30000"},
    {8203, "452", nullptr, 2, 60004, "1000000"},
    {8204, "453", nullptr, 1, 60004, "2000000"},
    {8205, "454", nullptr, 6, 60001, "60000"},
};

const Line kLines[] = {
    {8201, 8201, 60001, "60000"},
    {8202, 8202, 60002, "30000"},
    {8204, 8203, 60004, "1000000"},
    {8206, 8205, 60001, "60000"},
};

const PayOrder kPayOrders[] = {
    {8201, 450, "60000", 4, 3, 0, "912450", 1, 3},
    {8202, 451, "30000", 2, 2, 0, nullptr, 0, 0},
    {8203, 452, "1000000", 3, 3, 0, "912452", 0, 1},
    {8205, 454, "60000", 1, 1, 1, nullptr, 0, 0},
};

void fill(Database &d)
{
    const RecordSet invoices = d.query(QStringLiteral("SELECT FactorSN, SaderKonandehID, KelvandarID FROM tFactor"
                                                      " WHERE FactorSN IN (?, ?, ?, ?) ORDER BY FactorSN"),
                                       {siteKey(60001), siteKey(60002), siteKey(60004), siteKey(60005)});
    if (invoices.rowCount() < 4)
        return;
    const auto of = [&](int invoice, const char16_t *column) {
        for (int r = 0; r < invoices.rowCount(); ++r)
            if (Key::fromVariantOrZero(invoices.value(r, u"FactorSN")) == Key::fromVariantOrZero(siteKey(invoice)))
                return invoices.value(r, QString::fromUtf16(column));
        return QVariant();
    };
    const QVariant unit = of(60001, u"KelvandarID");

    for (const Request &r : kRequests) {
        const QVariant supplier = of(r.invoice, u"SaderKonandehID");
        const QString payee = d.scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toString();
        const bool sent = r.status != 1;
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("Shomareh"),
                QStringLiteral("DarkhastCheckDate"), QStringLiteral("TaeedDate"), QStringLiteral("NiazDate"),
                QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"), QStringLiteral("PeymankarID"),
                QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"), QStringLiteral("Babat"),
                QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("res3f"), QStringLiteral("res5f")},
               {siteKey(r.serial), text(r.receiptNo), text(r.serialNo), daysAgo(5), sent ? daysAgo(4) : QStringLiteral(""), daysAgo(2),
                decimal(r.amount), demo::key(1, 111), supplier,
                sent ? QVariant(QStringLiteral("PO%1").arg(r.serial, 6, 10, QLatin1Char('0'))) : nullText(), QStringLiteral("1"),
                payee, QStringLiteral("تسويه فاكتور خريد"), r.status, unit,
                r.status == 6 ? QVariant(QStringLiteral("درخواست تكراري")) : nullText(), r.status == 6 ? daysAgo(3) : QStringLiteral("")});
    }
    for (const Line &l : kLines)
        insert(d, QStringLiteral("tDarkhastCheckHa"),
               {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("FactorID"),
                QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
               {siteKey(l.serial), siteKey(l.request), siteKey(l.invoice), decimal(l.amount), QStringLiteral("فاكتور خريد")});

    for (const PayOrder &o : kPayOrders) {
        const Request &r = *std::find_if(std::begin(kRequests), std::end(kRequests),
                                         [&](const Request &q) { return q.serial == o.serial; });
        const QVariant supplier = of(r.invoice, u"SaderKonandehID");
        const RecordSet payee = d.query(QStringLiteral("SELECT PeymankarNo, Sharh FROM tPeymankar WHERE PeymankarSN = ?"),
                                        {supplier});
        insert(d, QStringLiteral("Khazaneh.PayOrder"),
               {QStringLiteral("OrderID"), QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("PayeeCode"),
                QStringLiteral("ExportFor"), QStringLiteral("Payamount"), QStringLiteral("Babat"), QStringLiteral("NeedDate"),
                QStringLiteral("TypeID"), QStringLiteral("PayCode"), QStringLiteral("CurrentStepID"),
                QStringLiteral("CurrentLocationID"), QStringLiteral("Ebtaled"), QStringLiteral("EbtalDesc"),
                QStringLiteral("EbtalDate"), QStringLiteral("InsertUser"), QStringLiteral("InsertDate")},
               {o.serial, o.orderNo, daysAgo(4), payee.text(0, u"PeymankarNo"), payee.text(0, u"Sharh"), decimal(o.amount),
                QStringLiteral("تسويه فاكتور خريد"), daysAgo(2), 1, QStringLiteral("PO%1").arg(o.serial, 6, 10, QLatin1Char('0')),
                o.step, o.location, o.cancelled, o.cancelled ? QVariant(QStringLiteral("درخواست تكراري")) : nullText(),
                o.cancelled ? daysAgo(3) : QStringLiteral(""), 106, daysAgo(4)});
        if (o.chequeNo)
            insert(d, QStringLiteral("Khazaneh.Cheque"),
                   {QStringLiteral("ChequeID"), QStringLiteral("OrderID"), QStringLiteral("ChequeNumber"),
                    QStringLiteral("ChequeDate"), QStringLiteral("ChequeAmount"), QStringLiteral("StatusID"),
                    QStringLiteral("StepDate"), QStringLiteral("InsertDate")},
                   {o.serial, o.serial, QString::fromLatin1(o.chequeNo), daysAgo(o.chequeDaysAgo), decimal(o.amount), o.chequeStatus,
                    daysAgo(o.chequeDaysAgo), daysAgo(o.chequeDaysAgo)});
    }

    // PF-60005 on a final settlement, after a void one.
    const struct {
        int serial, number, status, daysBack;
        const char16_t *note;
    } settlements[] = {{8201, 82003, 6, 4, u"ثبت اشتباه"}, {8202, 82001, 4, 3, u"تنخواه خريد قطعات"}};
    for (const auto &s : settlements) {
        insert(d, QStringLiteral("tTankhah"),
               {QStringLiteral("TankhahSN"), QStringLiteral("TankhahNo"), QStringLiteral("TankhahDate"),
                QStringLiteral("KelvandarID"), QStringLiteral("Vaziyat"), QStringLiteral("Tozih")},
               {siteKey(s.serial), QString::number(s.number), daysAgo(s.daysBack), of(60005, u"KelvandarID"), s.status,
                QString::fromUtf16(s.note)});
        insert(d, QStringLiteral("tTankhahHa"),
               {QStringLiteral("TankhahHaSN"), QStringLiteral("TankhahID"), QStringLiteral("FactorID")},
               {siteKey(s.serial), siteKey(s.serial), siteKey(60005)});
    }
}

// After the report invoices (342) and the cheque requests with their
// treasury rows (365).
const bool registered = db::DemoData::add({383, QStringLiteral("invoice report payments"), fill});

} // namespace
