// Writes the contract document templates ("Template.docx" and
// "Gharardad.docx") into the folder given on the command line: the build
// puts them beside the program.

#include "suppliers/ContractDocuments.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_contract_templates <folder>\n";
        return 2;
    }
    return suppliers::contracts::writeContractTemplates(args.at(1)) ? 0 : 1;
}
