// Demo product structures: bottles, caps and the Saveh factory's detergents
// with versions in every state (temporary, final, final and acted on; goods
// with several final versions of different execution dates), their lines of
// raw materials from several groups, this year's and next year's production
// plan of those goods, the warehouse documents that give the raw materials
// stock (final and temporary, in the raw-materials warehouse and at the
// injection contractor), and the recipients of the structure-change alert.
//
// Keys: versions, lines and recipients from 1 (fraction 0.101); warehouse
// documents and their rows from 2601, numbered from 26001, past those of the
// warehouse requests' demo.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "structures/StructureCodes.h"

#include <QHash>
#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using demo::decimal;
using namespace structures;

constexpr int kUnit = 101;
constexpr int kFirstDocument = 2600;
constexpr int kFirstDocumentNo = 26000;

// When a version applies: days of last year and of this one.
enum When { LastSpring, LastAutumn, YearStart, Today };

struct Line {
    const char16_t *material;
    const char *meghdar;   // percent of the piece's weight
};

struct Version {
    int vaziat;
    int isDone;
    When when;
    const char *vazn, *taghrib;   // grams per piece
    int enteredBy;
    QList<Line> lines;
};

struct Structure {
    const char16_t *goods;
    int noeSakhtar;
    QList<Version> versions;
};

const char16_t *const kPet = u"گرانول پت گريد بادي";
const char16_t *const kHdpe = u"گرانول پلي اتيلن سنگين گريد بادي";
const char16_t *const kPp = u"گرانول پلي پروپيلن گريد تزريقي";
const char16_t *const kWhitePe = u"مستربچ سفيد پايه پلي اتيلن";
const char16_t *const kGreenPe = u"مستربچ سبز پايه پلي اتيلن";
// Temporarily out of use: an older version still shows it.
const char16_t *const kBluePe = u"مستربچ آبي پايه پلي اتيلن";
const char16_t *const kWhitePp = u"مستربچ سفيد پايه پلي پروپيلن";
const char16_t *const kBluePp = u"مستربچ آبي پايه پلي پروپيلن";

// The product screen leaves a product's kind at 0.
constexpr int kProduct = 0;

