/*
 * Builds a one-grid editor for PoorsantPercent with five value columns, P1 to P5. The constructor
 * lays out the hosts, binds the view, adds the hidden key and then the band columns from a small
 * table, and loads the rows last.
 */
#include "suppliers/screens/frmPoorsant.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

frmPoorsant::frmPoorsant(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmPoorsant"));
    setWindowTitle(QStringLiteral("تحليل پورسانت"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    // Fills PicMain and PicCmd, which Init needs below. No navigation host is requested, and Init
    // is given null for it too.
    LayOutGridBox(this, &PicMain, &PicCmd, nullptr);

    DataView = mdlTemplate::NewXDataView(gMainConnection, this);
    DataView->Init(PicMain, nullptr, PicCmd, nullptr, 2);
    DataView->SetTableName(QStringLiteral("PoorsantPercent"));
    DataView->SetEditInGrid(true);
    // Like every other view: the user's rights on the table.
    DataView->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("PoorsantPercent")));
    // Not a grid column: a row begun on the grid's entry line takes the
    // site's key.
    DataView->Fields()
        .Add(QStringLiteral("PoorsantPercentSN"), QString(), rowkit::fmNoGrid)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // Pairs a column with its heading, for example P2 with "50 تا 70 درصد". The bounds are heading
    // text and nothing here computes with them, so a further band needs an entry here and a column
    // of that name in the table.
    const struct {
        const char *column;
        const char16_t *caption;
    } bands[] = {
        {"P1", u"زير 50 درصد"},    {"P2", u"50 تا 70 درصد"},  {"P3", u"70 تا 85 درصد"},
        {"P4", u"85 تا 100 درصد"}, {"P5", u"بالاي 100 درصد"},
    };
    for (const auto &b : bands) {
        rowkit::Field *f = DataView->Fields().Add(QString::fromLatin1(b.column), QStringLiteral("TextBox"));
        f->SetCaption(QString::fromUtf16(b.caption));
        f->SetFormat(QStringLiteral("#,#.#"));
    }
    DataView->Refresh();
    EndsViews({DataView});
}

KEL_REGISTER_SCREEN(frmPoorsant);
