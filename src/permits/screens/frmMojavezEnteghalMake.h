#pragma once
// The drafter's screen of transfer permits between warehouses.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezEnteghalMake : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezEnteghalMake(QWidget *parent = nullptr);
};
