// Demo commercial and staff contracts: the banks, the stores' brands and
// their daily sales and cost for three suppliers over five months, three
// commercial contracts (final, temporary, void) with goods groups and
// brands, and the employment contracts of three of the staff.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;

// Second argument of key() for the contracts, their rows, suppliers, parties and brands; kCodes
// serves the banks and contract types. A row and the columns that name it must pass the same one,
// or their keys differ.
constexpr int kFraction = 101;
constexpr int kCodes = 111;

// The position gives the serial: the first bank is 56001, the second 56002. A bank put in the
// middle shifts those after it, and the contracts' bank numbers would then name other banks.
const char16_t *const kBanks[] = {u"بانك ملي ايران", u"بانك ملت", u"بانك صادرات ايران", u"بانك تجارت", u"بانك سپه"};
// Numbered by position from 56001 as the banks are. The six brands also match the 36 products that
// fill() shares out, six to a brand; with fewer brands the last products would name a brand that
// is not inserted here.
const char16_t *const kBrands[] = {u"مهرام", u"كاله", u"سن ايچ", u"چي توز", u"گلستان", u"تبرك"};

struct Contract {
    int serial;
    int supplier; // tPeymankar serial
    int type;     // tNoeGharardad serial
    // Eight-digit dates. The start date also serves as the entry date (iDate) of the contract and
    // of its group and brand rows.
    const char *sDate, *eDate;
    int bank; // serial in kBanks order, 56001 the first
    const char *account;
    const char16_t *branch, *owner;
    // Filled by position and all of one type, so two numbers swapped in kContracts still compile
    // and land in the wrong columns. The insert takes them in another order: tasvieh, last here,
    // is written before the account number.
    int margin, esh, kasri, discount, ads, mamor, delivery, warning, noMamor, tasvieh;
    // 2 for the final contract, 1 for the temporary one, 0 for the void one.
    int status;
    QList<int> groups; // warehouse goods-group codes
    QList<int> brands; // brand serials from 56001
};

// The suppliers 9, 12 and 1 are those of kSellers, so each contract's supplier has daily sales.
// Against the sales months 140310 to 140402, the first contract covers the first three, the second
// covers the last two, and the third ended before any of them. Moving a date or a month changes
// which sales fall within a contract.
const Contract kContracts[] = {
    {56001,
     9,
     1,
     "14030101",
     "14031230",
     56002,
     "6104337811225",
     u"شعبه شريعتي",
     u"بازرگاني آريا تجارت",
     18,
     2,
     1,
     3,
     2,
     1,
     3,
     15,
     2,
     45,
     2,
     {31, 32},
     {56001, 56002}},
    {56002,
     12,
     2,
     "14040101",
     "14041229",
     56001,
     "0101874563001",
     u"شعبه آزادي تبريز",
     u"يوسف آذري",
     22,
     3,
     1,
     2,
     1,
     0,
     5,
     30,
     3,
     60,
     1,
     {12, 13},
     {56003}},
    {56003, 1, 3,  "14020101", "14021229", 56004, "2210456789", u"شعبه اراك",  u"شركت پتروشيمي اراك", 15, 0, 2, 1, 0,
     2,     7, 20, 0,          30,         0,     {11},         {56004, 56005}},
};

struct Staff {
    // Also the source of the insurance number, the contract number and the end of the telephone
    // number. fill() compares it with 1104 and 1106 to choose two of the texts, so renumbering a
    // person means changing those tests too.
    int personelId;
    const char16_t *name, *family, *father, *title, *section, *department;
    int secId, dep;
    const char *birth, *idNo, *nationalCode, *account;
    int children;
    // The wage is for one day, as the total takes it thirty times; housing, childAllowance,
    // benefits and overtime enter the total once.
    qint64 wage, jobWage, housing, childAllowance, benefits, overtime;
};

