#pragma once
// The approver's screen of transfer requests between warehouses.

#include "warehouse_requests/screens/frmTransferPermitStage.h"

class frmDarkhastEnteghalTasvib : public frmTransferPermitStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalTasvib(QWidget *parent = nullptr);
};
