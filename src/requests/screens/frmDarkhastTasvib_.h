#pragma once
// The approver's screen of purchase requests made from warehouse-request rows: approval with the purchase step, row closing.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTasvib_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTasvib_(QWidget *parent = nullptr);
};
