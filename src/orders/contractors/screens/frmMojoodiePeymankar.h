#pragma once
// Stock counts of goods held at contractors: the suppliers linked to the
// unit, each contractor's dated stock documents (temporary or final, by
// the status frame and a save) and each document's goods rows. A final
// document is the super user's only.

#include "shell/ViewScreen.h"

class CXDataView;
class QGroupBox;

class frmMojoodiePeymankar : public ViewScreen {
    Q_OBJECT
public:
    explicit frmMojoodiePeymankar(QWidget *parent = nullptr);
    ~frmMojoodiePeymankar() override;

    CXDataView *DataViewPeymankar = nullptr;
    CXDataView *DataViewMojoodiePeymankar = nullptr;
    CXDataView *DataViewMojoodiePeymankarHa = nullptr;
    QGroupBox *fraVaziat = nullptr;

private:
    void buildContractors(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildDocuments(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildRows(QWidget *grid, QWidget *commands, QWidget *navigation);
    void documentShown();
    void documentSave(bool &cancel);
};
