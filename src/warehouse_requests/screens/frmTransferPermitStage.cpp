/*
 * Adds a permit button to the first tab of a request stage screen and runs the stored procedure
 * behind it. Whether the button is enabled is settled in the constructor for the approved list,
 * and row by row for other stages, once the views exist. After a call the current record is
 * fetched again and the button rule reapplied.
 */
#include "warehouse_requests/screens/frmTransferPermitStage.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

using namespace requests;

frmTransferPermitStage::frmTransferPermitStage(StageConfig config, QWidget *parent)
    : frmDarkhastStage(std::move(config), parent)
{
    QWidget *tab0 = sstParent->widget(0);
    cmdDarjMojavezEnteghal = new QPushButton(QStringLiteral("درج مجوز انتقال از انبار به انبار"), tab0);
    cmdDarjMojavezEnteghal->setObjectName(QStringLiteral("cmdDarjMojavezEnteghal"));
    // The parameter config hides the method of that name and has been moved from, so this-> is
    // needed to read the configuration the base class holds.
    cmdDarjMojavezEnteghal->setEnabled(this->config().stage == Stage::ApprovedList);
    if (auto *box = qobject_cast<QBoxLayout *>(tab0->layout()))
        box->addWidget(cmdDarjMojavezEnteghal, 0, Qt::AlignLeading);
    connect(cmdDarjMojavezEnteghal, &QPushButton::clicked, this, &frmTransferPermitStage::cmdDarjMojavezEnteghal_Click);
}

void frmTransferPermitStage::showEvent(QShowEvent *event)
{
    frmDarkhastStage::showEvent(event);
    // The views exist once the screen has loaded on its first show.
    if (m_connected || !DataViewDarkhast)
        return;
    m_connected = true;
    connect(DataViewDarkhast, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool) { applyPermitButtonRule(); });
    // The row already current was filled before the connection above was made, so the rule is run
    // once by hand.
    applyPermitButtonRule();
}

void frmTransferPermitStage::applyPermitButtonRule()
{
    if (config().stage == Stage::ApprovedList)
        return;
    cmdDarjMojavezEnteghal->setEnabled(CurrentStatus() == Approved && CurrentRoles().approve);
}

void frmTransferPermitStage::cmdDarjMojavezEnteghal_Click()
{
    if (!DataViewDarkhast || !gMainConnection)
        return;
    const rowkit::Record header = DataViewDarkhast->CurrentRecord();
    // The approved list's button stays enabled whatever the row, so the status is tested here as
    // well as in applyPermitButtonRule.
    if (header.text(u"DarkhastSN").isEmpty() || DataViewDarkhast->State() != 0 || CurrentStatus() != Approved)
        return;
    const QVariant request = header.value(u"DarkhastSN");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int result =
        gMainConnection->CallSP(QStringLiteral("__Sp_SabtMojavezDarkhastEnteghal_FromKelvandar"), {request, gUserID});
    // Restored before either message box opens, so the user does not answer it under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (result == 0)
        mdlTemplate::MsgBox(QStringLiteral("درج مجوزهاي انتقال از انبار به انبار با موفقيت انجام شد"));
    else
        mdlTemplate::MsgBox(gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    // The permit mark as the database holds it now.
    DataViewDarkhast->FetchCurRecord();
    // Runs after success and failure alike, because the fetched record may carry another status.
    // On the approved list it changes nothing.
    applyPermitButtonRule();
}
