/*
 * Sets up the shared stage screen for transfer permits at the Confirm stage and registers it.
 */
#include "permits/screens/frmMojavezEnteghalTaeed.h"

#include "permits/PermitRules.h"
#include "shell/ScreenRegistry.h"

frmMojavezEnteghalTaeed::frmMojavezEnteghalTaeed(QWidget *parent)
    : frmMojavezStage(permits::Transfer, requests::Stage::Confirm, parent)
{}

KEL_REGISTER_SCREEN(frmMojavezEnteghalTaeed);
