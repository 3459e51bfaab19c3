#pragma once
// The approved transfer requests between warehouses.

#include "requests/frmDarkhastStage.h"

class frmDarkhastEnteghalEjra : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalEjra(QWidget *parent = nullptr);
};
