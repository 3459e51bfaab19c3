/*
 * Fixes the shared stage screen to trust permits at the ApprovedList stage and registers it.
 */
#include "permits/screens/frmMojavezAmaniEjra.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezAmaniEjra::frmMojavezAmaniEjra(QWidget *parent)
    : frmMojavezStage(permits::Trust, requests::Stage::ApprovedList, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezAmaniEjra);
