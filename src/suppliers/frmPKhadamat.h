#pragma once
// The services suppliers offer, on a screen of their own.

#include <QWidget>

class CXDataView;

class frmPKhadamat : public QWidget {
    Q_OBJECT
public:
    explicit frmPKhadamat(QWidget *parent = nullptr);
    ~frmPKhadamat() override;

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewPKhadamat = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
