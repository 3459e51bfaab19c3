/*
 * Binds frmMojavezStage to trust permits at the Draft stage and registers the screen.
 */
#include "permits/screens/frmMojavezAmaniMake.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezAmaniMake::frmMojavezAmaniMake(QWidget *parent)
    : frmMojavezStage(permits::Trust, requests::Stage::Draft, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezAmaniMake);
