#pragma once
// The drafter's screen of transfer requests between warehouses.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastEnteghalMake : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalMake(QWidget *parent = nullptr);
};
