/*
 * Shows, read-only, the purchase request that contains one given request row, with all rows of
 * that request below it. On first show Load goes from the row pDarkhastHaSN up to its request,
 * fills the header boxes and keeps the request's key in m_request, then uses that key to list the
 * rows. markLine finally picks out the row it started from. Load does its work once, so
 * pDarkhastHaSN must be set before the dialog is shown.
 */
#include "requests/screens/frmSelectViewerDarkhast.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ViewerGrid.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "requests/ShownDate.h"
#include "shell/mdlMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSelectViewerDarkhast::frmSelectViewerDarkhast(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectViewerDarkhast"));
    setWindowTitle(QStringLiteral("نمايش درخواست"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(1000, 560);

    auto *header = new QGroupBox(QStringLiteral("درخواست"), this);
    auto *grid = new QGridLayout(header);
    int n = 0;
    const auto box = [&](const char *name, const QString &label) {
        auto *e = new QLineEdit(header);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        grid->addWidget(new QLabel(label, header), n / 2, (n % 2) * 2);
        grid->addWidget(e, n / 2, (n % 2) * 2 + 1);
        ++n;
        return e;
    };
    txtDarkhastNO = box("txtDarkhastNO", QStringLiteral("شماره درخواست"));
    txtDate = box("txtDate", QStringLiteral("تاريخ درخواست"));
    txtDep = box("txtDep", QStringLiteral("واحد درخواست كننده"));
    txtKhadamat = box("txtKhadamat", QStringLiteral("نوع درخواست"));
    txtUser_Make = box("txtUser_Make", QStringLiteral("درخواست كننده"));
    txtUser_Taeed = box("txtUser_Taeed", QStringLiteral("تائيد كننده"));
    txtUser_Tasvib = box("txtUser_Tasvib", QStringLiteral("تصويب كننده"));
    txtTozih = box("txtTozih", QStringLiteral("توضيحات"));

    QWidget *rows = GridBox(this, &picGrid1, nullptr, &PicN, QStringLiteral("رديفهاي درخواست"));
    picGrid1->setObjectName(QStringLiteral("picGrid1"));
    PicN->setObjectName(QStringLiteral("PicN"));

    cmdCancel = new QPushButton(QStringLiteral("خروج"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(rows, 1);
    layout->addLayout(buttons);
}

frmSelectViewerDarkhast::~frmSelectViewerDarkhast()
{
    // Null when the dialog was destroyed without having been loaded.
    if (DataViewSefareshHa_DarkhastHa)
        DataViewSefareshHa_DarkhastHa->Done();
}

void frmSelectViewerDarkhast::showEvent(QShowEvent *event)
{
    // Loading comes before the base call, so the boxes and the list are filled when the dialog
    // appears.
    Load();
    QDialog::showEvent(event);
}

void frmSelectViewerDarkhast::Load()
{
    // A missing connection leaves m_loaded false, so the next show tries again.
    if (m_loaded || !gMainConnection)
        return;
    m_loaded = true;
    // The signers and the department are joined outer: a request approved
    // straight from "sent" has no confirmer and still shows.
    const db::RecordSet h = gMainConnection->db().query(
        QStringLiteral("SELECT d.DarkhastSN, d.DarkhastNO, t.Sharh AS Khadamat, %1 AS ShownDate, dep.DepName,"
                       " um.UserName AS User_Make, ut.UserName AS User_Taeed, us.UserName AS User_Tasvib,"
                       " COALESCE(d.Tozih, '') AS Tozih"
                       " FROM tDarkhastHa h INNER JOIN tDarkhast d ON h.DarkhastID = d.DarkhastSN"
                       " LEFT OUTER JOIN tTKhadamat t ON d.TKhadamatID = t.TKhadamatSN"
                       " LEFT OUTER JOIN vw_Users um ON d.DarkhastKonandehID = um.UserId"
                       " LEFT OUTER JOIN vw_Users ut ON d.TaeedKonandehID = ut.UserId"
                       " LEFT OUTER JOIN vw_Users us ON d.TasvibKonandehID = us.UserId"
                       " LEFT OUTER JOIN vw_Departeman dep ON d.DepID = dep.DepID"
                       " WHERE h.DarkhastHaSN = ?")
            .arg(requests::shownDateSql(QStringLiteral("d.Date"))),
        {QVariant::fromValue(pDarkhastHaSN)});
    // With no match the boxes stay empty and m_request keeps its initial value, which the row
    // query below then uses.
    if (!h.isEmpty()) {
        txtDarkhastNO->setText(h.text(0, u"DarkhastNO"));
        txtDate->setText(h.text(0, u"ShownDate"));
        txtDep->setText(h.text(0, u"DepName"));
        txtTozih->setText(h.text(0, u"Tozih"));
        txtUser_Make->setText(h.text(0, u"User_Make"));
        txtUser_Taeed->setText(h.text(0, u"User_Taeed"));
        txtUser_Tasvib->setText(h.text(0, u"User_Tasvib"));
        txtKhadamat->setText(h.text(0, u"Khadamat"));
        // The link between the two queries: the list is selected by the request, not by the single
        // row.
        m_request = h.key(0, u"DarkhastSN");
    }

    DataViewSefareshHa_DarkhastHa = mdlTemplate::NewXViewer(gMainConnection, this);
    DataViewSefareshHa_DarkhastHa->Init(picGrid1, PicN);
    // Connected before Refresh, so captions and hidden columns are in place from the first
    // filling.
    connect(DataViewSefareshHa_DarkhastHa, &CXViewer::GetGridProperties, this, &frmSelectViewerDarkhast::formatGrid);
    // The unit shown is the goods' own unit, else the row's.
    DataViewSefareshHa_DarkhastHa->SetSelect(
        QStringLiteral(
            "SELECT h.DarkhastHaSN, g.Dsc AS GKalaDsc, k.KalaCode, COALESCE(k.Dsc, h.KalaName) AS KalaDsc,"
            " COALESCE(vk.Dsc, vd.Dsc) AS Vahed, h.TedadTasvib,"
            " (SELECT COALESCE(SUM(s.Tedad), 0) FROM tSefareshHa s WHERE s.DarkhastHaID = h.DarkhastHaSN)"
            " AS SumSef, %1 AS NiazDate, %2 AS NiazTDate,"
            " CASE WHEN h.HamlDafaat = 1 THEN 'بلي' ELSE 'خير' END AS HamlDafaat, a.Dsc AS Anbar, h.Description"
            " FROM tDarkhastHa h"
            " LEFT OUTER JOIN vw_aGorooheKala g ON h.GorooheKalaID = g.GorooheKalaSN"
            " LEFT OUTER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
            " LEFT OUTER JOIN vw_aVahedeSanjesh vk ON k.VahedeSanjeshID = vk.VahedeSanjeshSN"
            " LEFT OUTER JOIN vw_aVahedeSanjesh vd ON h.VahedeSanjeshID = vd.VahedeSanjeshSN"
            " LEFT OUTER JOIN vw_aAnbar a ON h.AnbarID = a.AnbarSN"
            " WHERE h.DarkhastID = ? ORDER BY h.Radif")
            .arg(requests::shownDateSql(QStringLiteral("h.NiazDate")),
                 requests::shownDateSql(QStringLiteral("h.NiazTDate"))),
        {QVariant::fromValue(m_request)});
    // The rows must be in the grid before markLine searches them. The ordered total in the select
    // sums the row's order lines: lines of 4 and 6 show 10, and a row with none shows 0 through
    // COALESCE, not an empty cell.
    DataViewSefareshHa_DarkhastHa->Refresh();
    markLine();
    mdlMain::CenterForm(this);
}

// Captions go by position and must follow the select list: two blanks for the fixed column and the
// key, then eleven captions from the goods group to the description. A column added to the query
// needs its caption at the same place.
void frmSelectViewerDarkhast::formatGrid()
{
    rowkit::Grid *g = DataViewSefareshHa_DarkhastHa->Grid();
    g->SetFormatString(
        QStringLiteral("||گروه کالا|کد کالا|شرح کالا | واحد سنجش | تعداد درخواست |مجموع سفارش شده|تاريخ نياز"
                       "|تاريخ نياز تا|حمل به دفعات|محل ارسال|توضيحات"));
    // Hidden but still needed, because markLine reads the key from this column.
    g->SetColHidden(g->ColIndex(QStringLiteral("DarkhastHaSN")), true);
    SetViewerGridLook(g);
}

// Finds the row by key, since its place in the list depends on the Radif order. If no row matches,
// nothing is marked and the list stays as filled.
void frmSelectViewerDarkhast::markLine()
{
    rowkit::Grid *g = DataViewSefareshHa_DarkhastHa->Grid();
    // The order line's own row: current, at the top, in red.
    for (int r = g->FixedRows(); r < g->FixedRows() + DataViewSefareshHa_DarkhastHa->DataRows(); ++r) {
        if (Key::fromVariantOrZero(DataViewSefareshHa_DarkhastHa->FieldValue(QStringLiteral("DarkhastHaSN"), r))
            != pDarkhastHaSN)
            continue;
        g->SetRow(r);
        // scrollTo belongs to the Qt view and wants a model index, so the grid row, which counts
        // fixed rows, is converted first.
        g->scrollTo(g->model()->index(g->modelRowOf(r), 0), QAbstractItemView::PositionAtTop);
        // Colours from the first non-fixed column to the last, leaving the fixed column as it is.
        g->SetCell(rowkit::cpBackColor, r, g->FixedCols(), r, g->Cols() - 1, QColor(255, 0, 0));
        break;
    }
}
