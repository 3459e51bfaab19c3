/*
 * Lists the orders whose date a unit may still correct and writes the new dates back. The
 * constructor does nearly all the work: it builds the widgets, reads the lower date kept under the
 * form's object name, sets up the data view with its fields and fetches the first list. The
 * condition without its date part stays in m_base and m_params, so that the filter button can put
 * another date to the same list. Closing releases the date control before the base class closes.
 */
#include "orders/screens/frmEditSefareshDate_.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "orders/OrderRules.h"
#include "platform/rowkit/DateCtrl.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmEditSefareshDate_::frmEditSefareshDate_(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Eslah Date Sefaresh.htm"))
{
    // Must come before FromDateSetting() below, which takes objectName() as the key of the stored
    // date; the filter button passes the same name.
    setObjectName(QStringLiteral("frmEditSefareshDate_"));
    setWindowTitle(QStringLiteral("فرم اصلاح تاريخ سفارش"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *filter = new QHBoxLayout;
    auto *lblFilter = new QLabel(QStringLiteral("از تاريخ"), this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    cmdFilter = new QPushButton(QStringLiteral("انتخاب"), this);
    cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    filter->addWidget(lblFilter);
    filter->addWidget(txtFilter);
    filter->addWidget(cmdFilter);
    filter->addStretch(1);
    QWidget *picGrid, *picCommands, *picNavigation;
    QWidget *views = GridBox(this, &picGrid, &picCommands, &picNavigation);
    views->layout()->setContentsMargins(0, 0, 0, 0);
    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), this);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    // The order of the captions matters: with the option base of 1 set on Res2f below, the first
    // button stands for status 1 and the fourth for 4.
    for (const QString &caption : {QStringLiteral("موقت"), QStringLiteral("تاييد شده"), QStringLiteral("رزرو3"),
                                   QStringLiteral("نهايي"), QStringLiteral("رزرو2"), QStringLiteral("باطل شده")}) {
        auto *option = new QRadioButton(caption, fraVaziat);
        option->setEnabled(false);
        options->addWidget(option);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(views, 1);
    layout->addWidget(fraVaziat);

    m_dateCtrl = gTemplate->NewDateCtrl(txtFilter, this);
    const QString lower = FromDateSetting(objectName());
    m_dateCtrl->SetValue(lower);

    DataViewSefaresh = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefaresh;
    // No details panel is passed, since the rows are edited in the grid itself.
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 194);
    dv->SetTableName(QStringLiteral("tSefaresh"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tSefaresh.SefareshNO"));
    // The menu item's rights, not the table's.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kDateItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshSN"), QString(), gKeyFieldMode);
    for (const char *hidden : {"KelvandarID", "GheymateBaravordi", "MarjaSefareshID", "MarahelSefareshID",
                               "NoeSefaresh", "Res1f", "Res3f", "Res5f"})
        f.Add(QString::fromLatin1(hidden), QString(), 1);
    f.Add(QStringLiteral("SefareshNO"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    // Suppliers are those linked to the unit with Res2f = 1. The unit is copied into the parameter
    // here, so a later change of gKelvandarSN does not reach an open screen.
    f.Add(QStringLiteral("PeymankarID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetComboWhere(QStringLiteral("tPeymankar.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar"
                                       " WHERE tKelvandarXPeymankar.Res2f = 1 AND KelvandarID = ?)"),
                        {QVariant::fromValue(gKelvandarSN)});
    f.Add(QStringLiteral("MamooreKharidName"), QStringLiteral("TextBox <Disabled>"));
    rowkit::Field *status = f.Add(QStringLiteral("Res2f"), fraVaziat);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);

    m_base = QStringLiteral("tSefaresh.KelvandarID = ? AND tSefaresh.NoeSefaresh = ?");
    m_params = {QVariant::fromValue(gKelvandarSN), int(orders::Plain)};
    QVariantList subUnitParams;
    const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tSefaresh.Res1f"), subUnitParams);
    // The condition's text and its values go in together, as each question mark takes the next
    // value in order.
    if (!subUnits.isEmpty()) {
        m_base += QStringLiteral(" AND ") + subUnits;
        m_params += subUnitParams;
    }
    // Status follows the sub-units in both text and values. With two sub-unit values s1 and s2,
    // m_params is unit, 0, s1, s2, 1, and the date comes last.
    m_base += QStringLiteral(" AND tSefaresh.Res2f = ?");
    m_params << int(orders::Temporary);
    // The date is added to copies, which leaves m_base and m_params without it for
    // cmdFilter_Click().
    dv->SetWhere(m_base + QStringLiteral(" AND tSefaresh.Date >= ?"), m_params + QVariantList{lower});
    dv->Refresh();
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    connect(cmdFilter, &QPushButton::clicked, this, &frmEditSefareshDate_::cmdFilter_Click);

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewSefaresh});
}

// Hands over the condition without a date, so the new bound replaces the old one instead of being
// added to it.
void frmEditSefareshDate_::cmdFilter_Click()
{
    SetFromDateFilter(*DataViewSefaresh, *m_dateCtrl, QStringLiteral("Date"), m_base, objectName(), m_params);
}

// The date control is attached to txtFilter, so it is ended while that box still exists; the
// window is deleted after closing.
void frmEditSefareshDate_::closeEvent(QCloseEvent *event)
{
    m_dateCtrl->Done();
    ViewScreen::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmEditSefareshDate_);
