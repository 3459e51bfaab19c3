#pragma once
// The system-location picker ("سيستمهاي در دسترس"): the locations of this
// application granted to one user, at most those of the command line's
// company. "انتخاب" (Enter) takes the current row into gSystemLocationSN and
// gLocationServerName and closes; "بازگشت" (Escape) closes without a choice.
// The super user also sees the technical columns.

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

class frmUserSystemLocation : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSystemLocation(QWidget *parent = nullptr);

    // The user whose locations are listed; set before Load.
    QString aUserID;
    // Reads the locations into the grid (gCommonConnection must be open).
    void Load();

    QPushButton *cmdSelect;
    QPushButton *cmdExit;
    QTableView *picGrid;

private:
    void cmdSelect_Click();
    QStandardItemModel *m_rows;
};
