/*
 * Shows two linked grids: a list of invoices above and, below it, the correction notes of the
 * invoice the list stands on. The constructor sets up both views, limits the list by the filter
 * row's start date and loads it once. After that the show button swaps this limit for whatever
 * condition the filter row yields and reloads the list. The notes hang on the list as its child
 * view, so the two change together.
 */
#include "invoices/screens/frmFactorEdited.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmFactorEdited::frmFactorEdited(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmFactorEdited"));
    setWindowTitle(QStringLiteral("اصلاحات فاكتور"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    filter = invoices::ui::FilterRow::make(this, row);
    layout->addLayout(row);
    QWidget *grid, *commands, *navigation, *notesGrid, *notesCommands, *notesNavigation;
    layout->addWidget(GridBox(this, &grid, &commands, &navigation), 3);
    layout->addWidget(GridBox(this, &notesGrid, &notesCommands, &notesNavigation), 2);
    // Has to come before the condition on the invoice list, which reads its first start date from
    // txtFromDate.
    filter.load(std::nullopt);

    // The invoices, with the store invoice header's captions; no commands.
    dvFactor = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvFactor;
    dv->Init(grid, nullptr, commands, navigation, 127);
    dv->SetTableName(QStringLiteral("tFactor"));
    dv->SetSQLOrderBy(QStringLiteral("tFactor.FactorNO DESC"));
    dv->AddJoin(QStringLiteral("tFactor"), 1, QStringLiteral("tPeymankar"), QStringLiteral("SaderKonandehID"),
                QStringLiteral("PeymankarSN"));
    dv->AddJoin(QStringLiteral("tFactor"), 1, QStringLiteral("tKelvandar"), QStringLiteral("KelvandarID"),
                QStringLiteral("KelvandarSN"));
    // Keeps a single bit of the user's right on tFactor, so other rights the user holds on
    // invoices elsewhere have no effect in this list.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tFactor")) & 8);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("FactorNO"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره فاكتور"));
    // Both joined tables have a column called Sharh, so the store and the supplier are each named
    // with their table and given an alias of their own.
    f.Add(QStringLiteral("KelvandarID->tKelvandar.Sharh AS Kelvandar"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("فروشگاه"));
    f.Add(QStringLiteral("SaderKonandehID->tPeymankar.Sharh AS Peymankar"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("تامين كننده"));
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ"));
    rowkit::Field *price = f.Add(QStringLiteral("Price"), QStringLiteral("TextBox"));
    price->SetCaption(QStringLiteral("قيمت خالص"));
    price->SetFormat(QStringLiteral("#,#"));
    dv->SetWhere(QStringLiteral("tFactor.Date >= ?"), {filter.txtFromDate->DateString()});

    // The correction notes of the current invoice.
    dvFactorHaEdited = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *notes = dvFactorHaEdited;
    notes->Init(notesGrid, nullptr, notesCommands, notesNavigation, 79);
    notes->SetTableName(QStringLiteral("tFactorHaEdited"));
    // The child link needs dvFactor to exist already, hence the order of the two blocks. FactorId
    // below has neither control nor caption, so the user does not type it.
    notes->SetParent(dvFactor);
    notes->SetEditInGrid(true);
    notes->SetNewKeyFraction(gIdentifier);
    notes->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tFactorHaEdited")));
    rowkit::FieldCollection &n = notes->Fields();
    n.Add(QStringLiteral("FactorHaEditedSn"), QString(), gKeyFieldMode);
    n.Add(QStringLiteral("FactorId"), QString(), 1);
    n.Add(QStringLiteral("FactorNo"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره فاكتور"));
    rowkit::Field *amount = n.Add(QStringLiteral("Price"), QStringLiteral("TextBox"));
    amount->SetCaption(QStringLiteral("مبلغ فاكتور"));
    amount->SetFormat(QStringLiteral("#,#"));
    n.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ"));
    n.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // Without a control the user cannot set it; a new note starts with status 1.
    n.Add(QStringLiteral("Status"), QString(), 1)->SetDefaultValue(1);

    connect(filter.cmdShow, &QPushButton::clicked, this, &frmFactorEdited::cmdShow_Click);
    // Just the parent is refreshed, after both views are complete, because the notes depend on its
    // current invoice.
    dv->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({dv, notes});
}

// Replaces the constructor's condition instead of adding to it, so the opening date limit lasts
// only as far as the filter row supplies one itself.
void frmFactorEdited::cmdShow_Click()
{
    // A condition that is true for each row lets appendTo() add its parts behind it. If it adds
    // none, the text is still valid SQL, params stays empty and the list is not narrowed.
    QString condition = QStringLiteral("1 = 1");
    QVariantList params;
    filter.appendTo(condition, params);
    dvFactor->SetWhere(condition, params);
    dvFactor->Refresh();
}

KEL_REGISTER_SCREEN(frmFactorEdited);
