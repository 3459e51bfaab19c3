/*
 * Sets up the shared stage screen for transfer permits at the Draft stage and registers it.
 */
#include "permits/screens/frmMojavezEnteghalMake.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezEnteghalMake::frmMojavezEnteghalMake(QWidget *parent)
    : frmMojavezStage(permits::Transfer, requests::Stage::Draft, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezEnteghalMake);
