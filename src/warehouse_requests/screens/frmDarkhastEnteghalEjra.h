#pragma once
// The approved transfer requests between warehouses.

#include "warehouse_requests/screens/frmTransferPermitStage.h"

class frmDarkhastEnteghalEjra : public frmTransferPermitStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalEjra(QWidget *parent = nullptr);
};
