#pragma once
// The approver's screen of purchase requests: approved quantities, approval, cancellation and row closing.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTasvib : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTasvib(QWidget *parent = nullptr);
};
