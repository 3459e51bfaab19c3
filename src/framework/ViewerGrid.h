#pragma once
// The usual look of a viewer's list grid: no cell selection, frozen columns
// and resizing by the user, sorting by a header click with its sign, whole
// rows selected, frozen columns in light orange, a focus rectangle, columns
// sized to their content.

#include "platform/rowkit/Grid.h"

#include <QColor>

inline void SetViewerGridLook(rowkit::Grid *g)
{
    g->AutoSize(0, -1);
    g->SetAllowSelection(false);
    g->SetAllowUserFreezing(1);
    g->SetAllowUserResizing(1);
    g->SetExplorerBar(rowkit::ebSortShow);
    g->SetSelectionMode(rowkit::smByRow);
    g->SetBackColorFrozen(QColor(255, 224, 192));
    g->SetFocusRect(1);
    g->AutoSize(0, -1);
}
