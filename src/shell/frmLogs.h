#pragma once
// The activity-log screen ("Logs"): the latest rows of Logs, newest first,
// with a row limit, an automatic refresh, "Delete All" for holders of the
// delete right on Logs, and the server's current sessions. Log rows are
// never entered or edited here: they are written only by the program.

#include <QTimer>
#include <QWidget>

class CXDataView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

class frmLogs : public QWidget {
    Q_OBJECT
public:
    explicit frmLogs(QWidget *parent = nullptr);
    ~frmLogs() override;

    // The refresh interval in milliseconds: the seconds in txtSecond, never
    // below one second.
    int RefreshInterval() const;
    // "Top " and the row count of txtTop (15 when it holds no positive number).
    QString RowsLimit() const;
    // Whether the user may empty the log (delete right on "Logs").
    static bool MayDeleteAll();

    // The buttons' work, as their clicks run it.
    void cmdDelAll_Click();
    void chkRefresh_Click();
    void chkCurrentActivity_Click();
    void cmdINI_Click();
    void tmrRefresh_Timer();

    CXDataView *dvLogs = nullptr;
    QWidget *picGrid, *picCommands, *picNavigation;
    QGroupBox *Frame1;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QTableView *flxActivity;
    QStandardItemModel *m_activity;
    QLineEdit *txtSecond, *txtTop;
    QCheckBox *chkRefresh, *chkCurrentActivity;
    QPushButton *cmdDelAll, *cmdINI;
    QTimer tmrRefresh;

private:
    void buildView();
    void fillActivity();
};
