/*
 * Builds the filter row shared by the invoice lists and turns its choices into a query condition.
 * A screen makes the row, loads its lists and starting values, and later has the conditions
 * appended to its own query. The struct holds plain pointers to widgets owned by their Qt parent,
 * so copies of it refer to the same row.
 */
#include "invoices/screens/frmInvoiceFilter.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoices::ui {

FilterRow FilterRow::make(QWidget *parent, QBoxLayout *layout)
{
    FilterRow r;
    r.cboKelvandar = new QComboBox(parent);
    r.cboKelvandar->setObjectName(QStringLiteral("cboKelvandar"));
    r.cboPeymankar = new QComboBox(parent);
    r.cboPeymankar->setObjectName(QStringLiteral("cboPeymankar"));
    r.txtFromDate = new ShamsiD(parent);
    r.txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    r.cmdShow = new QPushButton(QStringLiteral("نمايش"), parent);
    r.cmdShow->setObjectName(QStringLiteral("cmdShow"));
    layout->addWidget(new QLabel(QStringLiteral("فروشگاه:"), parent));
    layout->addWidget(r.cboKelvandar, 1);
    layout->addWidget(new QLabel(QStringLiteral("تامين كننده:"), parent));
    layout->addWidget(r.cboPeymankar, 2);
    layout->addWidget(new QLabel(QStringLiteral("نمايش از تاريخ:"), parent));
    layout->addWidget(r.txtFromDate);
    layout->addWidget(r.cmdShow);
    return r;
}

void FilterRow::load(std::optional<Key> store) const
{
    gMainConnection->BindComponent(cboKelvandar,
                                   QStringLiteral("SELECT KelvandarSN, Sharh FROM tKelvandar ORDER BY KelvandarNO"),
                                   QStringLiteral("KelvandarSN"), QStringLiteral("Sharh"));
    // The label joins number and name, as in "12 - name". COALESCE keeps a supplier without a
    // number in the list with a readable name, since joining a null would make the whole label
    // null.
    gMainConnection->BindComponent(
        cboPeymankar,
        QStringLiteral("SELECT PeymankarSN, COALESCE(CAST(PeymankarNo AS VARCHAR(10)), '') || ' - ' || Sharh AS Sharh"
                       " FROM tPeymankar ORDER BY PeymankarNo"),
        QStringLiteral("PeymankarSN"), QStringLiteral("Sharh"));
    cboPeymankar->setCurrentIndex(-1);
    cboKelvandar->setCurrentIndex(store ? queryfilters::keyIndex(cboKelvandar, *store) : -1);
    // The first six characters are the year and month, so 14030517 becomes 14030501.
    txtFromDate->SetDateString(Date_Module::TodayShamsi(QStringLiteral("LONG")).left(6) + QStringLiteral("01"));
}

// Each condition begins with AND, so the text passed in must already hold one. Values are added in
// the order of their placeholders: store, supplier, date.
void FilterRow::appendTo(QString &condition, QVariantList &params) const
{
    // With no store selected the key becomes zero and the store condition is left out.
    const Key unit =
        Key::fromVariantOrZero(cboKelvandar->currentIndex() >= 0 ? cboKelvandar->currentData() : QVariant());
    if (unit > Key()) {
        condition += QStringLiteral(" AND tFactor.KelvandarID = ?");
        params << QVariant::fromValue(unit);
    }
    // A supplier counts only while its text is still in the box.
    if (cboPeymankar->currentIndex() >= 0 && !cboPeymankar->currentText().isEmpty()) {
        condition += QStringLiteral(" AND tFactor.SaderKonandehID = ?");
        params << cboPeymankar->currentData();
    }
    // The date condition is added whatever else is chosen.
    condition += QStringLiteral(" AND tFactor.Date >= ?");
    params << txtFromDate->DateString();
}

} // namespace invoices::ui
