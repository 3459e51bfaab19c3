/*
 * Keeps the warehouse transaction kinds in one constant table, which serves lookups by id and also
 * supplies the demo rows of Anbar.aTarakonesh. Callers get a span or a pointer into that table,
 * valid for the life of the program and not theirs to free. A static initialiser registers the
 * filler with db::DemoData; direction and deduction stay in the table and are not written to the
 * database.
 */
#include "db/neighbours/Anbar/TransactionKinds.h"

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

#include <array>

namespace warehouse {

namespace {

// Raise the size with each new row: surplus rows do not compile, but missing ones silently leave
// entries with id 0 and a null name.
const std::array<TransactionKind, 13> kKinds = {{
    {PurchaseReceipt, u"رسيد خريد", 1, Direction::Receipt},
    {ContractorReceipt, u"رسيد از پيمانكار", 2, Direction::Receipt},
    {TransferReceipt, u"رسيد انتقال بين انبارها", 3, Direction::Receipt},
    {ConsumptionIssue, u"حواله مصرف", 4, Direction::Issue},
    {ContractorIssue, u"حواله ارسال به پيمانكار", 5, Direction::Issue},
    {TransferIssue, u"حواله انتقال بين انبارها", 6, Direction::Issue},
    {SupplierReturn, u"حواله برگشت كالا به تامين كننده", 7, Direction::Issue, u"1.111"},
    {ReceiptShortage, u"سند كسري رسيد خريد", 8, Direction::Issue, u"2.111"},
    {TrustIssue, u"حواله امانت مواد به پيمانكار", 9, Direction::Issue},
    {TrustReturn, u"رسيد برگشت مواد اماني از پيمانكار", 10, Direction::Receipt},
    {RecyclingIssue, u"حواله محصول به پيمانكار جهت بازيافت", 11, Direction::Issue},
    {ProductReturnIssue, u"حواله برگشت محصول به پيمانكار", 12, Direction::Issue},
    {SaleToSupplier, u"حواله فروش به تامين كننده", 13, Direction::Issue},
}};

// The warehouse database of the demo holds the kinds as this table gives them.
void fill(db::Database &d)
{
    for (const TransactionKind &k : kKinds)
        demo::insert(d, QStringLiteral("Anbar.aTarakonesh"),
                     {QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"), QStringLiteral("Tartib")},
                     {k.id, QString::fromUtf16(k.name), k.order});
}

const bool registered = db::DemoData::add({133, QStringLiteral("aTarakonesh"), fill});

} // namespace

std::span<const TransactionKind> transactionKinds()
{
    return kKinds;
}

const TransactionKind *transactionKind(int id)
{
    // An unknown id gives nullptr, so callers check before use.
    for (const TransactionKind &k : kKinds)
        if (k.id == id)
            return &k;
    return nullptr;
}

} // namespace warehouse
