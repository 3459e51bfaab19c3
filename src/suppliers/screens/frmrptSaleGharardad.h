#pragma once
// The stores' sales by suppliers' contracts ("گزارش فروش براساس قراردادهاي
// تامين كنندگان"): an outline of the grand total, each supplier, his years
// and months above the days they sum, every level collapsed at first; a
// double click on an outline row opens or closes it. "Excel" hands the grid
// to the Excel export.

#include <QWidget>

class QPushButton;
namespace rowkit {
class Grid;
}

class frmrptSaleGharardad : public QWidget {
    Q_OBJECT
public:
    explicit frmrptSaleGharardad(QWidget *parent = nullptr);

    // Fills the outline (closed again) and shows the screen maximised.
    void showReport();
    // Opens (or closes) the outline row at grid row `row`: its next level
    // shows, collapsed; closed, nothing below it shows.
    void toggle(int row);
    bool isOpen(int row) const;

    rowkit::Grid *grid = nullptr;
    QPushButton *CmdExcel = nullptr, *cmdClose = nullptr;

    void CmdExcel_Click();

private:
    void fill();
    void showBelow(int row, bool shown);

    QList<int> m_levels; // per grid row from 1: 0..3 outline rows, 4 days
    QList<bool> m_open;
};
