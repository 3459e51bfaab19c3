#pragma once
// The approved purchase requests; the super user sees and corrects every request.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKharidEjra : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKharidEjra(QWidget *parent = nullptr);
};
