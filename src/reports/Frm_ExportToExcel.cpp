#include "reports/Frm_ExportToExcel.h"

#include "reports/FileSaved.h"
#include "reports/GridXlsx.h"
#include "reports/MdlFlexGridHtml.h"
#include "reports/OpenFile.h"
#include "reports/reportsetting.h"

#include "platform/rowkit/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

namespace {

constexpr int Flags = rowkit::Prompts::MsgBoxRtlReading;

} // namespace

Frm_ExportToExcel::Frm_ExportToExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_ExportToExcel"));
    setWindowTitle(QStringLiteral("ارسال به اكسل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *box = new QVBoxLayout(this);
    const QStringList captions{QStringLiteral("فرمت I"), QStringLiteral("فرمت II"), QStringLiteral("فرمت III"),
                               QStringLiteral("فرمت IV")};
    for (int i = 0; i < 4; ++i) {
        Opt_export[i] = new QRadioButton(captions.at(i), this);
        Opt_export[i]->setObjectName(QStringLiteral("Opt_export_%1").arg(i));
        // clicked is emitted for the user's clicks but not by setChecked, so code that checks a
        // button has to set m_format itself, as setFormat does.
        connect(Opt_export[i], &QRadioButton::clicked, this, [this, i] { m_format = i; });
        box->addWidget(Opt_export[i]);
    }
    // Matches m_format's initial 0.
    Opt_export[0]->setChecked(true);
    cmdReportToExcel = new QPushButton(QStringLiteral("Export"), this);
    cmdReportToExcel->setObjectName(QStringLiteral("cmdReportToExcel"));
    connect(cmdReportToExcel, &QPushButton::clicked, this, &Frm_ExportToExcel::Export);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReportToExcel);
    box->addLayout(buttons);
}

Frm_ExportToExcel::~Frm_ExportToExcel() = default;

void Frm_ExportToExcel::inti(QWidget *owner, const rowkit::Grid &grid, int rows, int cols, int gridStyle,
                             const QString &sheetName)
{
    // The other overload clears m_control, so the pointer is set only after it returns. Only the
    // address of the grid is kept.
    inti(owner, std::make_unique<FlexGridSource>(grid), rows, cols, gridStyle, sheetName);
    m_control = &grid;
}

void Frm_ExportToExcel::inti(QWidget *owner, std::unique_ptr<GridSource> grid, int rows, int cols, int gridStyle,
                             const QString &sheetName)
{
    // Qt's setParent with flags replaces the window flags; without Qt::Dialog the window could
    // turn into a plain child drawn inside its owner. A dialog that already has a parent keeps it.
    if (owner && !parent())
        setParent(owner, windowFlags() | Qt::Dialog);
    m_grid = std::move(grid);
    m_control = nullptr;
    m_rows = rows;
    m_cols = cols;
    m_gridStyle = gridStyle;
    m_sheetName = sheetName;
}

void Frm_ExportToExcel::setFormat(int format)
{
    // Keeps the index within the four buttons: -1 becomes 0 and 7 becomes 3.
    m_format = qBound(0, format, 3);
    Opt_export[m_format]->setChecked(true);
}

void Frm_ExportToExcel::Export()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The writers use m_grid without checking it, so this test guards them all. With no grid
    // nothing is written.
    if (m_grid) {
        switch (m_format) {
        case 0: formatI(); break;
        // Formats II and III produce the same file.
        case 1:
        case 2: formatHtml(); break;
        case 3: formatIV(); break;
        }
    }
    QApplication::restoreOverrideCursor();
    // The dialog closes with Accepted even when the user gave no file name or the write failed, so
    // the result does not tell whether a file exists.
    accept();
}

void Frm_ExportToExcel::reportError(const QString &path, const QString &error)
{
    rowkit::Prompts::messageBox(QStringLiteral("فايل ذخيره نشد") + u'\n' + path
                                    + (error.isEmpty() ? QString() : u'\n' + error),
                                rowkit::Prompts::Critical | Flags, QStringLiteral("خطا"), this);
}

bool Frm_ExportToExcel::open(const QString &path)
{
    if (OpenWithDesktop(path))
        return true;
    rowkit::Prompts::messageBox(QStringLiteral("فايل ذخيره شد ولي برنامه اي براي باز كردن آن پيدا نشد") + u'\n' + path,
                                rowkit::Prompts::Exclamation | Flags, QStringLiteral("EXCEL"), this);
    return false;
}

void Frm_ExportToExcel::formatI()
{
    // One row or none means captions only, and the user is not even asked for a name. The count is
    // the one handed to inti, not the grid's own.
    if (m_rows <= 1)
        return;
    const QString path =
        reportsetting::GetFileName(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), false);
    if (path.isEmpty())
        return;
    QString error;
    // A grid control is exported directly; a grid handed over as a source goes through the general
    // writer with default options.
    if (!(m_control ? ExportGridXlsx(*m_control, path, &error) : WriteGridXlsx(*m_grid, path, {}, &error))) {
        reportError(path, error);
        return;
    }
    TellFileSaved(path, QStringLiteral("EXCEL"), this);
}

void Frm_ExportToExcel::formatHtml()
{
    const QString path =
        reportsetting::GetFileName(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), false);
    if (path.isEmpty())
        return;
    // This writer gives no error text, so the message carries only the path.
    if (!MdlFlexGridHtml::SaveGridAsHtml(*m_grid, path)) {
        reportError(path, QString());
        return;
    }
    open(path);
}

void Frm_ExportToExcel::formatIV()
{
    const QString path =
        reportsetting::GetFileName(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), false);
    if (path.isEmpty())
        return;
    GridXlsxOptions options;
    options.sheetName = m_sheetName;
    // Starts at the last caption row: with 2 fixed rows the sheet begins at row 1 and leaves out
    // the upper one; with none it begins at row 0.
    options.firstRow = qMax(0, m_grid->fixedRows() - 1);
    options.sheetRow = 1;
    options.sheetColumn = 1;
    options.tableFormat = true;
    QString error;
    if (!WriteGridXlsx(*m_grid, path, options, &error)) {
        reportError(path, error);
        return;
    }
    open(path);
}

} // namespace reports
