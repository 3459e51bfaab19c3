/*
 * Declares a widget with one data view and two panels, whose close handling is its own.
 */
#pragma once
// The commission percentages by target-attainment band.

#include <QWidget>

class CXDataView;

class frmPoorsant : public QWidget {
    Q_OBJECT
public:
    explicit frmPoorsant(QWidget *parent = nullptr);
    ~frmPoorsant() override;

    QWidget *PicMain, *PicCmd;
    CXDataView *DataView = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
