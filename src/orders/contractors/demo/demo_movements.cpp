// Demo warehouse movements of the Tehran unit with its two contractors, the
// Sharq plastics contractor and the Bargostar carrier (each through its own
// document party): raw material issued in trust and returned, bottles and
// caps issued for recycling (weighed and not), returned to them and
// received from them, and a temporary issue that counts for nothing yet.
// The products are bottles and caps with a final structure; the materials
// are the first material of a bottle's structure. Dates run this year, none
// after today.
//
// Keys: documents and rows from 54501 (fraction 0.101), numbered from 54501.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using namespace warehouse;

constexpr int kUnit = 101;
constexpr int kFirst = 54500;

struct Movement {
    int contractor; // the supplier's serial: 10 Sharq, 11 Bargostar
    int kind;
    int status;
    int daysAgo;
    int goods; // 0 material, 1 bottle, 2 cap
    int quantity;
    const char *grams; // weighed grams; nullptr: not weighed
};

const Movement kMovements[] = {
    {10, TrustIssue, 4, 60, 0, 900, nullptr},          {10, TrustReturn, 4, 40, 0, 120, nullptr},
    {10, RecyclingIssue, 4, 35, 1, 2000, "52500"},     {10, ProductReturnIssue, 4, 30, 1, 500, nullptr},
    {10, ContractorReceipt, 4, 20, 1, 6000, "151000"}, {10, ContractorReceipt, 4, 18, 2, 4000, nullptr},
    {11, TrustIssue, 4, 50, 0, 400, nullptr},          {11, TrustReturn, 4, 25, 0, 35, nullptr},
    {11, RecyclingIssue, 4, 22, 2, 1500, nullptr},     {11, ProductReturnIssue, 4, 15, 2, 300, "1260"},
    {11, ContractorReceipt, 4, 10, 2, 2500, "10600"},  {11, TrustIssue, 1, 2, 0, 75, nullptr},
};

QVariant scalar(db::Database &d, const char *sql)
{
    const QVariant v = d.scalar(QString::fromLatin1(sql));
    if (v.isNull())
        qFatal("demo contractor movements: %s gives nothing", sql);
    return v;
}

void fill(db::Database &d)
{
    const QVariant bottle =
        scalar(d,
               "SELECT MIN(s.KalaID) FROM tSakhtar s INNER JOIN Anbar.aKala k ON k.KalaSN = s.KalaID"
               " WHERE s.Vaziat = 4 AND k.NoeKalaID = 7.101");
    const QVariant cap = scalar(d,
                                "SELECT MIN(s.KalaID) FROM tSakhtar s INNER JOIN Anbar.aKala k ON k.KalaSN = s.KalaID"
                                " WHERE s.Vaziat = 4 AND k.NoeKalaID = 8.101");
    const QVariant material = d.scalar(QStringLiteral("SELECT MIN(l.AvaliehKalaID) FROM tSakhtarHa l"
                                                      " INNER JOIN tSakhtar s ON s.SakhtarSN = l.SakhtarID"
                                                      " WHERE s.KalaID = ? AND s.Vaziat = 4"),
                                       {bottle});
    const QVariant goods[] = {material, bottle, cap};

    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int todayNumber = jalali::dayNumber(today);
    const int firstDay = jalali::dayNumber(jalali::JDate{today.year, 1, 1});
    int serial = kFirst;
    for (const Movement &m : kMovements) {
        const QString date = jalali::compose8(jalali::fromDayNumber(std::max(firstDay, todayNumber - m.daysAgo)));
        const QVariant party = d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                        {key(m.contractor, kUnit)});
        const QVariant document = key(++serial, kUnit);
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"),
                QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
               {document, serial, date, date, m.kind, key(1, kUnit), party, m.status});
        const bool received = transactionKind(m.kind)->direction == Direction::Receipt;
        insert(d, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh"), QStringLiteral("Vazn")},
               {key(serial, kUnit), document, goods[m.goods], received ? m.quantity : 0, received ? 0 : m.quantity,
                m.grams ? QVariant(QString::fromLatin1(m.grams)) : QVariant(QMetaType::fromType<QString>())});
    }
}

const bool registered = db::DemoData::add({316, QStringLiteral("contractor warehouse movements"), fill});

} // namespace
