/*
 * Builds the cost type list and supplier box that two report screens share, and reads the user's
 * choice back as keys. The constructor fills the controls and adds them to the filter panel before
 * a derived constructor's body runs, so derived screens place their own groups around them. When
 * composing a query they call costTypes() and supplier().
 */
#include "payments/reports/frmVDarkhastCheckBase.h"

#include "framework/Globals.h"
#include "invoices/reports/frmReportFilters.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The cost type left out when the screen opens.
const Key kUnselectedCostType = Key::parse(QStringLiteral("6.111")).value();

} // namespace

frmVDarkhastCheckBase::frmVDarkhastCheckBase(QueryScreenDesign design, QWidget *parent)
    : QueryScreen(std::move(design), parent)
{
    lstHazineh = new QListWidget(this);
    lstHazineh->setObjectName(QStringLiteral("lstHazineh"));
    lstHazineh->setSelectionMode(QAbstractItemView::MultiSelection);
    // Without a main connection the list just stays empty, and costTypes() then has nothing to
    // return.
    if (gMainConnection)
        queryfilters::fillKeyedList(
            lstHazineh,
            gMainConnection->db().query(QStringLiteral("SELECT HazinehSN, Sharh FROM tHazineh ORDER BY Sharh")),
            QStringLiteral("HazinehSN"), QStringLiteral("Sharh"));
    // Has to follow the fill, which stores each row's key under Qt::UserRole. With 6.111 and 6.112
    // in the table, only 6.112 starts selected.
    for (int i = 0; i < lstHazineh->count(); ++i)
        lstHazineh->item(i)->setSelected(Key::fromVariantOrZero(lstHazineh->item(i)->data(Qt::UserRole))
                                         != kUnselectedCostType);
    dbcPeymankar = invoices::reports::supplierBox(this, QStringLiteral("dbcPeymankar"), QStringLiteral("PeymankarSN"),
                                                  QStringLiteral("Sharh"));

    auto *types = new QWidget(this);
    auto *typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(new QLabel(QStringLiteral("انتخاب نوع هزينه"), types));
    typesLayout->addWidget(lstHazineh);
    filterPanel()->addWidget(types);
    auto *supplierFrame = new QGroupBox(QStringLiteral("پيمانكار"), this);
    supplierFrame->setObjectName(QStringLiteral("fraPeymankar"));
    (new QVBoxLayout(supplierFrame))->addWidget(dbcPeymankar);
    filterPanel()->addWidget(supplierFrame);
}

// The box is still alive here, because Qt deletes child widgets later, in QWidget's own
// destructor.
frmVDarkhastCheckBase::~frmVDarkhastCheckBase()
{
    reportparts::unbind({dbcPeymankar});
}

QVariantList frmVDarkhastCheckBase::costTypes() const
{
    return queryfilters::selectedKeys(lstHazineh);
}

// With no listed supplier chosen the result is nullopt, not a zero key.
std::optional<Key> frmVDarkhastCheckBase::supplier() const
{
    if (const QVariant v = queryfilters::listedValue(dbcPeymankar); v.isValid())
        return Key::fromVariant(v);
    return std::nullopt;
}
