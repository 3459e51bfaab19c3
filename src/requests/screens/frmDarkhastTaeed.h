#pragma once
// The confirmer's screen of purchase requests.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastTaeed : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastTaeed(QWidget *parent = nullptr);
};
