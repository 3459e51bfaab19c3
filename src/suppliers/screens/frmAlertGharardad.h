#pragma once
// "هشدار قراردادهاي جديد": the goods rows of the final price lists that
// started in the last three days, grouped by supplier and by list, with an
// Excel export. The main window loads it at login (unloading it when it
// found nothing) and from the status bar's "Alert" panel.

#include <QWidget>

class QPushButton;

namespace rowkit {
class Grid;
}

class frmAlertGharardad : public QWidget {
    Q_OBJECT
public:
    explicit frmAlertGharardad(QWidget *parent = nullptr);

    // Reads the new lists again; the number of goods rows found.
    int Reload();
    // Goods rows shown (group rows not counted).
    int DataRows() const { return m_rows; }

    rowkit::Grid *VS1;
    QPushButton *cmdExit, *CmdExcel;

private:
    void exportToExcel();
    int m_rows = 0;
};
