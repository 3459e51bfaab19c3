#pragma once
// Permits to amend a final price list: who issued each and when, and, once
// an amendment used it, when and by whom.

#include "shell/ViewScreen.h"

class CXDataView;

class frmMojavezGharardad : public ViewScreen {
    Q_OBJECT
public:
    explicit frmMojavezGharardad(QWidget *parent = nullptr);

    CXDataView *dvMojavez = nullptr;
};
