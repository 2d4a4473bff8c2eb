/*
 * Builds the cash cheque entry form by handing TChequeForm the shared cheque face with its own
 * layout: the name of the amount box, the print button's caption, the blanks that place the date
 * markers and the design size. BuildFace creates every control at the transfer cheque's place
 * first, then looks each placement up by object name among the form's children and moves it to the
 * rectangle given here; a name no child carries is skipped. The constructor only adds the form's
 * object name.
 */
#include "entry/CashChequeForm.h"

namespace {
ChequeFace::Layout cashFace()
{
    ChequeFace::Layout face;
    face.amountBoxName = QStringLiteral("edtMoneyCHS");
    face.printButton = QStringLiteral("打印(&P)");
    // BuildFace spaces each blank to 7 pixels, so these blanks set where 年, 月 and 日 stand.
    face.dateMarkers = QStringLiteral("          年       月       日");
    // The form is resized to this size before any control is placed.
    face.designSize = QSize(971, 536);
    // The cash cheque face sits a little further left and its labels are a little wider.
    face.placements = {
        {"Shape2", {0, 42, 825, 305}},        {"Shape1", {181, 41, 1, 305}},
        {"Shape3", {216, 143, 593, 42}},      {"Label3", {17, 64, 145, 49}},
        {"Label8", {17, 112, 64, 13}},        {"edtCNoteCOde", {17, 128, 137, 21}},
        {"Label11", {17, 152, 56, 13}},       {"mmContent", {70, 152, 100, 49}},
        {"Label4", {17, 211, 60, 13}},        {"edtCDate", {72, 208, 105, 21}},
        {"Label5", {17, 232, 48, 13}},        {"edtCMan", {57, 232, 113, 33}},
        {"Label6", {17, 272, 32, 13}},        {"edtCPrice", {57, 268, 113, 21}},
        {"Label7", {17, 291, 40, 13}},        {"edtCUse", {57, 287, 113, 21}},
        {"lblMsg", {192, 120, 14, 177}},      {"Label1", {312, 64, 145, 24}},
        {"Label2", {464, 64, 129, 29}},       {"Label10", {592, 76, 57, 13}},
        {"edtNoteCode", {648, 72, 161, 21}},  {"Label9", {216, 104, 97, 13}},
        {"Label24", {306, 104, 247, 13}},     {"edtYear", {312, 100, 60, 21}},
        {"edtMonth", {392, 100, 49, 21}},     {"edtDay", {448, 100, 49, 21}},
        {"dtpDate", {515, 100, 22, 21}},      {"Label22", {555, 104, 65, 13}},
        {"edtBankName", {622, 98, 196, 21}},  {"Label23", {568, 128, 73, 13}},
        {"edtBankCode", {640, 122, 169, 21}}, {"Label13", {218, 124, 47, 13}},
        {"cbbSKR", {264, 120, 297, 21}},      {"Label21", {224, 150, 46, 33}},
        {"edtMoneyCHS", {270, 152, 370, 27}}, {"AdvStringGrid1", {639, 144, 175, 39}},
        {"Label12", {218, 191, 31, 13}},      {"cbbUse", {248, 187, 169, 21}},
        {"Label19", {545, 198, 33, 13}},      {"edtPassword", {576, 193, 225, 21}},
        {"Label14", {224, 216, 89, 13}},      {"Label15", {224, 240, 89, 13}},
        {"Label16", {224, 264, 81, 13}},      {"Label17", {546, 264, 39, 13}},
        {"Label18", {626, 264, 39, 13}},      {"edtMoney", {424, 184, 121, 21}},
    };
    return face;
}
}

TfrmJSPrice::TfrmJSPrice(Services &services, ChequePrinting *printing, QWidget *parent, const ChequeType &type)
    : TChequeForm(type, cashFace(), services, printing, parent)
{
    // The form carries FormName as its object name.
    setObjectName(QLatin1String(FormName));
}
