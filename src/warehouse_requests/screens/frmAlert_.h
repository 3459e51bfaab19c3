#pragma once
// An alert list: the requests of one type at one status that wait for the
// logged-in user ("هشدار!" and the caution of its cell in lblCaution), put
// in front of him at login and from the status-bar panel "Alert" when it has
// rows. A double click opens the stage screen of the request at it.

#include <QWidget>

class CXViewer;
class QLabel;

class frmAlert_ : public QWidget {
    Q_OBJECT
public:
    frmAlert_(int type, int status, QWidget *parent = nullptr);
    ~frmAlert_() override;

    // Reads the waiting requests again; their count.
    int Reload();
    int DataRows() const;
    // Opens the stage screen of the current request.
    void FLXDblClick();

    const int intDarkhastType, intvaziat;
    QLabel *lblCaution;
    CXViewer *Viewer = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void formatGrid();
};
