#pragma once
// The confirmer's screen of requests to produce from warehouse stock.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTFATaeed : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTFATaeed(QWidget *parent = nullptr);
};
