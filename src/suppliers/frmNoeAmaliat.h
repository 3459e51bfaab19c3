#pragma once
// The operation types chosen on order lines and invoice lines.

#include <QWidget>

class CXDataView;

class frmNoeAmaliat : public QWidget {
    Q_OBJECT
public:
    explicit frmNoeAmaliat(QWidget *parent = nullptr);
    ~frmNoeAmaliat() override;

    QWidget *picGrid, *picCommands, *picNavigation;
    CXDataView *DataViewNoeAmaliat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
