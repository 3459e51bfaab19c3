#pragma once
// Who receives the structure-change alert: users of the security database
// with their department, each active or not.

#include <QWidget>

class CXDataView;

class frmUserAlertSakhtar : public QWidget {
    Q_OBJECT
public:
    explicit frmUserAlertSakhtar(QWidget *parent = nullptr);
    ~frmUserAlertSakhtar() override;

    CXDataView *DataViewDas = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
