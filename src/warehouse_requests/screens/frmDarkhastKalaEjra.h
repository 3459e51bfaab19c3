#pragma once
// The approved requests from the warehouse: read by everyone, written by the super user; shows
// what the warehouse issued.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKalaEjra : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKalaEjra(QWidget *parent = nullptr);
};
