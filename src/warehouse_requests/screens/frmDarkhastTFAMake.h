#pragma once
// The drafter's screen of requests to produce from warehouse stock.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTFAMake : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTFAMake(QWidget *parent = nullptr);
};
