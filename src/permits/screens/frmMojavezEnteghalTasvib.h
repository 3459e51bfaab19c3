#pragma once
// The approver's screen of transfer permits between warehouses.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezEnteghalTasvib : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezEnteghalTasvib(QWidget *parent = nullptr);
};
