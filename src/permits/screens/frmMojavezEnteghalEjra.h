#pragma once
// The approved transfer permits between warehouses.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezEnteghalEjra : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezEnteghalEjra(QWidget *parent = nullptr);
};
