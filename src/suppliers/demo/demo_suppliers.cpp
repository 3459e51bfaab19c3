// Demo suppliers: contractors, sellers and economic-code issuers, all but
// one with a document party (five parties added to the warehouse's own);
// their links to the Tehran and Qazvin units, one inactive in each, and one
// to Saveh; services and production capacity per link.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;

// Fraction part of the keys made here: serial 17 becomes 17.101. Unit and goods keys end in 101
// too, service keys in 111, so those fractions are written out where they are used.
constexpr int kFraction = 101;

// A document party to be added. The serial is the whole part of its key and is what
// Supplier::party refers to; the code is a separate number, so serial 17 carries code 1012.
struct NewParty {
    int serial, code;
    const char16_t *name;
};

// After the warehouse's sixteen parties.
const NewParty kParties[] = {
    {17, 1012, u"شركت پلاستيك سازان شرق"},   {18, 1013, u"شركت حمل و نقل بار گستر"},
    {19, 1014, u"شركت رنگ و رزين آذر"},      {20, 1015, u"كارگاه ريخته گري صنعت گستر"},
    {21, 1016, u"شركت بازرگاني تجهيز صنعت"},
};

// One row of tPeymankar. The flags contractor, seller and eCoder hold 0 or 1 and combine freely:
// supplier 3 has all three, supplier 11 is a contractor only.
struct Supplier {
    int serial, no;
    const char16_t *name;
    int party; // serial of its party; 0: none
    int contractor, seller, eCoder;
    const char16_t *masoolName, *masoolFamily, *telephone, *mobile, *economicCode, *daftar;
};

// Suppliers 1 to 9 point to parties with the same serial, which must already exist in the
// warehouse data; 10 to 14 point to the parties in kParties, so supplier 10 has party 17. Supplier
// 15 has no party, and supplier 13 has no contact person, mobile or economic code.
const Supplier kSuppliers[] = {
    {1, 1001, u"شركت پتروشيمي اراك", 1, 0, 1, 1, u"محمود", u"رحيمي", u"086-33120450", u"09121234501", u"411111111111",
     u"اراك، شهرك صنعتي"},
    {2, 1002, u"شركت پتروشيمي تبريز", 2, 0, 1, 1, u"بهروز", u"اصغري", u"041-34456789", u"09141234502", u"411111111112",
     u"تبريز، جاده آذرشهر"},
    {3, 1003, u"شركت چاپ و بسته بندي نقش آفرين", 3, 1, 1, 1, u"سارا", u"كاظمي", u"021-66554433", u"09121234503",
     u"411111111113", u"تهران، خيابان آزادي"},
    {4, 1004, u"شركت كارتن سازي پارس", 4, 1, 1, 0, u"حميد", u"نوروزي", u"021-55667788", u"09121234504", u"",
     u"تهران، جاده قديم كرج"},
    {5, 1005, u"شركت مواد شيميايي شيمي تك", 5, 0, 1, 1, u"پرويز", u"شريفي", u"021-88776655", u"09121234505",
     u"411111111115", u"تهران، خيابان وليعصر"},
    {6, 1006, u"فروشگاه لوازم صنعتي مهر", 6, 0, 1, 0, u"علي", u"مهري", u"028-33445566", u"09121234506", u"",
     u"قزوين، خيابان فردوسي"},
    {7, 1007, u"شركت قالب سازي دقيق ابزار", 7, 1, 0, 1, u"رضا", u"دقيقي", u"028-32223344", u"09121234507",
     u"411111111117", u"قزوين، شهرك صنعتي البرز"},
    {8, 1008, u"شركت تزريق پلاستيك نگين", 8, 1, 1, 1, u"مهدي", u"نگيني", u"028-32556677", u"09121234508",
     u"411111111118", u"قزوين، شهرك صنعتي ليا"},
    {9, 1009, u"بازرگاني آريا تجارت", 9, 0, 1, 0, u"كامران", u"آريايي", u"021-22334455", u"09121234509", u"",
     u"تهران، خيابان شريعتي"},
    {10, 1012, u"شركت پلاستيك سازان شرق", 17, 1, 0, 1, u"جواد", u"شرقي", u"051-35667788", u"09151234510",
     u"411111111120", u"مشهد، شهرك صنعتي توس"},
    {11, 1013, u"شركت حمل و نقل بار گستر", 18, 1, 0, 0, u"حسن", u"بارگستر", u"021-44556677", u"09121234511", u"",
     u"تهران، جاده مخصوص"},
    {12, 1014, u"شركت رنگ و رزين آذر", 19, 0, 1, 1, u"يوسف", u"آذري", u"041-32221100", u"09141234512", u"411111111122",
     u"تبريز، شهرك صنعتي سرمايه"},
    {13, 1015, u"كارگاه ريخته گري صنعت گستر", 20, 1, 0, 0, u"", u"", u"028-33001122", u"", u"",
     u"قزوين، شهرك صنعتي كاسپين"},
    {14, 1016, u"شركت بازرگاني تجهيز صنعت", 21, 0, 1, 1, u"نادر", u"تجهيزي", u"086-34455667", u"09181234514",
     u"411111111124", u"ساوه، شهرك صنعتي كاوه"},
    {15, 1017, u"تعميرگاه صنعتي برادران كريمي", 0, 1, 0, 0, u"كريم", u"كريمي", u"086-42233445", u"09181234515", u"",
     u"ساوه، خيابان امام"},
};

