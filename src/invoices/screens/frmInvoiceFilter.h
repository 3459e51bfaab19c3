#pragma once
// The invoice screens' shared pieces. The filter row the invoice lists share: "فروشگاه:", "تامين كننده:",
// "نمايش از تاريخ:" and "نمايش". The list shows a store's invoices when
// one is chosen, a supplier's when one is chosen, from the date on.

#include "db/Key.h"

#include <QString>
#include <QVariantList>
#include <optional>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;
class ShamsiD;

namespace invoices::ui {

struct FilterRow {
    QComboBox *cboKelvandar = nullptr, *cboPeymankar = nullptr;
    ShamsiD *txtFromDate = nullptr;
    QPushButton *cmdShow = nullptr;

    // Makes the row's widgets into `layout`.
    static FilterRow make(QWidget *parent, QBoxLayout *layout);
    // Fills the lists (no supplier chosen), chooses `store` when given and
    // sets the date to the first day of the current month.
    void load(std::optional<Key> store) const;
    // Appends the row's conditions on tFactor to `condition`.
    void appendTo(QString &condition, QVariantList &params) const;
};

} // namespace invoices::ui
