/*
 * Builds the filter boxes that invoice report windows share and fills them from the main
 * connection. The boxes belong to the parent passed in, and callers keep the returned or
 * written-back pointers to read the choices later. The supplier box and the type list stay empty
 * when there is no connection.
 */
#include "invoices/reports/frmReportFilters.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace invoices::reports {

// The unit is read from gKelvandarSN during the call, so a box already built keeps the suppliers
// of the unit that was current then.
QComboBox *supplierBox(QWidget *parent, const QString &name, const QString &bound, const QString &orderBy)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    if (gMainConnection)
        gMainConnection->BindComponent(
            c,
            QStringLiteral("SELECT PeymankarSN, Sharh, PeymankarNo FROM tPeymankar WHERE PeymankarSN IN"
                           " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"
                           " ORDER BY ")
                + orderBy,
            bound, QStringLiteral("Sharh"), {QVariant::fromValue(gKelvandarSN)});
    // Clears the selection after the binding, so the box opens with no supplier chosen rather than
    // the first one.
    c->setCurrentIndex(-1);
    return c;
}

void goodsBoxes(QWidget *parent, QComboBox **from, QComboBox **to)
{
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");
    *from = reportparts::rangeBox(parent, QStringLiteral("dbcFKala"), goods, QStringLiteral("KalaCode"),
                                  QStringLiteral("Dsc"));
    *to = reportparts::rangeBox(parent, QStringLiteral("dbcTKala"), goods, QStringLiteral("KalaCode"),
                                QStringLiteral("Dsc"));
    // Pairing needs both boxes, so it comes after the two have been created and written back.
    queryfilters::pairRange(*from, *to);
}

QListWidget *invoiceTypesList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("lstAnbar"));
    // Several types can be marked by plain clicks, and a second click unmarks one; with none
    // marked, readTypesAndGoods gets no keys from the list.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (gMainConnection)
        queryfilters::fillKeyedList(
            list,
            gMainConnection->db().query(QStringLiteral("SELECT NoeFactorSN, Sharh FROM tNoeFactor ORDER BY Sharh")),
            QStringLiteral("NoeFactorSN"), QStringLiteral("Sharh"));
    return list;
}

QWidget *invoiceTypesPanel(QWidget *parent, QListWidget **list)
{
    // The list is created as a child of the panel, so deleting the panel deletes it as well and
    // the pointer in list must not outlive it.
    auto *panel = new QWidget(parent);
    *list = invoiceTypesList(panel);
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("انتخاب نوع فاكتور"), panel));
    layout->addWidget(*list);
    return panel;
}

} // namespace invoices::reports
