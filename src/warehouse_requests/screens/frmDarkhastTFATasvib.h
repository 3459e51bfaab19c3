#pragma once
// The approver's screen of requests to produce from warehouse stock.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTFATasvib : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTFATasvib(QWidget *parent = nullptr);
};
