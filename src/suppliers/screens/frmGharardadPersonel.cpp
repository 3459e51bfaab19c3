/*
 * Lists the staff contracts read-only and opens the filled contract document of the current row.
 * The constructor lays out only the panes and the print button; the view is created and loaded at
 * the first show, so DV is null until then and the print handler checks for it.
 */
#include "suppliers/screens/frmGharardadPersonel.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "suppliers/ContractDocuments.h"
#include "suppliers/screens/frmContractDocument.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

frmGharardadPersonel::frmGharardadPersonel(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmGharardadPersonel"));
    setWindowTitle(QStringLiteral("قرارداد كاركنان"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *layout = LayOutGridBox(this, &picMain, nullptr, &picNav);
    CmdPrint = screenparts::button(this, QStringLiteral("CmdPrint"), QStringLiteral("چاپ قرارداد"));
    layout->addLayout(screenparts::buttonRow({CmdPrint}, nullptr));
    setMinimumSize(900, 480);
    connect(CmdPrint, &QPushButton::clicked, this, &frmGharardadPersonel::CmdPrint_Click);
}

void frmGharardadPersonel::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    // Qt can send a show event more than once in a window's life. The flag is set before the
    // loading starts, so a repeated event cannot build a second view in the same panes.
    if (m_loaded)
        return;
    m_loaded = true;
    DV = mdlTemplate::NewXDataView(gMainConnection, this);
    DV->Init(picMain, nullptr, nullptr, picNav, 127);
    DV->SetTableName(QStringLiteral("Vw_Gharardad_Personel"));
    DV->SetAccessRight(rowkit::accView);
    rowkit::FieldCollection &f = DV->Fields();
    // The view's own columns, as the library lays them out.
    f.AddAllFields(gKeyFieldMode);
    DV->SetSQLOrderBy(QStringLiteral("Vw_Gharardad_Personel.PersonelId"));
    DV->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DV});
}

void frmGharardadPersonel::CmdPrint_Click()
{
    // Covers both a click before the view exists and an empty list. The test below also stops a
    // row without a PersonelId, as the document is filled from that key alone.
    if (!DV || !DV->HasRows())
        return;
    const QVariant person = DV->CurrentRecord().value(u"PersonelId");
    if (person.isNull() || !person.isValid())
        return;
    suppliers::contracts::openFilledDocument(suppliers::contracts::fillStaffDocument(gMainConnection->db(), person),
                                             this);
}

KEL_REGISTER_SCREEN(frmGharardadPersonel);