// The child allowance is typed in, not computed from the children: 3583092 for one child, 7166184
// for two, 0 for none. Change both numbers together.
const Staff kStaff[] = {
    {1101,
     u"علي",
     u"رضايي",
     u"حسن",
     u"كارشناس برنامه ريزي توليد",
     u"برنامه ريزي",
     u"توليد",
     12,
     3,
     "13650312",
     "1245",
     "0071234561",
     "0103456789001",
     2,
     5200000,
     650000,
     9000000,
     7166184,
     2500000,
     0},
    {1104,    u"زهرا", u"محمدي",   u"محمود", u"كارشناس خريد", u"خريد داخلي",   u"بازرگاني",
     21,      5,       "13701105", "3321",   "0079876542",    "0103456789002", 0,
     4800000, 600000,  9000000,    0,        2000000,         1500000},
    {1106,   u"فاطمه",     u"موسوي",        u"جواد", u"حسابدار", u"حسابداري", u"مالي", 31,      6,       "13680720",
     "7810", "0075554443", "0103456789003", 1,       4900000,    600000,      9000000, 3583092, 2000000, 0},
};

// The suppliers with sales in the stores, by their warehouse party, and the
// scale of their days.
const int kSellers[][2] = {{9, 9}, {12, 19}, {1, 1}}; // supplier serial, party serial

