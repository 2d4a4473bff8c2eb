/*
 * Builds the transfer form on TChequeForm. Its layout names the amount box, the print button
 * caption, the date markers and the design size, and the object name is set to FormName.
 */
#include "entry/TransferChequeForm.h"

namespace {
ChequeFace::Layout transferFace()
{
    ChequeFace::Layout face;
    face.amountBoxName = QStringLiteral("edtMoneyWCHS");
    face.printButton = QStringLiteral("打印(P)");
    face.dateMarkers = QStringLiteral("          年       月      日");
    face.designSize = QSize(938, 467);
    return face;
}
}

TForm2::TForm2(Services &services, ChequePrinting *printing, QWidget *parent, const ChequeType &type)
    : TChequeForm(type, transferFace(), services, printing, parent)
{
    setObjectName(QLatin1String(FormName));
}
