/*
 * Sets up the shared stage screen for trust permits at the Approve stage and registers it.
 */
#include "permits/screens/frmMojavezAmaniTasvib.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezAmaniTasvib::frmMojavezAmaniTasvib(QWidget *parent)
    : frmMojavezStage(permits::Trust, requests::Stage::Approve, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezAmaniTasvib);
