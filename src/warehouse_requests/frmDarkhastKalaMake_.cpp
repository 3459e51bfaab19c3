/*
 * Puts the shared request stage screen to work on warehouse drafts and registers it with the
 * screen registry.
 */
#include "warehouse_requests/frmDarkhastKalaMake_.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"
#include "warehouse_requests/frmStageWarehouseButtons.h"

namespace {

requests::StageConfig draftConfig()
{
    requests::StageConfig c = warehouse_requests::fromWarehouseDraft();
    // The assignment replaces whatever row buttons the base configuration brought.
    c.rowButtons = {warehouse_requests::stockButton(), warehouse_requests::deliveryStateButton()};
    return c;
}

} // namespace

frmDarkhastKalaMake_::frmDarkhastKalaMake_(QWidget *parent) : frmDarkhastStage(draftConfig(), parent) {}

KEL_REGISTER_SCREEN(frmDarkhastKalaMake_);
