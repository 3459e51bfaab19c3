// Demo non-operating incomes of this year: income types, the staff the
// incomes are assigned to, and incomes of both registers (the incomes and
// those kept outside income), temporary and final, with payments of each
// type, one income still without a payment.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "payments/IncomeRules.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;

// The head-office site's keys.
constexpr int kFraction = 101;
// The accountant who enters incomes.
constexpr int kAccountant = 106;

// The serial becomes the row's key through key(serial, kFraction), while the code is stored as a
// plain number of its own.
struct Type {
    int serial, code;
    const char16_t *desc;
};

const Type kTypes[] = {
    {1, 1, u"اجاره غرفه در فروشگاهها"},
    {2, 2, u"جريمه تاخير در تحويل"},
    {3, 3, u"مشاركت در هزينه تبليغات"},
};

// The serial also picks the bit in Income::ownerMask, since fill shifts by serial - 1; a serial of
// 0 would shift by a negative count, which is undefined.
struct Owner {
    int serial;
    const char16_t *name, *lastName;
};

const Owner kOwners[] = {{1, u"مهدي", u"كريمي"}, {2, u"سارا", u"نادري"}};

// supplier and type are bare serials that fill turns into keys. mode goes unchanged into
// IsNoneInCome, 0 or 1, and decides which register shows the income.
struct Income {
    int serial, supplier, type, mode, status;
    const char16_t *dsc;
    int ownerMask; // bit 1 the first staff member, bit 2 the second
};

// Suppliers 3 and 4 stay free of incomes: the supplier screens' tests
// delete them.
const Income kIncomes[] = {
    {1, 1, 1, 0, payments::IncomeFinal, u"اجاره غرفه شش ماه اول", 3},
    {2, 2, 2, 0, payments::IncomeTemporary, u"جريمه تاخير محموله گرانول", 1},
    {3, 12, 3, 0, payments::IncomeTemporary, u"سهم تبليغات نمايشگاه پاييز", 0},
    {4, 5, 1, 1, payments::IncomeTemporary, u"اجاره انبار موقت", 2},
    {5, 1, 3, 1, payments::IncomeFinal, u"سهم تبليغات بروشور", 0},
};

// income is the serial of a row in kIncomes. The amount is text, so it reaches Decimal without
// passing through a double.
struct Payment {
    int serial, income, payType; // payment types 1 cash, 2 cheque, 3 transfer, 4 deduction
    int dayOfYear;
    const char *amount;
};

// Income 1 is paid twice, 5,000,000 and 12,500,000, together 17,500,000; income 3 is the one
// without a payment.
const Payment kPayments[] = {
    {1, 1, 1, 20, "5000000"}, {2, 1, 2, 60, "12500000"}, {3, 2, 4, 75, "3750000"},
    {4, 4, 3, 40, "8000000"}, {5, 5, 1, 10, "2000000"},
};

// This year's day `dayOfYear`, never after today.
QString thisYear(int dayOfYear)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    // Both sides are running day numbers, so no month lengths are needed. When the year is 40 days
    // old, day 75 becomes day 40, so early in the year several payments can share today's date.
    const int day = std::min(jalali::dayNumber(today), jalali::dayNumber(today.year, 1, 1) + dayOfYear - 1);
    return jalali::compose8(jalali::fromDayNumber(day));
}

// Rows go in before the rows that point at them: types and staff, then each income with its staff
// links, then payments. The suppliers are only referred to by key here.
void fill(db::Database &d)
{
    const int year = jalali::fromQDate(os::Clock::today()).year;
    for (const Type &t : kTypes)
        insert(d, QStringLiteral("tIncomeType"),
               {QStringLiteral("InComeTypeId"), QStringLiteral("InComeTypeCode"), QStringLiteral("InComeTypeDesc")},
               {key(t.serial, kFraction), t.code, QString::fromUtf16(t.desc)});
    for (const Owner &o : kOwners)
        insert(d, QStringLiteral("tOwner"),
               {QStringLiteral("OwnerId"), QStringLiteral("OwnerName"), QStringLiteral("OwnerLastName")},
               {key(o.serial, kFraction), QString::fromUtf16(o.name), QString::fromUtf16(o.lastName)});

    const QString entered = thisYear(1);
    // Counts on across the incomes, as it makes the links' keys: 1 and 2 go to income 1, 3 to
    // income 2 and 4 to income 4.
    int ownerSerial = 0;
    for (const Income &i : kIncomes) {
        // The period is the first half of the year whatever today is, so its end may still lie
        // ahead. Day 31 exists because the first six Jalali months have 31 days.
        insert(
            d, QStringLiteral("tInCome"),
            {QStringLiteral("IncomeId"), QStringLiteral("PeymankarId"), QStringLiteral("InComeTypeId"),
             QStringLiteral("fDate"), QStringLiteral("tDate"), QStringLiteral("Status"), QStringLiteral("IsNoneInCome"),
             QStringLiteral("Dsc"), QStringLiteral("iUserid"), QStringLiteral("iDate")},
            {key(i.serial, kFraction), key(i.supplier, kFraction), key(i.type, kFraction), jalali::compose8(year, 1, 1),
             jalali::compose8(year, 6, 31), i.status, i.mode, QString::fromUtf16(i.dsc), kAccountant, entered});
        // Mask 3 matches both 1 << 0 and 1 << 1 and gives two links, mask 2 gives the second staff
        // member alone, and mask 0 gives none.
        for (const Owner &o : kOwners)
            if (i.ownerMask & (1 << (o.serial - 1)))
                insert(d, QStringLiteral("tInComeOwner"),
                       {QStringLiteral("IncomeOwnerId"), QStringLiteral("IncomeId"), QStringLiteral("OwnerId"),
                        QStringLiteral("iUserid"), QStringLiteral("iDate")},
                       {key(++ownerSerial, kFraction), key(i.serial, kFraction), key(o.serial, kFraction), kAccountant,
                        entered});
    }
    // Payment types are keyed with fraction 111, unlike the other keys here, which take kFraction.
    for (const Payment &p : kPayments)
        insert(d, QStringLiteral("tInComeD"),
               {QStringLiteral("IncomeDId"), QStringLiteral("IncomeId"), QStringLiteral("PayTypeId"),
                QStringLiteral("Amount"), QStringLiteral("Date"), QStringLiteral("iUserid"), QStringLiteral("iDate")},
               {key(p.serial, kFraction), key(p.income, kFraction), key(p.payType, 111),
                QVariant::fromValue(Decimal::parse(QString::fromLatin1(p.amount)).value()), thisYear(p.dayOfYear),
                kAccountant, thisYear(p.dayOfYear)});
}

// The initializer registers fill during static initialization, so no other code has to name this
// filler.
const bool registered = db::DemoData::add({263, QStringLiteral("incomes"), fill});

} // namespace