// Rows that are named go in before the rows that name them: banks and brands first, then the
// products' brands, the sales, and the contracts with their groups and brands. The staff contracts
// name none of these and could stand anywhere.
void fill(db::Database &d)
{
    int n = 0;
    for (const char16_t *bank : kBanks)
        insert(
            d, QStringLiteral("tBank"),
            {QStringLiteral("BankID"), QStringLiteral("BankName"), QStringLiteral("IUserid"), QStringLiteral("IDate")},
            {key(56001 + n++, kCodes), QString::fromUtf16(bank), 55, QStringLiteral("14020105")});
    // The count starts again so that brands begin at 56001 too. Without this the first brand would
    // get 56006, while the products and contracts count from 56001.
    n = 0;
    for (const char16_t *brand : kBrands)
        insert(d, QStringLiteral("Pos.Brand"), {QStringLiteral("BrandId"), QStringLiteral("BrandName")},
               {key(56001 + n++, kFraction), QString::fromUtf16(brand)});
    // The stores' products by brand, six goods each.
    for (int serial = 1; serial <= 36; ++serial)
        d.exec(QStringLiteral("UPDATE Pos.Product SET BrandId = ? WHERE ProductId = ?"),
               {key(56001 + (serial - 1) / 6, kFraction), key(serial, 101)});

    // Sales of five months, every fifth day, in the Vanak and Sadeghieh
    // stores; the cost a share of the sales that varies by supplier and day.
    const QStringList months = {QStringLiteral("140310"), QStringLiteral("140311"), QStringLiteral("140312"),
                                QStringLiteral("140401"), QStringLiteral("140402")};
    // Number of the supplier in the loop, 1 to 3. It sets the level of his sales and shifts both
    // the sales and the cost pattern, so the suppliers do not repeat each other's figures.
    int s = 0;
    for (const auto &seller : kSellers) {
        ++s;
        for (const QString &month : months) {
            // Days 3, 8, 13, 18, 23 and 28, which exist in every month. With five months and two
            // stores that makes 60 rows for a supplier, 180 in all.
            for (int day = 3; day <= 28; day += 5) {
                for (int store : {401, 402}) {
                    // Whole millions, from 10 * s up to 10 * s + 39. For the first supplier on day
                    // 3 in store 401: 21 + 401 + 13 = 435, the remainder by 40 is 35, plus 10
                    // gives 45000000.
                    const qint64 sale = 1000000LL * ((day * 7 + store + s * 13) % 40 + 10 * s);
                    // Between 70 and 84 percent of the sale, so the cost stays below it. The same
                    // day gives 70 + 6 = 76 percent: 45000000 * 76 = 3420000000, past the 32-bit
                    // range, hence qint64, and then 34200000. Multiplying before dividing keeps
                    // the result exact.
                    const qint64 cost = sale * (70 + (day + s * 3) % 15) / 100;
                    // The day is padded to two digits, so 140310 and 3 give 14031003; unpadded,
                    // the date would lose its eighth digit. The party is seller[1], not the
                    // supplier's own serial: supplier 12 sells as party 19.
                    insert(d, QStringLiteral("Pos.SupplierDailySale"),
                           {QStringLiteral("Identifier"), QStringLiteral("SaleDate"), QStringLiteral("TarafeSanadId"),
                            QStringLiteral("NetPrice"), QStringLiteral("BuyPrice")},
                           {demo::identifier(store), month + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')),
                            key(seller[1], kFraction), sale, cost});
                }
            }
        }
    }

    // One counter runs through the groups and brands of all contracts, raised before each use. The
    // first contract takes 56001 and 56002 for its groups and 56003 and 56004 for its brands; the
    // second goes on from 56005.
    int rowSerial = 56000;
    for (const Contract &c : kContracts) {
        // Columns and values pair up by position alone, so a column added to one list needs its
        // value at the same place in the other.
        insert(d, QStringLiteral("tContract"), {QStringLiteral("ContractID"),     QStringLiteral("Tarafegharardadid"),
                                                QStringLiteral("NoeGharardadid"), QStringLiteral("SDate"),
                                                QStringLiteral("EDate"),          QStringLiteral("TasviehDays"),
                                                QStringLiteral("AccountNo"),      QStringLiteral("BankID"),
                                                QStringLiteral("BranchName"),     QStringLiteral("OwnerName"),
                                                QStringLiteral("Margin"),         QStringLiteral("EshPercent"),
                                                QStringLiteral("KasriPercent"),   QStringLiteral("DiscountPercent"),
                                                QStringLiteral("AdsPercent"),     QStringLiteral("CountMamor"),
                                                QStringLiteral("DeliveryDays"),   QStringLiteral("MinPriceWarning"),
                                                QStringLiteral("NoMamorPercent"), QStringLiteral("Status"),
                                                QStringLiteral("iUserid"),        QStringLiteral("iDate")},
               {key(c.serial, kFraction),
                key(c.supplier, kFraction),
                key(c.type, kCodes),
                QString::fromLatin1(c.sDate),
                QString::fromLatin1(c.eDate),
                c.tasvieh,
                QString::fromLatin1(c.account),
                key(c.bank, kCodes),
                QString::fromUtf16(c.branch),
                QString::fromUtf16(c.owner),
                c.margin,
                c.esh,
                c.kasri,
                c.discount,
                c.ads,
                c.mamor,
                c.delivery,
                c.warning,
                c.noMamor,
                c.status,
                104,
                QString::fromLatin1(c.sDate)});
        // The group's percents are derived from the contract's but differ from them, so a reader
        // can tell which level a figure came from. For contract 56001, group 31 gets esh 3 and
        // discount 4, group 32 esh 3 and discount 3; kasri is copied unchanged.
        for (int group : c.groups)
            insert(d, QStringLiteral("tContractHa"),
                   {QStringLiteral("ContractHaID"), QStringLiteral("ContractID"), QStringLiteral("GorooheKalaID"),
                    QStringLiteral("EshPercent"), QStringLiteral("KasriPercent"), QStringLiteral("DiscountPercent"),
                    QStringLiteral("iUserid"), QStringLiteral("iDate")},
                   {key(++rowSerial, kFraction), key(c.serial, kFraction), key(group, 101), c.esh + 1, c.kasri,
                    c.discount + group % 2, 104, QString::fromLatin1(c.sDate)});
        for (int brand : c.brands)
            insert(d, QStringLiteral("tContractHaBrand"),
                   {QStringLiteral("ContractHaBrandID"), QStringLiteral("ContractID"), QStringLiteral("BrandId"),
                    QStringLiteral("iUserid"), QStringLiteral("iDate")},
                   {key(++rowSerial, kFraction), key(c.serial, kFraction), key(brand, kFraction), 104,
                    QString::fromLatin1(c.sDate)});
    }

    for (const Staff &p : kStaff) {
        // For employee 1101: 5200000 * 30 = 156000000, plus 9000000, 7166184, 2500000 and 0, gives
        // 174666184. It is stored beside its parts, so it must be computed from the same fields
        // that are written below.
        const qint64 total = p.wage * 30 + p.housing + p.childAllowance + p.benefits + p.overtime;
        // Paired by position like the contracts, over a longer list whose order is not that of
        // Staff: the father's name goes to column c and the job title to onvanshoghl. Check both
        // lists when adding a field.
        insert(d, QStringLiteral("Common.tGharardadPersonel"),
               {QStringLiteral("personelid"),  QStringLiteral("name"),       QStringLiteral("fname"),
                QStringLiteral("no"),          QStringLiteral("mo"),         QStringLiteral("child"),
                QStringLiteral("Bdate"),       QStringLiteral("Vk"),         QStringLiteral("modirname"),
                QStringLiteral("padd"),        QStringLiteral("ptel"),       QStringLiteral("c"),
                QStringLiteral("secname"),     QStringLiteral("secid"),      QStringLiteral("dep"),
                QStringLiteral("depname"),     QStringLiteral("numbimeh"),   QStringLiteral("addr"),
                QStringLiteral("maskan"),      QStringLiteral("olad"),       QStringLiteral("Sumhoghogh"),
                QStringLiteral("mozd"),        QStringLiteral("mazaya"),     QStringLiteral("grooh"),
                QStringLiteral("tahsil"),      QStringLiteral("reshteh"),    QStringLiteral("mozdeshoghl"),
                QStringLiteral("fogh"),        QStringLiteral("no_kargah"),  QStringLiteral("NameComp"),
                QStringLiteral("sdate"),       QStringLiteral("edate"),      QStringLiteral("diff"),
                QStringLiteral("onvanshoghl"), QStringLiteral("shomare"),    QStringLiteral("datesodoor"),
                QStringLiteral("AccountNo"),   QStringLiteral("StekhdamId"), QStringLiteral("CodeMelli")},
               {p.personelId,
                QString::fromUtf16(p.name),
                QString::fromUtf16(p.family),
                QString::fromLatin1(p.idNo),
                QStringLiteral("تهران"),
                p.children,
                QString::fromLatin1(p.birth),
                p.personelId == 1104 ? QStringLiteral("معاف") : QStringLiteral("پايان خدمت"),
                QStringLiteral("حسين كريمي"),
                QStringLiteral("تهران، خيابان آزادي، كوچه نهم، پلاك 4"),
                QStringLiteral("021-6601%1").arg(p.personelId % 100, 2, 10, QLatin1Char('0')),
                QString::fromUtf16(p.father),
                QString::fromUtf16(p.section),
                p.secId,
                p.dep,
                QString::fromUtf16(p.department),
                QStringLiteral("88%1").arg(p.personelId),
                QStringLiteral("قزوين، شهرك صنعتي البرز، خيابان ابن سينا، پلاك 12"),
                p.housing,
                p.childAllowance,
                total,
                p.wage,
                p.benefits,
                QStringLiteral("7"),
                QStringLiteral("كارشناسي"),
                p.personelId == 1106 ? QStringLiteral("حسابداري") : QStringLiteral("مهندسي صنايع"),
                p.jobWage,
                p.overtime,
                QStringLiteral("1029384"),
                QStringLiteral("شركت صنايع پلاستيك كلوندار"),
                QStringLiteral("14040101"),
                QStringLiteral("14041229"),
                365,
                QString::fromUtf16(p.title),
                QStringLiteral("ق-%1-04").arg(p.personelId),
                QStringLiteral("14031225"),
                QString::fromLatin1(p.account),
                1,
                QString::fromLatin1(p.nationalCode)});
    }
}

// After the suppliers, the price lists and the stores.
const bool registered = db::DemoData::add({326, QStringLiteral("commercial and staff contracts"), fill});

} // namespace
