/*
 * Sets up the Approve stage of transfers on frmTransferPermitStage, not on the frmDarkhastStage
 * that the Confirm screen uses directly.
 */
#include "warehouse_requests/screens/frmDarkhastEnteghalTasvib.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastEnteghalTasvib::frmDarkhastEnteghalTasvib(QWidget *parent)
    : frmTransferPermitStage(warehouse_requests::laterStageConfig(requests::Transfer, requests::Stage::Approve), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastEnteghalTasvib);
