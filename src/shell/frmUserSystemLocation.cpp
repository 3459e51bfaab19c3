/*
 * Lets the user pick one of the system locations granted to him and leaves the choice in two
 * globals. One column table drives the SELECT, the Persian headers and the hiding of columns, so
 * the grid's column order is the table's order. Load runs after aUserID is set: it queries through
 * the shared connection, fills the model and puts the current cell on the first row. The select
 * button and a double click both end in cmdSelect_Click, which reads the key and the name back
 * from the model's text.
 */
#include "shell/frmUserSystemLocation.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/RecordSetGrid.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// name is pasted into the SELECT as a field of the view, so it must be plain Latin text; caption
// is UTF-16 for the header.
struct Column {
    const char *name;
    const char16_t *caption;
    bool always; // shown to every user; the others only to the super user
};

// The super user's columns read in Persian too: the location's key, the
// site identifier and the server's address under names he reads.
const Column kColumns[] = {
    {"SystemLocationSN", u"كد سيستم محل تماس", false},
    {"Sharh", u"سيستم محل تماس", true},
    {"UserGroupSharh", u"گروه دسترسي كاربري", true},
    {"CompanySharh", u"شركت", true},
    {"Identifier", u"كد مشخصه", false},
    {"ServerIP", u"آدرس سرور", false},
    {"ServerName", u"سرور", false},
    {"UserID", u"كد كاربر", false},
    {"CompanyNO", u"شماره شركت", false},
    {"SystemNO", u"شماره سيستم", false},
    {"SystemLocationNO", u"شماره نسخه", false},
};

// A twip is 1/1440 inch, so 360 twips are a quarter of an inch, or 24 pixels at 96 dpi.
constexpr int RowHeight = 24; // 360 twips

} // namespace

frmUserSystemLocation::frmUserSystemLocation(QWidget *parent)
    : QDialog(parent), cmdSelect(new QPushButton(QStringLiteral("انتخاب"), this)),
      cmdExit(new QPushButton(QStringLiteral("بازگشت"), this)), picGrid(new QTableView(this)),
      m_rows(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("frmUserSystemLocation"));
    setWindowTitle(QStringLiteral("سيستمهاي در دسترس"));
    setLayoutDirection(Qt::RightToLeft);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    picGrid->setObjectName(QStringLiteral("picGrid"));
    cmdSelect->setDefault(true);

    picGrid->setModel(m_rows);
    picGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    picGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    picGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    picGrid->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(150, 250, 250); }"
                                          " QTableView:focus { outline: none; }"));
    QFont font = picGrid->font();
    font.setPointSize(9);
    font.setBold(false);
    picGrid->setFont(font);
    picGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    picGrid->horizontalHeader()->setSectionsMovable(false);
    picGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid);
    layout->addLayout(buttons);
    resize(720, 300);

    connect(cmdSelect, &QPushButton::clicked, this, &frmUserSystemLocation::cmdSelect_Click);
    // Leaving this way does not touch gSystemLocationSN or gLocationServerName.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(picGrid, &QTableView::doubleClicked, this, &frmUserSystemLocation::cmdSelect_Click);
}

void frmUserSystemLocation::Load()
{
    QStringList names;
    for (const Column &c : kColumns)
        names << QString::fromLatin1(c.name);
    QString sql = QStringLiteral("SELECT %1 FROM V_UserSystemLocation WHERE UserID = ? AND SystemNO = ?")
                      .arg(names.join(QStringLiteral(", ")));
    // Both values are bound to the question marks in this order. A user number that is not numeric
    // becomes 0 here.
    QVariantList params{aUserID.trimmed().toLongLong(), mdlUserspj::ApplicationNo};
    if (!gCompanyNoArg.isEmpty()) {
        bool numeric = false;
        const qint64 company = gCompanyNoArg.trimmed().toLongLong(&numeric);
        sql += QStringLiteral(" AND CompanyNO = ?");
        // A company word that is no number still narrows the list: "12" asks for company 12, "abc"
        // for company -1, rather than dropping the condition and listing the locations of other
        // companies.
        params << (numeric ? company : -1);
    }
    sql += QStringLiteral(" ORDER BY SystemLocationSN");

    // Stays empty when there is no open connection; the dialog then comes up with no rows.
    db::RecordSet rows;
    if (gCommonConnection && gCommonConnection->database()) {
        try {
            rows = gCommonConnection->db().query(sql, params);
        } catch (const db::DbError &) {
            // A failed query is shown as an empty list too, built from the column names alone; the
            // error goes no further.
            rows = db::RecordSet(names);
        }
    }
    RecordSetGrid::Fill(*m_rows, rows);
    // Bounded by the model as well as the table, since an empty record set may bring no columns.
    for (int c = 0; c < int(std::size(kColumns)) && c < m_rows->columnCount(); ++c) {
        m_rows->setHeaderData(c, Qt::Horizontal, QString::fromUtf16(kColumns[c].caption));
        picGrid->setColumnHidden(c, !kColumns[c].always && !gIsSuperUser);
    }
    picGrid->resizeColumnsToContents();
    // Column 1 is the location's name, which every user sees; column 0 is hidden from ordinary
    // users.
    if (m_rows->rowCount() > 0)
        picGrid->setCurrentIndex(m_rows->index(0, 1));
    mdlMain::CenterForm(this);
}

// With an empty list the dialog still closes as accepted, and the globals keep their former
// values.
void frmUserSystemLocation::cmdSelect_Click()
{
    if (m_rows->rowCount() > 0) {
        // The selected row; the current one when nothing is selected.
        const QModelIndexList selected = picGrid->selectionModel()->selectedIndexes();
        const QModelIndex current = picGrid->currentIndex();
        const int row = !selected.isEmpty() ? selected.first().row() : current.isValid() ? current.row() : 0;
        // Columns 0 and 1 are the first two entries of kColumns, so those must keep their places.
        // The key is read from the model, which holds it even when its column is hidden; text that
        // does not parse gives a default Key.
        gSystemLocationSN = Key::parse(m_rows->item(row, 0)->text()).value_or(Key());
        gLocationServerName = m_rows->item(row, 1)->text();
    }
    accept();
}
