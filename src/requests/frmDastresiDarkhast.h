#pragma once
// Who may draft, confirm and approve requests: one row per user, department,
// request kind, request type and company, edited in the grid.

#include <QWidget>

class CXDataView;

class frmDastresiDarkhast : public QWidget {
    Q_OBJECT
public:
    explicit frmDastresiDarkhast(QWidget *parent = nullptr);
    ~frmDastresiDarkhast() override;

    QWidget *PicG, *PicC, *PicN;
    CXDataView *DataViewDas = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
