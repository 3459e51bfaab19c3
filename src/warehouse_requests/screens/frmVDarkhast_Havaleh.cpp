/*
 * Shows the rows of one request with what was issued against each, under a short summary of the
 * request. The stage screens reach it through Open, which reuses the single window, stores the
 * key, fills the summary boxes and runs CmdOk_Click. Each run or refresh ends in rowChanged, which
 * decides whether the current row's issue notes can be opened. That step goes on to
 * frmVDarkhastKalaHavaleh with this screen's viewer as the source of the row.
 */
#include "warehouse_requests/screens/frmVDarkhast_Havaleh.h"

#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Viewer.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "warehouse_requests/IssueQueries.h"
#include "warehouse_requests/screens/frmVDarkhastKalaHavaleh.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Does not own the window. The window deletes itself on close, which clears this pointer, so the
// next Open makes a new one.
QPointer<frmVDarkhast_Havaleh> s_instance;

// The columns whose equal neighbours show as one cell.
const char *const kMerged[] = {"Sharh", "DarkhastDate", "DarkhastNO", "Depname"};

} // namespace

frmVDarkhast_Havaleh::frmVDarkhast_Havaleh(QWidget *parent) : ViewScreen(parent)
{
    using namespace screenparts;
    setObjectName(QStringLiteral("frmVDarkhast_Havaleh"));
    setWindowTitle(QStringLiteral("بررسي حواله انبار طبق درخواست"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);

    auto *frame = new QGroupBox(QStringLiteral(" خلاصه درخواست"), this);
    auto *boxes = new QGridLayout(frame);
    txtNoeDarkhast = displayBox(frame, QStringLiteral("txtNoeDarkhast"));
    txtDep = displayBox(frame, QStringLiteral("txtDep"));
    txtDarkhastNo = displayBox(frame, QStringLiteral("txtDarkhastNo"));
    txtDarkhastDate = displayBox(frame, QStringLiteral("txtDarkhastDate"));
    int i = 0;
    for (const auto &[label, box] :
         {std::pair{QStringLiteral("نوع درخواست"), txtNoeDarkhast}, std::pair{QStringLiteral("واحد متقاضي"), txtDep},
          std::pair{QStringLiteral("شماره درخواست"), txtDarkhastNo},
          std::pair{QStringLiteral("تاريخ درخواست"), txtDarkhastDate}}) {
        // Two label and box pairs to a grid row. For i = 3, the date, the row is 3 / 2 = 1, the
        // label column (3 % 2) * 2 = 2 and the box column 3.
        boxes->addWidget(new QLabel(label, frame), i / 2, (i % 2) * 2);
        boxes->addWidget(box, i / 2, (i % 2) * 2 + 1);
        ++i;
    }

    cmdSefaresh = button(this, QStringLiteral("cmdSefaresh"), QStringLiteral("مشاهده حواله ها"));
    // No list has run yet; rowChanged enables the button for a row with issue notes.
    cmdSefaresh->setEnabled(false);
    cmdShowHideCols = button(this, QStringLiteral("cmdShowHideCols"), QStringLiteral("نمايش ستونها"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    auto *grid = new QWidget(this);
    auto *navigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow({cmdSefaresh, cmdShowHideCols, cmdExcel, cmdRefresh}, cmdExit));
    layout->addWidget(grid, 1);
    layout->addWidget(navigation);

    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(grid, navigation);
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmVDarkhast_Havaleh::formatGrid);
    connect(cmdSefaresh, &QPushButton::clicked, this, &frmVDarkhast_Havaleh::cmdSefaresh_Click);
    connect(cmdShowHideCols, &QPushButton::clicked, this, &frmVDarkhast_Havaleh::cmdShowHideCols_Click);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, &frmVDarkhast_Havaleh::cmdRefresh_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    ClsManiFest::ChangeCtlContainer(this, true);
    SetClosesOnEscape(true);
    EndsViewers({Viewer});
}

frmVDarkhast_Havaleh *frmVDarkhast_Havaleh::OpenInstance()
{
    return s_instance.data();
}

// Shows the request given by its key. The four texts are display only and the query uses the key
// alone, so the caller must pass texts that belong to that key. A window already open is refilled
// for the new request instead of opening a second one.
frmVDarkhast_Havaleh *frmVDarkhast_Havaleh::Open(Key request, const QString &date, const QString &number,
                                                 const QString &dep, const QString &kind)
{
    frmVDarkhast_Havaleh *form = s_instance.data();
    if (!form) {
        form = new frmVDarkhast_Havaleh;
        s_instance = form;
    }
    screenparts::showSingle(form);
    form->pDarkhastSn = request;
    form->txtDarkhastDate->setText(date);
    form->txtDarkhastNo->setText(number);
    form->txtDep->setText(dep);
    form->txtNoeDarkhast->setText(kind);
    // Must come after pDarkhastSn is set, because the query is built from that member.
    form->CmdOk_Click();
    return form;
}

// The name under which the column choice is stored. Saving and loading both take it from here, so
// they cannot drift apart. The escaped text ends in a backslash and the digit 0, not in a null
// character.
QString frmVDarkhast_Havaleh::ColsOptionName()
{
    return QStringLiteral("frmVDarkhast_Havaleh\\0");
}

void frmVDarkhast_Havaleh::CmdOk_Click()
{
    if (!gMainConnection)
        return;
    // Unlike the issue notes query, this one is built with the database at hand, hence the
    // connection test above.
    const db::stock::Fragment q = warehouse_requests::issueCheckQuery(gMainConnection->db(), pDarkhastSn);
    {
        screenparts::WaitCursor wait;
        Viewer->SetSelect(q.text, q.params);
        Viewer->Refresh();
    }
    // Called directly, so the button matches the new list even if the refresh does not move the
    // current cell. The inner block has ended by then, and the wait cursor with it.
    rowChanged();
}

void frmVDarkhast_Havaleh::cmdRefresh_Click()
{
    // Before the first CmdOk_Click there is no query to repeat. Afterwards the stored one runs
    // again with the same request key.
    if (Viewer->SQLSelect().isEmpty())
        return;
    {
        screenparts::WaitCursor wait;
        Viewer->Refresh();
    }
    rowChanged();
}

void frmVDarkhast_Havaleh::rowChanged()
{
    // With no rows the button keeps its state.
    rowkit::Grid *g = Viewer->Grid();
    if (!g || g->Rows() <= g->FixedRows())
        return;
    const rowkit::CViewer *viewer = Viewer->Viewer();
    // Notes can be opened when the row counts at least one: 0 or a null count disables the button,
    // 3 enables it.
    cmdSefaresh->setEnabled(viewer && viewer->CurrentRecord().value(u"CountHavaleh").toLongLong() > 0);
}

void frmVDarkhast_Havaleh::cmdSefaresh_Click()
{
    // Uses the same window name as the administrative requests report, so a notes window opened
    // from there is reused and refilled with this row. Without a current row nothing opens.
    frmVDarkhastKalaHavaleh::OpenForRow(QStringLiteral("frmVDarkhastKalaHavaleh"), Viewer);
}

bool frmVDarkhast_Havaleh::cmdExcel_Click()
{
    return GridToExcel::Save(Viewer->Grid(), this);
}

void frmVDarkhast_Havaleh::cmdShowHideCols_Click()
{
    frmShowHideCols::Choose(Viewer->Grid(), ColsOptionName(), this);
}

// Runs when the viewer asks for the grid's properties, which can happen more than once, so each
// step here must bear repeating.
void frmVDarkhast_Havaleh::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    g->SetFormatString(
        QStringLiteral(" |نوع درخواست| تاريخ درخواست | شماره درخواست |واحد| كد گروه | گروه|كد كالا|كالا |"
                       " واحد | تعداد درخواستي|توضيحات درخواست|توضيحات رديف درخواست||||||||||مجموع حواله|تعداد حواله"));
    g->SetMergeCells(rowkit::mcRestrictAll);
    g->SetMergeCompare(2);
    for (const char *column : kMerged) {
        const int c = g->ColIndex(QString::fromLatin1(column));
        // A column missing from the grid gives a negative index and is skipped.
        if (c >= 0)
            g->SetMergeCol(c, true);
    }
    screenparts::listGrid(g);
    // Comes after the captions and merging, so the user's stored column choice is applied over the
    // standard layout.
    frmShowHideCols::LoadColsSetting(g, ColsOptionName());
    // The unique connection keeps repeated formatting from adding another link each time, which
    // would run rowChanged several times for one move. It works because the slot is a member
    // function; Qt cannot recognise a repeated lambda.
    connect(g, &rowkit::Grid::RowColChange, this, &frmVDarkhast_Havaleh::rowChanged, Qt::UniqueConnection);
}
