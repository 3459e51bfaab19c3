/*
 * Binds frmMojavezStage to trust permits at the Confirm stage and registers the screen.
 */
#include "permits/screens/frmMojavezAmaniTaeed.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezAmaniTaeed::frmMojavezAmaniTaeed(QWidget *parent)
    : frmMojavezStage(permits::Trust, requests::Stage::Confirm, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezAmaniTaeed);
