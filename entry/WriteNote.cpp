/*
 * Builds the transfer form on TChequeForm from a Face that carries TForm2's caption and stored
 * type, the title, the stub heading, the amount box, the print caption, the date markers and the
 * design size, with the line code turned on.
 */
#include "WriteNote.h"

namespace {
TChequeForm::Face transferFace()
{
    TChequeForm::Face face;
    face.caption = TForm2::Caption();
    face.chequeType = TForm2::Type();
    face.amountBoxName = QStringLiteral("edtMoneyWCHS");
    face.title = QStringLiteral("转账支票");
    face.stubHeading = QStringLiteral("中国建设银行\n转账支票存根");
    face.printButton = QStringLiteral("打印(P)");
    face.dateMarkers = QStringLiteral("          年       月      日");
    face.hasLineCode = true;
    face.designSize = QSize(938, 467);
    return face;
}
}

TForm2::TForm2(Services &services, ChequePrinting *printing, QWidget *parent)
    : TChequeForm(transferFace(), services, printing, parent)
{
    setObjectName(QStringLiteral("Form2"));
}