QList<Structure> structureList()
{
    constexpr int clerk = 126, manager = 55;
    return {
        {u"بطري پت 500 سي سي شفاف", Bottle,
         {{Final, Done, LastSpring, "28", "28.5", manager, {{kPet, "100"}}},
          {Final, Done, LastAutumn, "26.5", "27", clerk, {{kPet, "99.5"}, {kBluePe, "0.5"}}},
          {Final, NotDone, YearStart, "25", "25.5", clerk, {{kPet, "99.7"}, {kGreenPe, "0.3"}}},
          {Temporary, NotDone, Today, "24", "24.5", clerk, {{kPet, "99.7"}, {kGreenPe, "0.3"}}}}},
        {u"بطري پت 1.5 ليتري سبز", Bottle,
         {{Final, NotDone, YearStart, "42", "42.5", clerk, {{kPet, "98.5"}, {kGreenPe, "1.5"}}}}},
        {u"بطري پلي اتيلن 1 ليتري سفيد", Bottle,
         {{Final, Done, LastSpring, "45", "46", manager, {{kHdpe, "97"}, {kWhitePe, "3"}}},
          {Temporary, NotDone, Today, "42", "43", clerk, {{kHdpe, "97.5"}, {kWhitePe, "2.5"}}}}},
        {u"بطري پلي اتيلن 4 ليتري سفيد", Bottle,
         {{Temporary, NotDone, Today, "150", "152", clerk, {{kHdpe, "96"}, {kWhitePe, "4"}}}}},
        {u"درب پيچي 28 ميلي متر سفيد", Cap,
         {{Final, Done, LastSpring, "3.2", "3.25", manager, {{kPp, "97"}, {kWhitePp, "3"}}},
          {Final, NotDone, YearStart, "3", "3.1", clerk, {{kPp, "97.5"}, {kWhitePp, "2.5"}}}}},
        {u"درب فليپ تاپ 24 ميلي متر آبي", Cap,
         {{Temporary, NotDone, Today, "4.5", "4.6", clerk, {{kPp, "96"}, {kBluePp, "4"}}}}},
        {u"شامپو سر 1 ليتري", kProduct,
         {{Final, Done, LastAutumn, "1020", "1000", clerk,
           {{u"سديم لوريل اتر سولفات درجه يك", "12"}, {u"كوكاميد درجه يك", "3"}, {u"نمك صنعتي درجه يك", "1.5"},
            {u"گليسيرين درجه يك", "2"}, {u"اسانس سيب درجه يك", "0.4"}}},
          {Final, NotDone, YearStart, "1020", "1000", clerk,
           {{u"سديم لوريل اتر سولفات درجه يك", "13"}, {u"كوكاميد درجه يك", "3"}, {u"نمك صنعتي درجه يك", "1.2"},
            {u"گليسيرين درجه يك", "2"}, {u"اسانس سيب درجه يك", "0.5"}}},
          {Temporary, NotDone, Today, "1020", "1000", clerk,
           {{u"سديم لوريل اتر سولفات درجه يك", "13.5"}, {u"كوكاميد درجه يك", "3"}, {u"نمك صنعتي درجه يك", "1"},
            {u"گليسيرين درجه يك", "2.5"}, {u"اسانس ليمو درجه يك", "0.5"}}}}},
        {u"مايع ظرفشويي 4 ليتري", kProduct,
         {{Final, Done, LastSpring, "4100", "4000", manager,
           {{u"اسيد سولفونيك درجه يك", "10"}, {u"سود پرك صنعتي", "1.6"}, {u"سديم لوريل اتر سولفات صنعتي", "3"},
            {u"نمك صنعتي درجه يك", "2"}, {u"اسانس ليمو درجه يك", "0.3"}}}}},
        {u"سفيد كننده 1 ليتري", kProduct,
         {{Temporary, NotDone, Today, "1080", "1070", clerk,
           {{u"هيپوكلريت سديم صنعتي", "15"}, {u"سود پرك صنعتي", "0.5"}}}}},
    };
}

// The monthly need of each planned goods (this year's months grow by
// season; next year's are a tenth higher), by factory (pFactory serial).
struct Planned {
    const char16_t *goods;
    int factory;
    int monthly;
};

const Planned kPlan[] = {
    {u"بطري پت 500 سي سي شفاف", 1, 60000},      {u"بطري پت 1.5 ليتري سبز", 1, 30000},
    {u"بطري پلي اتيلن 1 ليتري سفيد", 1, 40000}, {u"بطري پلي اتيلن 4 ليتري سفيد", 1, 8000},
    {u"درب پيچي 28 ميلي متر سفيد", 1, 100000},  {u"درب پيچي 28 ميلي متر سفيد", 2, 20000},
    {u"درب فليپ تاپ 24 ميلي متر آبي", 1, 25000}, {u"شامپو سر 1 ليتري", 2, 20000},
    {u"مايع ظرفشويي 4 ليتري", 2, 6000},          {u"سفيد كننده 1 ليتري", 2, 15000},
};

// Warehouses (aAnbar serials): the raw materials' own, and the one held at
// the injection contractor. Parties (aTarafeSanad serials).
constexpr int kRawWarehouse = 1, kContractorWarehouse = 5;
constexpr int kArak = 1, kTabriz = 2, kNegin = 8, kArya = 9, kQazvinProduction = 12;

struct Row {
    const char16_t *material;
    int in, out;
};

struct Document {
    int kind, vaziyat, warehouse, party;
    int lastYearMonth;   // a day of last year's month, or 0
    int dayOfYear;       // else this year's day, never after today
    QList<Row> rows;
};

