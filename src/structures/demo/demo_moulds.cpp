// Demo moulds: the mould statuses; a blow mould per PET bottle and two
// injection moulds for the 28 mm cap, each with its producible goods and
// daily capacity, made by the mould maker and held by contractors: one
// period in force, one mould at two contractors from the same day, one whose
// only period ended (it takes no part in the allocation), one never given
// out; one mould with its picture. Together they cover part of the plan.

#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"

#include <QByteArray>
#include "platform/os/Clock.h"

namespace {

using demo::insert;
using demo::key;
using demo::decimal;

// Second argument of every key built here. Rows refer to each other by building the same key
// again, as the tGhalebXSpec insert does for the statuses, so both sides must pass the same unit.
constexpr int kUnit = 101;

// The lookup is by exact description, so the names in moulds() must match the stored goods text
// character for character. A name without a row ends the program through qFatal, so no product row
// is written with a null goods key.
QVariant goods(db::Database &d, const char16_t *name)
{
    const QVariant k = d.scalar(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE Dsc = ?"), {QString::fromUtf16(name)});
    if (k.isNull())
        qFatal("demo moulds: no goods %s", qPrintable(QString::fromUtf16(name)));
    return k;
}

// Same contract as goods(), against the Sharh column of tPeymankar; it serves the maker, the mould
// shop and the contractors alike.
QVariant supplier(db::Database &d, const char16_t *name)
{
    const QVariant k = d.scalar(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE Sharh = ?"), {QString::fromUtf16(name)});
    if (k.isNull())
        qFatal("demo moulds: no supplier %s", qPrintable(QString::fromUtf16(name)));
    return k;
}

// A small picture: a 4 x 2 bitmap in the mould maker's blue.
QByteArray picture()
{
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding; a
    // width of 5 would need 16 bytes a row, not 15. The 54 is the 14-byte file header plus the
    // 40-byte info header, giving 78 bytes in all.
    const int width = 4, height = 2, rowBytes = 12, size = 54 + rowBytes * height;
    // Zero-filled, because the header fields not written below, the compression among them, must
    // read as 0.
    QByteArray b(size, '\0');
    // Writes a number lowest byte first, as the bitmap format wants: put(2, 78, 4) stores 4E 00 00
    // 00.
    const auto put = [&b](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, rowBytes * height, 4);
    // Running straight through all 8 pixels works only because the rows carry no padding. The
    // bottom-up row order does not matter while every pixel has the same colour.
    for (int p = 0; p < width * height; ++p) {
        b[54 + p * 3] = char(0xc0);      // blue
        b[54 + p * 3 + 1] = char(0x60);  // green
        b[54 + p * 3 + 2] = char(0x20);  // red
    }
    return b;
}

struct Product {
    const char16_t *goods;
    // Text that decimal() turns into the stored number. The capacity of a mould's first product
    // also becomes CapInDay in its tGhalebXSpec row.
    const char *capacity;   // pieces a day
};
struct Period {
    const char16_t *contractor;
    int fromMonth;          // of last year
    int inactive;
};
struct Mould {
    // Stored as GhalebNO and used in the picture's name; it is not the row's key, which comes from
    // the position in moulds().
    int no;
    const char16_t *name;
    // Technology 0 gives the material PET and leaves CoorsPar null; any other value gives
    // polypropylene and "120". Status 0 links the mould to the second status row, any other value
    // to the first.
    int technology, status, plate;
    const char16_t *sharh;
    int startMonth;         // of last year; 0: no start date
    // Needs at least one entry, since fill() takes products.first() without looking at the size.
    QList<Product> products;
    QList<Period> periods;
    bool withPicture;
};

const char16_t *const kMouldShop = u"شركت قالب سازي دقيق ابزار";
const char16_t *const kInjection = u"شركت تزريق پلاستيك نگين";
const char16_t *const kPlasticEast = u"شركت پلاستيك سازان شرق";
// The moulds' maker: one of the Tehran unit's active suppliers, as the
// register's maker list offers them; the mould shop of Qazvin delivers the
// moulds to the contractors.
const char16_t *const kMaker = kPlasticEast;

// The order counts: fill() numbers the moulds from 1 as they stand here, and their products and
// periods likewise. A new mould belongs at the end, otherwise the keys of those after it shift.
QList<Mould> moulds()
{
    return {
        {101, u"قالب بادي بطري پت 500 سي سي", 0, 1, 1, u"قالب 4 كويته پت 500", 3,
         {{u"بطري پت 500 سي سي شفاف", "1500"}}, {{kPlasticEast, 2, 0}}, true},
        {102, u"قالب بادي بطري پت 1.5 ليتري", 0, 0, 2, u"قالب 2 كويته پت 1.5 ليتري", 6,
         {{u"بطري پت 1.5 ليتري سبز", "600"}}, {{kPlasticEast, 4, 0}, {kInjection, 4, 0}}, false},
        {201, u"قالب تزريقي درب 28 ميلي متر", 1, 1, 3, u"قالب 16 كويته درب 28", 0,
         {{u"درب پيچي 28 ميلي متر سفيد", "2500"}, {u"درب فليپ تاپ 24 ميلي متر آبي", "2000"}}, {}, false},
        {202, u"قالب تزريقي درب 28 ميلي متر قديمي", 1, 0, 4, u"قالب 8 كويته درب 28", 0,
         {{u"درب پيچي 28 ميلي متر سفيد", "1000"}}, {{kInjection, 1, 1}}, false},
    };
}

void fill(db::Database &d)
{
    // The dates hang on the current Jalali year, so the data keeps its age whenever it is filled.
    // With today in 1404, the moulds are made in month 10 of 1402, entered in month 11 of 1402 and
    // given out during 1403.
    const int year = jalali::fromQDate(os::Clock::today()).year;
    const struct {
        int code;
        const char16_t *name, *note;
    } statuses[] = {{1, u"در حال كار", u""}, {2, u"در تعمير", u"نزد سازنده"}, {3, u"از رده خارج", u""}};
    // Gives the three statuses the keys 1 to 3 in list order; the tGhalebXSpec insert below relies
    // on 1 and 2 being the first two.
    int serial = 0;
    for (const auto &s : statuses)
        insert(d, QStringLiteral("tGhalebVaziat"),
               {QStringLiteral("GhalebVaziatSN"), QStringLiteral("GhalebVaziatCode"), QStringLiteral("GhalebVaziatDsc"),
                QStringLiteral("Tozih")},
               {key(++serial, kUnit), s.code, QString::fromUtf16(s.name), QString::fromUtf16(s.note)});

    // The moulds as goods of the machines' spare parts.
    const db::RecordSet like = d.query(QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala"
                                                      " WHERE GorooheKalaID = ? ORDER BY KalaCode LIMIT 1"),
                                       {key(41, kUnit)});
    const qint64 firstCode = d.scalar(QStringLiteral("SELECT MAX(KalaCode) FROM Anbar.aKala")).toLongLong() + 1;
    // Read once, before the loop adds goods of its own; counting again inside it would move the
    // base with each mould. With 40 goods stored the base is 5040 and the moulds get 5041 to 5044.
    const qint64 firstKala = d.scalar(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala")).toLongLong() + 5000;
    // These run on across the moulds instead of restarting, because each numbers the keys of a
    // whole table: the five products get 1 to 5 and the four periods 1 to 4.
    int mould = 0, product = 0, period = 0, featureRow = 0;
    for (const Mould &m : moulds()) {
        ++mould;
        // A mould is also a goods: this key goes into Anbar.aKala first and then into KalaID of
        // tGhaleb.
        const QVariant kala = key(firstKala + mould, kUnit);
        insert(d, QStringLiteral("Anbar.aKala"),
               {QStringLiteral("KalaSN"), QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QStringLiteral("VahedeSanjeshID"),
                QStringLiteral("GorooheKalaID"), QStringLiteral("NoeKalaID")},
               {kala, firstCode + mould, QString::fromUtf16(m.name), like.value(0, u"VahedeSanjeshID"),
                like.value(0, u"GorooheKalaID"), like.value(0, u"NoeKalaID")});
        // The parent key that the product, period, status and picture rows below all carry.
        const QVariant sn = key(mould, kUnit);
        insert(d, QStringLiteral("tGhaleb"),
               {QStringLiteral("GhalebSN"), QStringLiteral("PlaqueNo"), QStringLiteral("KalaID"), QStringLiteral("Technology"),
                QStringLiteral("Kaviteh"), QStringLiteral("CoorsPar"), QStringLiteral("SazandehID"), QStringLiteral("SakhtDate"),
                QStringLiteral("ShorooDate"), QStringLiteral("CreatorID"), QStringLiteral("CreatorDate"), QStringLiteral("Status"),
                QStringLiteral("Sharh"), QStringLiteral("GhalebNO"), QStringLiteral("GhalebImg")},
               {sn, m.plate, kala, m.technology, m.technology ? 16 : 4,
                m.technology ? QVariant(QStringLiteral("120")) : QVariant(), supplier(d, kMaker),
                jalali::compose8(year - 2, 10, 1), m.startMonth ? jalali::compose8(year - 1, m.startMonth, 1) : QStringLiteral(""), 126,
                jalali::compose8(year - 2, 11, 1), m.status, QString::fromUtf16(m.sharh), m.no,
                m.withPicture ? QVariant(QStringLiteral(" ghaleb-%1.bmp ").arg(m.no)) : QVariant()});
        for (const Product &p : m.products)
            insert(d, QStringLiteral("tTolidateGhaleb"),
                   {QStringLiteral("TolidateGhalebSN"), QStringLiteral("GhalebID"), QStringLiteral("KalaID"),
                    QStringLiteral("Material"), QStringLiteral("ZarfiateTolid")},
                   {key(++product, kUnit), sn, goods(d, p.goods),
                    m.technology ? QStringLiteral("پلي پروپيلن") : QStringLiteral("پت"), decimal(p.capacity)});
        // PeymankarID is the mould shop that hands over, TPeymankarID the contractor that
        // receives. A mould without periods gets no row here.
        for (const Period &p : m.periods)
            insert(d, QStringLiteral("tGhalebXPeymankar"),
                   {QStringLiteral("GhalebXPeymankarSN"), QStringLiteral("GhalebID"), QStringLiteral("PeymankarID"),
                    QStringLiteral("TPeymankarID"), QStringLiteral("AzDate"), QStringLiteral("TedadKavitehFaal"),
                    QStringLiteral("GheyreFaal")},
                   {key(++period, kUnit), sn, supplier(d, kMouldShop), supplier(d, p.contractor),
                    jalali::compose8(year - 1, p.fromMonth, 1), m.technology ? 16 : 4, p.inactive});
        insert(d, QStringLiteral("tGhalebXSpec"),
               {QStringLiteral("GhalebSpecSN"), QStringLiteral("GhalebID"), QStringLiteral("GhalebVaziatID"),
                QStringLiteral("CapInDay"), QStringLiteral("Description")},
               {key(++featureRow, kUnit), sn, key(m.status ? 1 : 2, kUnit), decimal(m.products.first().capacity), QString()});
        // The picture's row is tied to its mould by EslahatId, which takes the mould's key.
        if (m.withPicture)
            insert(d, QStringLiteral("Files"),
                   {QStringLiteral("EslahatId"), QStringLiteral("File_Doc"), QStringLiteral("SiteID"), QStringLiteral("UserID"),
                    QStringLiteral("DateSabt")},
                   {sn, picture(), key(0, kUnit), 126, jalali::compose8(year - 2, 11, 1)});
    }
    d.exec(QStringLiteral("INSERT INTO tGhalebPlaqueBase (Base, Uses) VALUES (0, 0)"));
}

// After the structures and their plan (265).
const bool registered = db::DemoData::add({266, QStringLiteral("moulds"), fill});

} // namespace
