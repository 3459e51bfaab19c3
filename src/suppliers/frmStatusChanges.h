#pragma once
// Who acts at each stage of the price lists' approval chain.

#include <QWidget>

class CXDataView;

class frmStatusChanges : public QWidget {
    Q_OBJECT
public:
    explicit frmStatusChanges(QWidget *parent = nullptr);
    ~frmStatusChanges() override;

    CXDataView *dvStatus = nullptr;
    CXDataView *DVStatusChanges = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
