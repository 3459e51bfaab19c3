/*
 * Lists goods in a view-only grid, filtered by the text typed in a combo box. The constructor
 * builds the view over _vw_KalaSearch with a condition that no row meets, so the grid opens empty.
 * Enter passes the typed text to Search, which sets a new condition and refreshes the view.
 * ListNames feeds only the suggestions of the combo, so a failure there leaves searching possible.
 * The column and EXCEL buttons work on the grid of the same view.
 */
#include "suppliers/screens/frmKalaSearch.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/screens/frmGridExcel.h"
#include "suppliers/KalaSearchCondition.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One captioned column. The name is read with fromLatin1 and so must stay within Latin-1, while
// the caption is UTF-16 because it holds Persian text.
struct ShownField {
    const char *name;
    const char16_t *caption;
};

// The constructor adds the fields in the order of this table, so moving an entry moves its field.
const ShownField kShown[] = {
    {"KalaCode", u"كد كالا"},
    {"Dsc", u"شرح كالا"},
    {"VahedeSanjeshDsc", u"واحد"},
    {"Status", u"وضعيت"},
    {"TKhadamatSharh", u"نوع درخواست خريد"},
    {"St1", u"اموالي"},
    {"GorooheKalaCode", u"كد گروه"},
    {"GorooheKalaDsc", u"گروه كالا"},
    {"NoeKalaDsc", u"نوع كالا"},
    {"NoeMahsoolDsc", u"نوع محصول"},
    {"Moshakhasat", u"مشخصه فني"},
    {"ManbaeTahiyehDsc", u"منبع تهيه"},
    {"DateEjad", u"تاريخ ايجاد"},
    {"ForooshCode", u"كد فروش"},
};

// These are added after the shown fields, without a caption and in gKeyFieldMode, the mode KalaSN
// has too.
const char *const kKeyMode[] = {"ACC_DET_CODE",  "Cost_CODE",   "NoInPackage", "Azmayesh",        "vazn",
                                "lead_f",        "lead_d",      "hajm",        "NoeAmaliat",      "IsActive",
                                "ManbaeTahiyeh", "St2",         "St3",         "VahedeSanjeshID", "GorooheKalaID",
                                "NoeKalaID",     "NoeMahsoolID"};

} // namespace

frmKalaSearch::frmKalaSearch(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Search Kala.htm"))
{
    setObjectName(QStringLiteral("frmKalaSearch"));
    setWindowTitle(QStringLiteral("جستجوي كالا"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *label = new QLabel(QStringLiteral("نام يا كد كالاي مورد جستجو را وارد كنيد :"), this);
    dbcKakaSearch = new QComboBox(this);
    dbcKakaSearch->setObjectName(QStringLiteral("dbcKakaSearch"));
    dbcKakaSearch->setEditable(true);
    dbcKakaSearch->setInsertPolicy(QComboBox::NoInsert);
    // Suggestions never change what was typed: Enter searches the typed text.
    dbcKakaSearch->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Sets picG, picC and picN, which have no value before this call and which Init takes below.
    QVBoxLayout *layout = LayOutGridBox(this, &picG, &picC, &picN);
    cmdShowHideCols = new QPushButton(QStringLiteral("نمايش ستونها"), this);
    cmdExcel = new QPushButton(QStringLiteral("EXCEL"), this);
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(dbcKakaSearch, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowHideCols);
    buttons->addWidget(cmdExcel);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    // Index 0 puts the search row above the grid box that the layout already holds; the buttons
    // are appended below it.
    layout->insertLayout(0, searchRow);
    layout->addLayout(buttons);

    DataView = mdlTemplate::NewXDataView(gMainConnection, this);
    DataView->Init(picG, nullptr, picC, picN, 152);
    DataView->SetTableName(QStringLiteral("_vw_KalaSearch"));
    DataView->SetAccessRight(rowkit::accView);
    // 1>1 is false for every row, so the first Refresh brings no goods and the screen opens
    // without reading the whole list.
    DataView->SetSqlWhere(QStringLiteral("1>1"));
    rowkit::FieldCollection &f = DataView->Fields();
    f.Add(QStringLiteral("KalaSN"), QString(), gKeyFieldMode);
    for (const ShownField &s : kShown)
        f.Add(QString::fromLatin1(s.name), QStringLiteral("TextBox"))->SetCaption(QString::fromUtf16(s.caption));
    for (const char *name : kKeyMode)
        f.Add(QString::fromLatin1(name), QStringLiteral("TextBox"), gKeyFieldMode);
    // Runs before ListNames, so that a database problem has been reported by the view when
    // ListNames swallows its own error.
    DataView->Refresh();
    ListNames();

    // The column settings are loaded here and chosen below under the same object name. Changing
    // that name in one place only would part the two.
    connect(DataView, &CXDataView::GetGridProperties, this,
            [this] { frmShowHideCols::LoadColsSetting(DataView->Grid(), objectName()); });
    connect(dbcKakaSearch->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { Search(dbcKakaSearch->currentText()); });
    connect(cmdShowHideCols, &QPushButton::clicked, this,
            [this] { frmShowHideCols::Choose(DataView->Grid(), objectName(), this); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { frmGridExcel::Export(DataView, this); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    EndsViews({DataView});
}

// The condition is built for the engine of the current connection. Its text and its parameters
// belong together, so both are set in one call before the Refresh that uses them.
void frmKalaSearch::Search(const QString &text)
{
    const suppliers::SearchCondition c = suppliers::kalaSearchCondition(text, gMainConnection->serverInfo().engine);
    DataView->SetWhere(c.where, c.params);
    DataView->Refresh();
}

// DISTINCT offers a name shared by several goods once, and goods without a name are left out. The
// constructor calls this, so a database error is caught here rather than keeping the screen from
// opening.
void frmKalaSearch::ListNames()
{
    // The names are offered as the user types (a long list holds its first
    // names only); what Enter searches is the text in the box.
    rowkit::ComboSearch::Source names{
        QStringLiteral("SELECT DISTINCT Dsc FROM _vw_KalaSearch WHERE Dsc IS NOT NULL ORDER BY Dsc"),
        {},
        QStringLiteral("Dsc"),
        QStringLiteral("Dsc"),
        nullptr,
        nullptr};
    try {
        rowkit::ComboSearch::suggest(dbcKakaSearch, gMainConnection, std::move(names));
    } catch (const db::DbError &) {
        // Without the names the search still works; the view has reported
        // what is wrong with the database.
        dbcKakaSearch->clear();
    }
}

// Qt calls this at every show, not just the first, so the user can type a search at once each time
// the window appears.
void frmKalaSearch::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    dbcKakaSearch->setFocus();
}

KEL_REGISTER_SCREEN(frmKalaSearch);
