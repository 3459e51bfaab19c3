/*
 * Declares a widget that spreads three data views over a tab control, with a separate build step
 * for each view taking its own grid, command and navigation containers.
 */
#pragma once
// Procurement units, the request and permit kinds, and the kinds each unit
// handles.

#include <QWidget>

class CXDataView;
class QGroupBox;
class QTabWidget;

class frmKelvandar : public QWidget {
    Q_OBJECT
public:
    explicit frmKelvandar(QWidget *parent = nullptr);
    ~frmKelvandar() override;

    QTabWidget *SSTab1;
    // The three view pointers start null and stay so until they are assigned.
    CXDataView *DataViewKelvandar = nullptr;
    CXDataView *DataViewKelvandarXTKhadamat = nullptr;
    CXDataView *DataViewTKhadamat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUnits(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildUnitKinds(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildKinds(QWidget *grid, QWidget *commands, QWidget *navigation);
    void endViews();
};
