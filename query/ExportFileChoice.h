#pragma once
// The save dialog of a list's export, shared by the query form and the ledger page.
#include "export/ChequeExport.h"

#include <QString>

class Dialogs;
class QWidget;

// Asks where to write the export in format, starting at suggestedName in the user's documents
// folder; the chosen file with the format's extension when none was typed, empty when cancelled.
QString ChooseExportFile(Dialogs &dialogs, QWidget *owner, ExportFormat format, const QString &suggestedName);
