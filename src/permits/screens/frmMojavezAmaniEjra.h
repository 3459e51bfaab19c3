/*
 * Adds only a constructor taking the parent; all behaviour comes from frmMojavezStage.
 */
#pragma once
// The approved trust-delivery permits.

#include "permits/screens/frmMojavezStage.h"

class frmMojavezAmaniEjra : public frmMojavezStage {
    Q_OBJECT
public:
    explicit frmMojavezAmaniEjra(QWidget *parent = nullptr);
};
