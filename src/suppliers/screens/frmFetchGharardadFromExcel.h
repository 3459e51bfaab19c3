#pragma once
// "دريافت از Excel" of the price-list entry screen: the rows of one
// temporary list from a sheet of a supplier's workbook (.xls or .xlsx). The
// user picks the workbook and the sheet, maps sheet columns onto the list's
// columns ("تعريف ساختار"; the list's stored type decides which), loads the
// sheet into the temporary rows to look at them, then inserts them; the
// barcodes of no goods are listed apart.

#include "db/Key.h"
#include "suppliers/PriceImport.h"

#include <QDialog>

class CXViewer;
class QProgressBar;
class QPushButton;

namespace office {
class Workbook;
struct Sheet;
} // namespace office
namespace rowkit {
class Grid;
}

class Frm_FetchGharardadFromExcel : public QDialog {
    Q_OBJECT
public:
    explicit Frm_FetchGharardadFromExcel(QWidget *parent = nullptr);
    ~Frm_FetchGharardadFromExcel() override;

    // Set by the opener, then prepare() before the dialog shows: the list
    // that receives the rows (its stored type decides the map; the type the
    // opener passes is only what its screen showed).
    Key GharardadId;
    Key NoeGharardadId;
    void prepare();

    // The steps, in the order of use.
    void chooseWorkbook();                  // CmdShowDialog
    bool openWorkbook(const QString &path); // the file chosen
    void fetchSheet();                      // CVmdFetchData
    void loadTemporary();                   // CmdInsertData
    void insertIntoList();                  // CmdInsertDataBase

    // The map's choice for a target column (its key), as the pick row holds it.
    void choose(const QString &target, const QString &sheetColumn);

    QPushButton *CmdShowDialog, *CVmdFetchData, *CmdInsertData, *CmdInsertDataBase;
    CXViewer *dvSheetList = nullptr, *dvSheet = nullptr, *dvTempRows = nullptr, *dvBadBarcodes = nullptr;
    rowkit::Grid *Grdstructure;
    QProgressBar *Pbar;

private:
    void buildMap();
    void showTemporaryRows();
    void showUnmatched();
    void progress(int done, int total);

    std::unique_ptr<office::Workbook> m_book;
    std::unique_ptr<office::Sheet> m_sheetData;
    suppliers::priceimport::Layout m_layout = suppliers::priceimport::Layout::None;
    suppliers::priceimport::Import m_import;
};
