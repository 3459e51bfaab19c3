#pragma once
// "ارسال به اكسل": four ways of putting a grid into Excel.
//  - فرمت I: an .xlsx workbook of the grid (not for a grid of captions only;
//    a data view's rows read from its query as they are written); says
//    where the file was saved.
//  - فرمت II and فرمت III: the grid as an HTML table under the chosen name
//    (".xls"), opened with the desktop's program for it.
//  - فرمت IV: a formatted .xlsx workbook (captions shaded and bold, cells
//    framed, the table from the second row and column, the given sheet
//    name), opened with the desktop's program for it.
// A file that cannot be written, or opened, is reported.

#include "reports/GridSource.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QRadioButton;

namespace rowkit {
class Grid;
}

namespace reports {

class Frm_ExportToExcel : public QDialog {
    Q_OBJECT
public:
    explicit Frm_ExportToExcel(QWidget *parent = nullptr);
    ~Frm_ExportToExcel() override;

    // Hands the grid (it must outlive the dialog) and its size to the dialog.
    void inti(QWidget *owner, const rowkit::Grid &grid, int rows, int cols, int gridStyle, const QString &sheetName);
    void inti(QWidget *owner, std::unique_ptr<GridSource> grid, int rows, int cols, int gridStyle,
              const QString &sheetName);

    // 0..3 (the option buttons).
    int format() const { return m_format; }
    void setFormat(int format);
    // The "Export" button: runs the chosen format and closes the dialog.
    void Export();

    QRadioButton *Opt_export[4] = {};
    QPushButton *cmdReportToExcel = nullptr;

private:
    void formatI();
    void formatHtml();
    void formatIV();
    bool open(const QString &path);
    void reportError(const QString &path, const QString &error);

    std::unique_ptr<GridSource> m_grid;
    const rowkit::Grid *m_control = nullptr; // the grid control, when one was handed
    int m_rows = 0;
    int m_cols = 0;
    int m_gridStyle = 1;
    QString m_sheetName;
    int m_format = 0;
};

} // namespace reports
