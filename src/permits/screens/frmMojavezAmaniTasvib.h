#pragma once
// The approver's screen of trust-delivery permits.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezAmaniTasvib : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezAmaniTasvib(QWidget *parent = nullptr);
};
