/*
 * Pairs an editable grid of unit and supplier links with a read-only history grid below it. The
 * constructor does all the work: it sets up the link view, then the history view as its child, and
 * shows them in that order. Saves go through a stored procedure, after which the history is
 * refreshed. The access right is the user's own masked with update and view, so a user lacking
 * update can only look.
 */
#include "invoices/screens/FrmPeyXFactor.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Commands.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QVBoxLayout>

FrmPeyXFactor::FrmPeyXFactor(QWidget *parent) : ViewScreen(parent)
{
    DataViewPeymankar = makeTableGrid(QStringLiteral("FrmPeyXFactor"),
                                      QStringLiteral(" تعيين پيمانكاران خاص - مقايسه مجموع فاكتور و رسيد انبار"), 202,
                                      QStringLiteral("tKelvandarXPeymankar"), QStringLiteral("tKelvandarXPeymankar"),
                                      picGrid, picCommands, picNavigation);
    CXDataView *links = DataViewPeymankar;
    // Rows are neither added nor removed here, and a save writes the flag
    // and its history only.
    links->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tKelvandarXPeymankar"))
                          & (rowkit::accUpdate | rowkit::accView));
    // The save goes through this procedure, which is what keeps the flag and its history row
    // together; an ordinary table update would bypass it.
    links->SetUpdateSPName(QStringLiteral("SP_tKelvandarXPeymankar_Update_Compare"));
    // Brings in the supplier row so that the sharh field below can show its name through
    // peymankarid.
    links->AddJoin(QStringLiteral("tKelvandarXPeymankar"), 3, QStringLiteral("tPeymankar"),
                   QStringLiteral("peymankarid"), QStringLiteral("peymankarsn"));
    {
        rowkit::FieldCollection &f = links->Fields();
        f.Add(QStringLiteral("KelvandarXPeymankarSn"), QString(), 1);
        f.Add(QStringLiteral("Peymankarid"), QString(), 1);
        f.Add(QStringLiteral("peymankarid->sharh as sharh"), QStringLiteral("<Disabled>"));
        f.Add(QStringLiteral("KelvandarID"), QStringLiteral("DataCombo<Disabled>"));
        // Shown for information only, being disabled. It uses option base 1 and default 1, while
        // res3f has the same labels but keeps the base as it is and defaults to 0, so values of
        // the two must not be interchanged.
        rowkit::Field *active = f.Add(QStringLiteral("Res2f"), QStringLiteral("Frame(فعال , غير فعال)<DISABLED>"));
        active->SetCaption(QStringLiteral("وضعيت"));
        active->SetOptionBase(1);
        active->SetDefaultValue(1);
        rowkit::Field *compare = f.Add(QStringLiteral("res3f"), QStringLiteral("Frame(فعال , غير فعال)"));
        compare->SetCaption(QStringLiteral("وضعيت مقايسه فاكتور - رسيد"));
        compare->SetDefaultValue(0);
    }

    // The history of the link picked, below its grid.
    QWidget *historyBox = GridBox(this, &picGrid2, nullptr, &picNavigation2);
    historyBox->layout()->setContentsMargins(0, 0, 0, 0);
    // The cast is unchecked and relies on makeTableGrid having given the screen a QVBoxLayout. The
    // stretch of 1 lets the history grow with the window.
    static_cast<QVBoxLayout *>(layout())->addWidget(historyBox, 1);
    DataViewHistory = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *history = DataViewHistory;
    history->Init(picGrid2, nullptr, nullptr, picNavigation2, 127);
    history->SetTableName(QStringLiteral("T_PeymankarHistory"));
    history->SetParent(links);
    // Together with SetParent this ties the history to the current link: its rows are matched on
    // this column.
    history->DataView()->SetLinkColumn(QStringLiteral("KelvandarXPeymankarID"));
    history->SetAccessRight(rowkit::accView);
    {
        rowkit::FieldCollection &f = history->Fields();
        f.Add(QStringLiteral("HistorySn"), QString(), 1);
        f.Add(QStringLiteral("KelvandarXPeymankarID"), QString(), 1);
        f.Add(QStringLiteral("userid"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد كاربر"));
        f.Add(QStringLiteral("date"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تاريخ تغييرات"));
        f.Add(QStringLiteral("disable"), QStringLiteral("Frame(فعال , غير فعال)"))
            ->SetCaption(QStringLiteral("وضعيت مقايسه فاكتور-رسيد"));
    }
    showTableGrid(links);
    history->Refresh();
    // A save writes a history row: shown at once.
    connect(links, &CXDataView::AfterCommandClick, this, [history](int command) {
        // Other commands write no history, so only a save triggers the reload.
        if (command == rowkit::cmdSave)
            history->Refresh();
    });
    EndsViews({history});
}

KEL_REGISTER_SCREEN(FrmPeyXFactor);
