#pragma once
// The confirmer's screen of trust-delivery permits.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezAmaniTaeed : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezAmaniTaeed(QWidget *parent = nullptr);
};
