#pragma once
// Drafting of purchase requests made from warehouse-request rows: rows are picked.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastMake_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastMake_(QWidget *parent = nullptr);
};