QList<Document> documentList()
{
    using namespace warehouse;
    return {
        // The stock the year began with.
        {PurchaseReceipt, 4, kRawWarehouse, kArak, 11, 0, {{kPet, 20000, 0}, {kHdpe, 15000, 0}, {kPp, 18000, 0}}},
        {PurchaseReceipt, 4, kRawWarehouse, kArya, 11, 0,
         {{kWhitePe, 600, 0}, {kGreenPe, 400, 0}, {kBluePe, 150, 0}, {kWhitePp, 500, 0}, {kBluePp, 300, 0}}},
        // This year: a receipt, what production used, what went to the
        // contractor and what he used there.
        {PurchaseReceipt, 4, kRawWarehouse, kTabriz, 0, 20, {{kPet, 10000, 0}, {kHdpe, 8000, 0}, {kPp, 9000, 0}}},
        {ConsumptionIssue, 4, kRawWarehouse, kQazvinProduction, 0, 40,
         {{kPet, 0, 12000}, {kHdpe, 0, 9000}, {kPp, 0, 6000}, {kWhitePe, 0, 200}, {kGreenPe, 0, 120}}},
        {ContractorIssue, 4, kRawWarehouse, kNegin, 0, 50, {{kPp, 0, 4000}, {kWhitePp, 0, 150}, {kBluePp, 0, 100}}},
        {TransferReceipt, 4, kContractorWarehouse, kNegin, 0, 50, {{kPp, 4000, 0}, {kWhitePp, 150, 0}, {kBluePp, 100, 0}}},
        {ConsumptionIssue, 4, kContractorWarehouse, kNegin, 0, 80, {{kPp, 0, 1500}, {kWhitePp, 0, 50}}},
        // Not yet final.
        {PurchaseReceipt, 1, kRawWarehouse, kArak, 0, 90, {{kPet, 5000, 0}, {kHdpe, 3000, 0}}},
        {ConsumptionIssue, 1, kRawWarehouse, kQazvinProduction, 0, 95, {{kPp, 0, 1000}}},
    };
}

class Days {
public:
    Days()
    {
        const jalali::JDate today = jalali::fromQDate(os::Clock::today());
        m_today = jalali::dayNumber(today);
        m_year = today.year;
    }
    int year() const { return m_year; }
    QString today() const { return text(m_today); }
    QString of(When w) const
    {
        switch (w) {
        case LastSpring: return jalali::compose8(m_year - 1, 1, 15);
        case LastAutumn: return jalali::compose8(m_year - 1, 7, 1);
        case YearStart: return jalali::compose8(m_year, 1, 1);
        case Today: break;
        }
        return today();
    }
    // A week before `date`, when it was entered.
    QString weekBefore(const QString &date) const
    {
        return text(std::min(m_today, jalali::dayNumber(*jalali::parse8(date)) - 7));
    }
    QString lastYear(int month) const { return jalali::compose8(m_year - 1, month, 1); }
    QString thisYear(int dayOfYear) const
    {
        return text(std::min(m_today, jalali::dayNumber(m_year, 1, 1) + dayOfYear - 1));
    }

private:
    static QString text(int day) { return jalali::compose8(jalali::fromDayNumber(day)); }
    int m_today = 0, m_year = 0;
};

struct Goods {
    QVariant key, group;
};

Goods goods(db::Database &d, const char16_t *name)
{
    const db::RecordSet rs =
        d.query(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM Anbar.aKala WHERE Dsc = ?"), {QString::fromUtf16(name)});
    if (rs.rowCount() == 0)
        qFatal("demo structures: no goods %s", qPrintable(QString::fromUtf16(name)));
    return {rs.value(0, u"KalaSN"), rs.value(0, u"GorooheKalaID")};
}

QString registrar(db::Database &d, int user)
{
    return QStringLiteral("%1_%2").arg(user).arg(
        d.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {user}).toString());
}

