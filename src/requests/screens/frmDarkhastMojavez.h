#pragma once
// Warehouse exit permits against the rows of approved requests ("درخواست
// كالا"): the user walks down from the request kinds and departments in
// which he approves, through their approved requests and a request's rows
// with the goods' stock, to the permit lines of one row, edited in a grid.
// The stock date is today's, taken when the screen opens.

#include "db/WarehouseStock.h"
#include "shell/ViewScreen.h"

class CXDataView;
class CXViewer;

class frmDarkhastMojavez : public ViewScreen {
    Q_OBJECT
public:
    explicit frmDarkhastMojavez(QWidget *parent = nullptr);
    ~frmDarkhastMojavez() override;

    CXViewer *DvNoe = nullptr, *DvDep = nullptr, *DvDarkhast = nullptr, *DvDarkhastHa = nullptr;
    CXDataView *DvMojavez = nullptr;
    QString StockDate() const { return m_stockDate; }

    // The cascade: kinds or departments, a request, a request row.
    void KindOrDepartmentChanged();
    void RequestChanged();
    void RequestRowChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void buildPermitLines();
    static void captions(CXViewer *viewer, std::initializer_list<std::pair<const char *, QString>> columns,
                         std::initializer_list<const char *> hidden);

    QWidget *picNoeG, *PicDepG, *picGrid, *picGridHa, *PicGMojavez, *PicCMojavez, *PicNMojavez;
    QString m_stockDate;
    db::stock::Fragment m_rowsSelect;
    bool m_loaded = false;
};
