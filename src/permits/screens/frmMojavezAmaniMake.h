#pragma once
// The drafter's screen of trust-delivery permits.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezAmaniMake : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezAmaniMake(QWidget *parent = nullptr);
};
