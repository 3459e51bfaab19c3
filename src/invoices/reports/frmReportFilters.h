#pragma once
// Filter boxes the invoice reports share: the unit's suppliers, the goods
// range and the invoice types.

#include "shell/QueryFilters.h"

#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

namespace invoices::reports {

// The suppliers linked to the current unit, whatever the link's active flag,
// showing their names and bound to `bound` (PeymankarSN or Sharh), in the
// order of `orderBy` (a fixed column of the program).
QComboBox *supplierBox(QWidget *parent, const QString &name, const QString &bound, const QString &orderBy);
// The goods range dbcFKala / dbcTKala (bound KalaCode), helping each other.
void goodsBoxes(QWidget *parent, QComboBox **from, QComboBox **to);
// The invoice types, keeping NoeFactorSN.
QListWidget *invoiceTypesList(QWidget *parent);
// The invoice types under their label "انتخاب نوع فاكتور": the panel, the
// list in `list`.
QWidget *invoiceTypesPanel(QWidget *parent, QListWidget **list);

// The selected invoice types and the goods codes of a report's filter
// (`types`, `fromGoodsCode`, `toGoodsCode`).
template<class Filter>
void readTypesAndGoods(Filter &f, const QListWidget *types, const QComboBox *fromGoods, const QComboBox *toGoods)
{
    f.types = queryfilters::selectedKeys(types);
    f.fromGoodsCode = queryfilters::listedValue(fromGoods).toString();
    f.toGoodsCode = queryfilters::listedValue(toGoods).toString();
}

} // namespace invoices::reports
