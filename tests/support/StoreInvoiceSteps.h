#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace rowkit {
class Grid;
}

namespace testsupport {

class Program;
class ScriptedPrompts;
class TestDb;

// A goods as the warehouse receives it: its name and the quantity.
struct ReceivedGoods {
    QString goods;
    QString quantity;
};

// The warehouse's own system records a final purchase receipt numbered
// `receiptNo` of `supplier` in the Tehran store's warehouse (104), dated
// today, with one row per goods: the stand-in the store invoice roads start
// from. The receipt's key, or an invalid value (the test failed, the reason
// printed) when the supplier or a goods is unknown or the rows are not
// offered as the receipt's.
QVariant receiveGoods(TestDb &db, int receiptNo, const QString &supplier, const QList<ReceivedGoods> &goods);

// The buyer's way to invoice a receipt in the stores: "عمليات" > "فاكتورها"
// (the window as it opens); a new invoice numbered `invoiceNo` of `supplier`
// on the receipt chosen from the "رسيد انبار" list, showing today's date,
// saved without a question, the invoice list's tab shown. The screen, or
// nullptr (the test failed, the reason printed).
QWidget *newStoreInvoice(Program &program, const ScriptedPrompts &prompts, const QString &invoiceNo,
                         const QString &supplier, int receiptNo);

// On the invoice `screen`: types the supplier's price of each line, in
// order, saving each without a question, then "ريالي كردن فاكتور از روي مصوبه"
// answered yes; it must ask only "آيا مطمئن هستيد؟". The lines grid, or
// nullptr (the test failed, the reason printed). `prompts` is left with the
// pricing's question only.
rowkit::Grid *pricedFromTheLists(QWidget *screen, ScriptedPrompts &prompts, const QStringList &supplierPrices);

} // namespace testsupport
