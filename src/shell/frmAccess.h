#pragma once
// The hidden rights screen ("دستيابيهاي كاربران"): holds the logged-in
// user's rights at the chosen system location in its grid. The login loads
// it; the program never shows it. Closing its window hides it and refreshes
// the rights; it stays loaded until the process ends.

#include <QWidget>

class QPushButton;
class QStandardItemModel;
class QTableView;

class frmAccess : public QWidget {
    Q_OBJECT
public:
    // The loaded screen, or nullptr before the first login.
    static frmAccess *instance();
    // Loads it (hidden) when it is not loaded yet: a window of the main
    // window, released with it.
    static frmAccess &load();

    ~frmAccess() override;

    // Reloads the rights from the users database (gCommonConnection must be
    // open). The rows replace the rights as a whole: a refresh that gets no
    // rows, or fails, leaves no rights.
    void RefreshAccess();

    QPushButton *cmdExit;
    QTableView *picGrid;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmAccess(QWidget *parent);
    QStandardItemModel *m_rows;
};
