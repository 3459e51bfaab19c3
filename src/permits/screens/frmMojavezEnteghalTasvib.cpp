/*
 * Sets up the shared stage screen for transfer permits at the Approve stage and registers it.
 */
#include "permits/screens/frmMojavezEnteghalTasvib.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezEnteghalTasvib::frmMojavezEnteghalTasvib(QWidget *parent)
    : frmMojavezStage(permits::Transfer, requests::Stage::Approve, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezEnteghalTasvib);
