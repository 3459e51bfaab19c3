/*
 * Lets the user tick which columns of a table are visible, and stores the result per user and
 * option name. In Choose, ShowCols fills FGrid from the model's headers, apply carries the ticks
 * to the table when the user confirms, and SaveColsSetting then reads the table, not the dialog.
 * The table's hidden columns are thus the shared state, and LoadColsSetting restores them from the
 * settings. Columns are addressed by model number throughout, while the settings know them by key.
 */
#include "framework/frmShowHideCols.h"

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column numbers in FGrid; the header labels in ShowCols follow this order.
enum { colKey = 0, colCaption = 1, colShown = 2 };

QString caption(const QTableView *grid, int col)
{
    return grid->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A header without a Qt::UserRole value gives an empty key, which keeps the column out of the
// settings.
QString key(const QTableView *grid, int col)
{
    return grid->model()->headerData(col, Qt::Horizontal, Qt::UserRole).toString();
}

// The rule both lists share: not marked hidden and not the row version.
bool takesPart(const QTableView *grid, int col)
{
    // Trimming and upper case let a caption such as " Hidden price" match too, as "HIDDEN PRICE".
    const QString c = caption(grid, col).trimmed().toUpper();
    if (c.startsWith(QLatin1String("HIDDEN")) || c.startsWith(QLatin1String("_H_I_D_D_E_N_")))
        return false;
    return key(grid, col).compare(QLatin1String("TimeStamp"), Qt::CaseInsensitive) != 0;
}

// A column without a caption would be a row the user could not recognise.
bool listed(const QTableView *grid, int col)
{
    return takesPart(grid, col) && !caption(grid, col).trimmed().isEmpty();
}

// The key names the value in the settings, so a column without one cannot be stored. A column may
// be kept without being listed: its state is then saved although the dialog never offers it.
bool kept(const QTableView *grid, int col)
{
    return takesPart(grid, col) && !key(grid, col).isEmpty();
}

// For user 7 and option "Orders" this gives ViewerSettings\7\Orders. gUserID is read at each call,
// so saving and loading must run under the same user to meet.
QString section(const QString &optionName)
{
    return QStringLiteral("ViewerSettings\\%1\\%2").arg(gUserID).arg(optionName);
}

} // namespace

frmShowHideCols::frmShowHideCols(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowHideCols"));
    setWindowTitle(QStringLiteral("انتخاب ستونها"));
    setLayoutDirection(Qt::RightToLeft);

    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->verticalHeader()->hide();
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    cmdTaeed = new QPushButton(QStringLiteral("تاييد"), this);
    cmdTaeed->setObjectName(QStringLiteral("cmdTaeed"));
    cmdExit = new QPushButton(QStringLiteral("انصراف"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdSelectAll = new QPushButton(QStringLiteral("همه"), this);
    cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    cmdDeselectAll = new QPushButton(QStringLiteral("هيچ كدام"), this);
    cmdDeselectAll->setObjectName(QStringLiteral("cmdDeselectAll"));
    cmdTaeed->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelectAll);
    buttons->addWidget(cmdDeselectAll);
    buttons->addStretch();
    buttons->addWidget(cmdTaeed);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    layout->addLayout(buttons);
    resize(420, 460);

    // Only this button changes the grid; the two selection buttons change ticks, and cmdExit
    // leaves the grid as it was.
    connect(cmdTaeed, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(cmdDeselectAll, &QPushButton::clicked, this, [this] { tickAll(false); });
}

void frmShowHideCols::Choose(QTableView *grid, const QString &optionName, QWidget *parent)
{
    if (!grid || !grid->model())
        return;
    {
        // The inner block destroys the dialog before the parent is activated again. The result of
        // exec is not needed, because after a cancel the grid still has its old state.
        frmShowHideCols dialog(parent ? parent : grid->window());
        dialog.ShowCols(grid);
        dialog.exec();
    }
    if (parent)
        parent->activateWindow();
    SaveColsSetting(grid, optionName);
}

// May be called again for another grid, as the list is rebuilt from nothing. Without a grid or
// model the list stays empty and apply changes nothing.
void frmShowHideCols::ShowCols(QTableView *grid)
{
    m_grid = grid;
    FGrid->clear();
    FGrid->setRowCount(0);
    FGrid->setColumnCount(3);
    FGrid->setHorizontalHeaderLabels(
        {QStringLiteral("كد ستون"), QStringLiteral("عنوان ستون"), QStringLiteral("نمايش")});
    if (!grid || !grid->model())
        return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (!listed(grid, c))
            continue;
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        auto *keyItem = new QTableWidgetItem(key(grid, c));
        // Rows and grid columns differ as soon as one column is skipped: if column 0 is not
        // listed, row 0 stands for column 1.
        keyItem->setData(Qt::UserRole, c);
        FGrid->setItem(row, colKey, keyItem);
        FGrid->setItem(row, colCaption, new QTableWidgetItem(caption(grid, c)));
        auto *shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        shown->setCheckState(grid->isColumnHidden(c) ? Qt::Unchecked : Qt::Checked);
        FGrid->setItem(row, colShown, shown);
    }
    // The key items stay in place when their column is hidden, since apply reads the grid column
    // from them.
    FGrid->setColumnHidden(colKey, !gIsSuperUser);
    FGrid->resizeColumnsToContents();
}

void frmShowHideCols::apply()
{
    if (!m_grid || !m_grid->model())
        return;
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        // Each row remembers its grid column, so a column without a key (or
        // two with one key) is still the right one.
        const int c = FGrid->item(r, colKey)->data(Qt::UserRole).toInt();
        // The model may have lost columns while the dialog was open; a number past its end is
        // passed over. Columns that were not listed keep their state.
        if (c < m_grid->model()->columnCount())
            m_grid->setColumnHidden(c, FGrid->item(r, colShown)->checkState() != Qt::Checked);
    }
}

void frmShowHideCols::tickAll(bool shown)
{
    for (int r = 0; r < FGrid->rowCount(); ++r)
        FGrid->item(r, colShown)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

void frmShowHideCols::SaveColsSetting(QTableView *grid, const QString &optionName)
{
    if (!grid || !grid->model())
        return;
    // The columns passed over here are left untouched in the settings.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (kept(grid, c))
            RegistrySettings::SaveSetting(section(optionName), key(grid, c),
                                          grid->isColumnHidden(c) ? QStringLiteral("False") : QStringLiteral("True"));
    }
}

void frmShowHideCols::LoadColsSetting(QTableView *grid, const QString &optionName)
{
    if (!grid || !grid->model())
        return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        QString value;
        if (kept(grid, c))
            value = RegistrySettings::GetSetting(section(optionName), key(grid, c));
        // Empty means nothing stored or a column that is not kept. One with a caption but no key
        // is therefore shown at each load, while a "HIDDEN" or "TimeStamp" column is hidden.
        if (value.isEmpty())
            value = listed(grid, c) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // Any stored text other than "True", in whatever case, hides the column.
        grid->setColumnHidden(c, value.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0);
    }
}
