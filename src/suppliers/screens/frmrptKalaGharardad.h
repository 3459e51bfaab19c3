#pragma once
// " گزارش مصوبه هاي كالاها": the goods rows of the price lists that start in
// a date range, for one supplier or one goods, optionally only each goods'
// latest list; printed through rptPrintGharardad2. On a store's own server
// only the lists of that store.

#include "shell/QueryScreen.h"
#include "suppliers/SupplierReports.h"

class QCheckBox;
class QComboBox;

class frmrptKalaGharardad : public QueryScreen {
    Q_OBJECT
public:
    explicit frmrptKalaGharardad(QWidget *parent = nullptr);

    QComboBox *dcbSupplier, *dcbKala;
    QCheckBox *chkLastGharardad;

    suppliers::supplierreports::GoodsOfListsFilter Filter() const;
    void CmdPrint_Click() override;

protected:
    std::optional<db::ReportQuery> composeQuery() override;

private:
    // The goods offered: the chosen supplier's, or every goods.
    void fillGoods();
};
