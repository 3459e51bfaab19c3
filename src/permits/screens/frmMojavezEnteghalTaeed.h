#pragma once
// The confirmer's screen of transfer permits between warehouses.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezEnteghalTaeed : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezEnteghalTaeed(QWidget *parent = nullptr);
};
