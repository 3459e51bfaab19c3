#pragma once
// The confirmer's screen of transfer requests between warehouses.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastEnteghalTaeed : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastEnteghalTaeed(QWidget *parent = nullptr);
};
