/*
 * Shows the approved from-warehouse requests by giving the shared stage screen a configuration
 * with one row button; frmDarkhastStage supplies the behaviour.
 */
#include "warehouse_requests/screens/frmDarkhastKalaEjra.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"
#include "warehouse_requests/screens/frmStageWarehouseButtons.h"

namespace {

requests::StageConfig listConfig()
{
    requests::StageConfig c =
        warehouse_requests::laterStageConfig(requests::FromWarehouse, requests::Stage::ApprovedList);
    // Assignment replaces whatever row buttons laterStageConfig() put in, so the delivery-state
    // button stands alone.
    c.rowButtons = {warehouse_requests::deliveryStateButton()};
    return c;
}

} // namespace

frmDarkhastKalaEjra::frmDarkhastKalaEjra(QWidget *parent) : frmDarkhastStage(listConfig(), parent) {}

KEL_REGISTER_SCREEN(frmDarkhastKalaEjra);