// Ties a supplier to a unit, both given by serial. The serials in kLinks must run from 1 without
// gaps and in array order, because fill finds the supplier of a link by position, at kLinks[serial
// - 1].
struct Link {
    int serial, unit, supplier, status;
};

// Units 1.101 Tehran, 2.101 Qazvin, 19.101 Saveh; status 1 active, 2 inactive.
const Link kLinks[] = {
    {1, 1, 1, 1},  {2, 1, 2, 1},    {3, 1, 3, 1},    {4, 1, 4, 1},   {5, 1, 5, 2},   {6, 1, 9, 1},  {7, 1, 10, 1},
    {8, 1, 11, 1}, {9, 1, 12, 1},   {10, 2, 3, 1},   {11, 2, 6, 1},  {12, 2, 7, 1},  {13, 2, 8, 2}, {14, 2, 13, 1},
    {15, 2, 5, 1}, {16, 19, 14, 1}, {17, 19, 15, 1}, {18, 19, 8, 1}, {19, 1, 15, 1},
};

// Writes rows before the rows that refer to them: parties, suppliers, links, then services and
// capacity. Keep that order when adding data. The keys come from fixed serials, so a second run on
// the same tables would bring the same keys again.
void fill(db::Database &d)
{
    for (const NewParty &p : kParties)
        insert(d, QStringLiteral("Anbar.aTarafeSanad"),
               {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"),
                QStringLiteral("IsForooshandeh")},
               {key(p.serial, kFraction), p.code, QString::fromUtf16(p.name), 1});

    // These names pair by position with the eighteen values in the loop below; a column added here
    // needs its value at the same place there.
    const QStringList supplierCols{
        QStringLiteral("PeymankarSN"),    QStringLiteral("PeymankarNo"),   QStringLiteral("Sharh"),
        QStringLiteral("KelvandarID"),    QStringLiteral("TarafeSanadID"), QStringLiteral("IsPeymankar"),
        QStringLiteral("IsForooshandeh"), QStringLiteral("IsECoder"),      QStringLiteral("MasoolName"),
        QStringLiteral("MasoolFamily"),   QStringLiteral("Telephone"),     QStringLiteral("Mobile"),
        QStringLiteral("CodeEghtesadi"),  QStringLiteral("Daftar"),        QStringLiteral("Res1f"),
        QStringLiteral("IsPaidVat"),      QStringLiteral("IUserid"),       QStringLiteral("IDate")};
    // An empty text becomes an invalid QVariant, Qt's usual form of SQL NULL, so a missing mobile
    // number is not stored as a blank string.
    auto textOrNull = [](const char16_t *t) {
        const QString s = QString::fromUtf16(t);
        return s.isEmpty() ? QVariant() : QVariant(s);
    };
    // KelvandarID is unit 1.101 for every supplier, wherever it is linked: supplier 14 has its
    // only link at 19.101 and still gets 1.101 here. IsPaidVat repeats the eCoder flag.
    for (const Supplier &s : kSuppliers)
        insert(d, QStringLiteral("tPeymankar"), supplierCols,
               {key(s.serial, kFraction), s.no, QString::fromUtf16(s.name), key(1, 101),
                s.party ? key(s.party, kFraction) : QVariant(), s.contractor, s.seller, s.eCoder,
                textOrNull(s.masoolName), textOrNull(s.masoolFamily), textOrNull(s.telephone), textOrNull(s.mobile),
                textOrNull(s.economicCode), textOrNull(s.daftar), QStringLiteral("14020115"), s.eCoder, 55,
                QStringLiteral("14020115")});

    const QStringList linkCols{QStringLiteral("KelvandarXPeymankarSN"),
                               QStringLiteral("KelvandarID"),
                               QStringLiteral("PeymankarID"),
                               QStringLiteral("Res2f"),
                               QStringLiteral("IUserid"),
                               QStringLiteral("IDate")};
    // The status goes into Res2f, which the update after this loop tests.
    for (const Link &l : kLinks)
        insert(d, QStringLiteral("tKelvandarXPeymankar"), linkCols,
               {key(l.serial, kFraction), key(l.unit, 101), key(l.supplier, kFraction), l.status, 55,
                QStringLiteral("14020115")});
    // Must follow the loop, as it picks rows by their stored status. It reaches links 5 and 13,
    // and would also mark other rows of the table that have status 2.
    d.exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET Tozih = ? WHERE Res2f = 2"),
           {QStringLiteral("همكاري متوقف شده است")});

    // Services and capacity per link: (link, service) and (link, goods, capacity, from).
    const int services[][2] = {{3, 3}, {4, 3}, {8, 1}, {10, 3}, {12, 2}, {14, 2}, {13, 2}};
    // Incremented before use, so the first key is 1.101. It goes back to 0 before the capacity
    // loop, whose rows are numbered in their own table.
    int serial = 0;
    // The supplier is looked up through the link, so the two columns cannot disagree: {8, 1} reads
    // kLinks[7] and stores supplier 11.101 with service 1.111.
    for (const auto &s : services)
        insert(d, QStringLiteral("tPeymankarXPKhadamat"),
               {QStringLiteral("PeymankarXPKhadamatSN"), QStringLiteral("KelvandarXPeymankarID"),
                QStringLiteral("PKhadamatID"), QStringLiteral("PeymankarID"), QStringLiteral("IUserid"),
                QStringLiteral("IDate")},
               {key(++serial, kFraction), key(s[0], kFraction), key(s[1], 111),
                key(kLinks[s[0] - 1].supplier, kFraction), 55, QStringLiteral("14020115")});
    // A link may appear more than once, with different goods: link 7 has capacity for goods 1 and
    // 2.
    const struct {
        int link, goods, capacity;
        const char *from;
    } capacities[] = {{7, 1, 12000, "14020201"},
                      {7, 2, 8000, "14020201"},
                      {12, 3, 500, "14020601"},
                      {13, 1, 20000, "14010701"},
                      {4, 4, 3000, "14030101"}};
    serial = 0;
    // Link 12 reads kLinks[11] and gives supplier 7.101. A link number below 1 or above 19 would
    // read outside the array.
    for (const auto &c : capacities)
        insert(d, QStringLiteral("tZarfiateTolid"),
               {QStringLiteral("ZarfiateTolidSN"), QStringLiteral("KelvandarXPeymankarID"), QStringLiteral("KalaID"),
                QStringLiteral("Zarfiat"), QStringLiteral("StartDate"), QStringLiteral("PeymankarID"),
                QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {key(++serial, kFraction), key(c.link, kFraction), key(c.goods, 101), c.capacity,
                QString::fromLatin1(c.from), key(kLinks[c.link - 1].supplier, kFraction), 55,
                QStringLiteral("14020115")});
}

// The variable exists for its initialiser, which hands fill over during static initialisation,
// before anything calls into this code by name.
const bool registered = db::DemoData::add({245, QStringLiteral("tPeymankar"), fill});

} // namespace
