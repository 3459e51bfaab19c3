#pragma once
// The approved purchase requests made from warehouse-request rows.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKharidEjra_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKharidEjra_(QWidget *parent = nullptr);
};
