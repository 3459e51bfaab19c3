#pragma once
// The pending-request alert ("هشدار"): one list of the requests that wait for
// the logged-in user, of every type and status he acts on, put in front of
// him at login and from the status-bar panel "Alert" when it has rows, and
// read again by the main window's alert timer while it is open (a request
// that moved on leaves the list). "هشدار!" heads it; lblCaution tells what
// the current request waits for (the caution of its type and status). A
// double click opens the stage screen of the request at it.

#include "db/RecordSet.h"

#include <QWidget>

class CXViewer;
class QLabel;

class frmAlert_ : public QWidget {
    Q_OBJECT
public:
    explicit frmAlert_(QWidget *parent = nullptr);
    ~frmAlert_() override;

    // Reads the waiting requests again (the list is redrawn only when they
    // changed, at the request that was current); their count.
    int Reload();
    int DataRows() const;
    QSize sizeHint() const override;
    // Opens the stage screen of the current request.
    void FLXDblClick();

    // The type and status of the current request (0 without one).
    int intDarkhastType = 0, intvaziat = 0;
    QLabel *lblCaution;
    CXViewer *Viewer = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void formatGrid();
    void currentChanged();

    db::RecordSet m_shown;
};
