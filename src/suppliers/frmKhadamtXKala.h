#pragma once
// The goods groups and goods each request kind may carry.

#include <QWidget>

class CXDataView;
class QPushButton;

class frmKhadamtXKala : public QWidget {
    Q_OBJECT
public:
    explicit frmKhadamtXKala(QWidget *parent = nullptr);
    ~frmKhadamtXKala() override;

    QWidget *PicG, *PicC, *PicN;
    QPushButton *cmdExcel;
    CXDataView *DataViewDas = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
