#pragma once
// The users' rights in this application ("دسترسيهاي كاربران"): every user's
// effective rights at the current system location, one row per user and
// access item, with an export of the list to an Excel workbook for holders
// of the item "cmdReportToExcel".

#include <QWidget>

class CXViewer;
class QPushButton;
namespace rowkit {
class Connection;
}

class frmUsersInThisApp : public QWidget {
    Q_OBJECT
public:
    explicit frmUsersInThisApp(QWidget *parent = nullptr);
    ~frmUsersInThisApp() override;

    // Reads the list again from the users database.
    void LoadAccess();
    void cmdRefresh_Click();
    // Asks for a file name and writes the list there; false when nothing
    // was written.
    bool cmdReportToExcel_Click();
    static bool MayExport();

    CXViewer *vwAccess = nullptr;
    QWidget *picAccess, *picNav;
    QPushButton *cmdReportToExcel, *cmdRefresh, *cmdExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void formatGrid();
    rowkit::Connection *m_common = nullptr;
};