void fillStructures(db::Database &d, const Days &days)
{
    int version = 0, line = 0;
    for (const Structure &s : structureList()) {
        const QVariant kala = goods(d, s.goods).key;
        int noskheh = 0;
        for (const Version &v : s.versions) {
            const QVariant sn = key(++version, kUnit);
            const QString ejra = days.of(v.when);
            insert(d, QStringLiteral("tSakhtar"),
                   {QStringLiteral("SakhtarSN"), QStringLiteral("KalaID"), QStringLiteral("Noskheh"),
                    QStringLiteral("EjraDate"), QStringLiteral("Vazn"), QStringLiteral("Taghrib"),
                    QStringLiteral("NoeSakhtar"), QStringLiteral("Vaziat"), QStringLiteral("IsDone"),
                    QStringLiteral("UserID_Name"), QStringLiteral("DateSabt")},
                   {sn, kala, ++noskheh, ejra, decimal(v.vazn), decimal(v.taghrib), s.noeSakhtar, v.vaziat, v.isDone,
                    registrar(d, v.enteredBy), v.when == Today ? days.today() : days.weekBefore(ejra)});
            for (const Line &l : v.lines)
                insert(d, QStringLiteral("tSakhtarHa"),
                       {QStringLiteral("SakhtarHaSN"), QStringLiteral("SakhtarID"), QStringLiteral("AvaliehKalaID"),
                        QStringLiteral("Meghdar")},
                       {key(++line, kUnit), sn, goods(d, l.material).key, decimal(l.meghdar)});
        }
    }
}

void fillPlan(db::Database &d, const Days &days)
{
    for (const Planned &p : kPlan) {
        const QVariant kala = goods(d, p.goods).key;
        for (int year : {days.year(), days.year() + 1})
            for (int month = 1; month <= 12; ++month) {
                const int percent = 100 + 5 * (month % 4) + (year > days.year() ? 10 : 0);
                insert(d, QStringLiteral("ProductPlanning.pPlanKala"),
                       {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("FactoryID"),
                        QStringLiteral("KalaSN"), QStringLiteral("Niaz")},
                       {year, month, key(p.factory, kUnit), kala,
                        QVariant::fromValue(Decimal::fromWhole(qint64(p.monthly) * percent / 100))});
            }
    }
}

void fillDocuments(db::Database &d, const Days &days)
{
    int document = kFirstDocument, row = kFirstDocument * 10;
    for (const Document &doc : documentList()) {
        const QVariant sn = key(++document, kUnit);
        const QString date = doc.lastYearMonth ? days.lastYear(doc.lastYearMonth) : days.thisYear(doc.dayOfYear);
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"),
                QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
               {sn, kFirstDocumentNo + document - kFirstDocument, date, date, doc.kind, key(1, kUnit),
                key(doc.warehouse, kUnit), key(doc.party, kUnit), doc.vaziyat});
        for (const Row &r : doc.rows) {
            const Goods g = goods(d, r.material);
            insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                   {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                    QStringLiteral("GoroohekalaID"), QStringLiteral("MeghdareVaredeh"),
                    QStringLiteral("MeghdareSadereh")},
                   {key(++row, kUnit), sn, g.key, g.group, r.in, r.out});
        }
    }
}

// Who is told of changed structures: the buyer and the storekeeper; the
// approver no longer.
void fillAlertRecipients(db::Database &d)
{
    const struct {
        int user, department, active;
    } kRecipients[] = {{104, 1, 1}, {105, 2, 1}, {103, 1, 0}};
    int serial = 0;
    for (const auto &r : kRecipients)
        insert(d, QStringLiteral("tAlertSakhtarAccess_"),
               {QStringLiteral("AlertSN"), QStringLiteral("UserID"), QStringLiteral("DepID"), QStringLiteral("Active")},
               {key(++serial, kUnit), r.user, key(r.department, kUnit), r.active});
}

void fill(db::Database &d)
{
    const Days days;
    fillStructures(d, days);
    fillPlan(d, days);
    fillDocuments(d, days);
    fillAlertRecipients(d);
}

// After the structure rights (260) and the warehouse requests' documents (250).
const bool registered = db::DemoData::add({265, QStringLiteral("structures"), fill});

} // namespace
