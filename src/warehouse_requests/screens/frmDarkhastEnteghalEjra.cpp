/*
 * Sets up frmTransferPermitStage with the configuration of transfers at the ApprovedList stage;
 * the screen's behaviour comes from that base class.
 */
#include "warehouse_requests/screens/frmDarkhastEnteghalEjra.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastEnteghalEjra::frmDarkhastEnteghalEjra(QWidget *parent)
    : frmTransferPermitStage(warehouse_requests::laterStageConfig(requests::Transfer, requests::Stage::ApprovedList),
                             parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastEnteghalEjra);
