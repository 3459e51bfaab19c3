#pragma once
// Staff employment contracts ("قرارداد كاركنان"), shown only; "چاپ قرارداد"
// fills the staff contract document of the current row and opens it.

#include "shell/ViewScreen.h"

class CXDataView;
class QPushButton;

class frmGharardadPersonel : public ViewScreen {
    Q_OBJECT
public:
    explicit frmGharardadPersonel(QWidget *parent = nullptr);

    CXDataView *DV = nullptr;
    QPushButton *CmdPrint = nullptr;

    void CmdPrint_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *picMain = nullptr, *picNav = nullptr;
    bool m_loaded = false;
};
