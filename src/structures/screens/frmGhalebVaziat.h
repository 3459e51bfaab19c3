#pragma once
// The mould statuses, edited in the grid.

#include <QWidget>

class CXDataView;

class frmGhalebVaziat : public QWidget {
    Q_OBJECT
public:
    explicit frmGhalebVaziat(QWidget *parent = nullptr);
    ~frmGhalebVaziat() override;

    CXDataView *DVGhalebVaziat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
