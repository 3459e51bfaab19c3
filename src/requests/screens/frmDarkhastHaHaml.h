#pragma once
// One request row, read only, with its delivery schedule: the planned
// shipments (date, quantity, destination warehouse) entered in the grid.
// The schedule is kept as typed: neither the need window nor the row's
// quantities nor its "حمل به دفعات" mark limit it.
//
// Opened modally by the stage screens for their current, saved row:
//     frmDarkhastHaHaml::ShowFor(this, rowKey, requestKey);

#include "db/Key.h"

#include <QDialog>

class CXDataView;
class QGroupBox;

class frmDarkhastHaHaml : public QDialog {
    Q_OBJECT
    Q_PROPERTY(Key pDarkhastHaID MEMBER pDarkhastHaID)
    Q_PROPERTY(Key pDarkhastID MEMBER pDarkhastID)

public:
    explicit frmDarkhastHaHaml(QWidget *parent = nullptr);
    ~frmDarkhastHaHaml() override;

    // Builds the form for that row and runs it modally over the main window
    // (or over `owner` when there is no main window).
    static void ShowFor(QWidget *owner, Key darkhastHaSN, Key darkhastSN);

    // Builds both views for pDarkhastHaID and reads the row; run once, by
    // the first show when the caller has not run it.
    void Load();
    // Ends both views and undoes the frame tuning; run once, when the form
    // closes.
    void Unload();

    // The row to show, and its request (set by every caller, not read here).
    Key pDarkhastHaID;
    Key pDarkhastID;

    QGroupBox *Frame2, *Frame1;
    QWidget *picGrid, *picCommands, *picNavigation;
    QWidget *picGrid2, *picCommands2, *picNavigation2;
    CXDataView *dvDarkhastHa = nullptr;
    CXDataView *dvHaml = nullptr;

    // Closes the form, unloading it first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildRowView();
    void buildScheduleView();
    bool m_loaded = false;
    bool m_unloaded = false;
};
