#pragma once
// The approver's screen of transfer requests between warehouses.

#include "requests/frmDarkhastStage.h"

class frmDarkhastEnteghalTasvib : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalTasvib(QWidget *parent = nullptr);
};
