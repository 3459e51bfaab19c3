#pragma once
// The contract documents: a commercial contract filled into "Template.docx"
// and a staff contract into "Gharardad.docx". Both templates lie beside the
// program; each print fills a new copy of its own under the user's cache,
// protected for comments only with the site's document password (setting
// [Documents] ProtectionPassword of the site file).

#include "platform/office/DocxFiller.h"

#include <QVariant>

namespace db {
class Database;
class RecordSet;
} // namespace db

namespace suppliers::contracts {

// The placeholders of each template in their order of replacement, filled
// from the row's column of the same name: a missing or NULL column keeps its
// placeholder, numbers are written plainly ("12.5"), other values as text.
QList<office::Placeholder> contractPlaceholders(const db::RecordSet &row);
// The staff template's, then "[ToDay]" with `todaySlash` ("03/09/21").
QList<office::Placeholder> staffPlaceholders(const db::RecordSet &row, const QString &todaySlash);

// The folder the templates are read from: the program's own, unless a test
// sets another (an empty text restores it).
QString templateFolder();
void setTemplateFolder(const QString &folder);

// Fills a copy of the template for the contract or staff contract; the
// copy's path, or a message (a contract that is gone, an unreadable
// template, a folder that cannot be written).
office::DocxFill fillContractDocument(db::Database &db, const QVariant &contractId);
office::DocxFill fillStaffDocument(db::Database &db, const QVariant &personelId);

// Writes the two templates, with every placeholder, into `folder`.
bool writeContractTemplates(const QString &folder);

} // namespace suppliers::contracts
