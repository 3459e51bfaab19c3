#pragma once
// The stages of the price lists' approval chain, in the order of their codes.

#include <QWidget>

class CXDataView;

class frmStatus : public QWidget {
    Q_OBJECT
public:
    explicit frmStatus(QWidget *parent = nullptr);
    ~frmStatus() override;

    CXDataView *dvStatus = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
