#pragma once
// "نمايش درخواست": the purchase request an order line was taken from, read
// only: its header and all its rows with the quantity ordered so far on each
// (every order line pointing at the row), the line's own row current, at the
// top and in red. The order screens set pDarkhastHaSN and show it modally.

#include "db/Key.h"

#include <QDialog>

class CXViewer;
class QLineEdit;
class QPushButton;

class frmSelectViewerDarkhast : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectViewerDarkhast(QWidget *parent = nullptr);
    ~frmSelectViewerDarkhast() override;

    // The request row whose request is shown; set before Load or Show.
    Key pDarkhastHaSN;
    // Reads the request; runs once (also on the first show).
    void Load();

    QLineEdit *txtDarkhastNO, *txtDate, *txtDep, *txtTozih, *txtUser_Make, *txtUser_Taeed, *txtUser_Tasvib,
        *txtKhadamat;
    CXViewer *DataViewSefareshHa_DarkhastHa = nullptr;
    QWidget *picGrid1, *PicN;
    QPushButton *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formatGrid();
    void markLine();
    bool m_loaded = false;
    Key m_request;
};
