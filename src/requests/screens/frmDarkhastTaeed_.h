#pragma once
// The confirmer's screen of purchase requests made from warehouse-request rows.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTaeed_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTaeed_(QWidget *parent = nullptr);
};
