#include "framework/PickColumn.h"

#include "framework/CXDataView.h"
#include "platform/rowkit/Grid.h"

void ConnectPickColumn(CXDataView *view, QObject *context, const QString &column, std::function<bool()> allowed,
                       std::function<void()> pick, std::function<bool(const QVariant &key)> offered)
{
    rowkit::Grid *grid = view->FlexGrid();
    if (!grid)
        return;
    if (rowkit::Field *field = view->Fields()(column); field && offered)
        field->SetTypedValueCheck(std::move(offered));
    // The grid lays its columns out anew with every fill: the pick cell
    // takes its button each time.
    const auto pickButton = [grid, column] {
        const int col = grid->ColIndex(column);
        if (col >= 0)
            grid->SetColComboList(col, QStringLiteral("..."));
    };
    pickButton();
    QObject::connect(view, &CXDataView::GetGridProperties, context, pickButton);
    QObject::connect(
        grid, &rowkit::Grid::PickBeforeEdit, context, [view, grid, column, allowed](int row, int c, bool &cancel) {
            if (c != grid->ColIndex(column))
                return;
            // The entry line under the rows starts a new row, as typing into it
            // does, and its pick cell opens for it.
            if (!allowed() && view->State() == rowkit::stBrowse && grid->modelRowOf(row) >= view->DataRows()
                && view->DataView()->CommandAllowed(rowkit::cmdNew) && view->CommandEnabled(rowkit::cmdNew))
                view->RunCommand(rowkit::cmdNew);
            if (!allowed())
                cancel = true;
        });
    QObject::connect(grid, &rowkit::Grid::PickButtonClick, context, [grid, column, pick](int, int c) {
        if (c == grid->ColIndex(column))
            pick();
    });
}
