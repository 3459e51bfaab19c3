/*
 * Hands the transfer draft configuration to frmDarkhastStage, which supplies the screen's
 * behaviour, and registers the screen.
 */
#include "warehouse_requests/screens/frmDarkhastEnteghalMake.h"

#include "shell/ScreenRegistry.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

frmDarkhastEnteghalMake::frmDarkhastEnteghalMake(QWidget *parent)
    : frmDarkhastStage(warehouse_requests::transferDraft(), parent)
{}

KEL_REGISTER_SCREEN(frmDarkhastEnteghalMake);
