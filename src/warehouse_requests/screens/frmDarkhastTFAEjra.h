#pragma once
// The approved requests to produce from warehouse stock.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTFAEjra : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTFAEjra(QWidget *parent = nullptr);
};
