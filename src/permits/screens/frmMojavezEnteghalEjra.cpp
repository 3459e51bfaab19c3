/*
 * Sets up the shared stage screen for transfer permits at the ApprovedList stage and registers it.
 */
#include "permits/screens/frmMojavezEnteghalEjra.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezEnteghalEjra::frmMojavezEnteghalEjra(QWidget *parent)
    : frmMojavezStage(permits::Transfer, requests::Stage::ApprovedList, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezEnteghalEjra);
