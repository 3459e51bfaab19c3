#pragma once
// The procurement database's code tables, one tab each, over one data view:
// supplier services, cost types, duty types, contract parameters, contract
// and approval types.

#include "shell/TabbedViewForm.h"

class frmCodes : public TabbedViewForm {
    Q_OBJECT
public:
    explicit frmCodes(QWidget *parent = nullptr);

    CXDataView *const DataViewCodes;

protected:
    void SetUpTab(int tab) override;

private:
    void defineFields(int tab);
};
