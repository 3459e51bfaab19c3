#pragma once
// A read-only look at three tables of the warehouse database, one tab each:
// financial parties, units of measure, goods.

#include "shell/TabbedViewForm.h"

class frmAnbarCodes : public TabbedViewForm {
    Q_OBJECT
public:
    explicit frmAnbarCodes(QWidget *parent = nullptr);

    CXDataView *const DataViewAnbarCodes;

protected:
    void SetUpTab(int tab) override;

private:
    void defineFields(int tab);
};
